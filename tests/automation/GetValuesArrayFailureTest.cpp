// GetValues when an array cannot be made after the library has handed the values out: the
// values are lost, and the caller must learn it from a failing HRESULT.
#include "DispatchArguments.h"
#include "DispatchFixture.h"
#include "ImportPatch.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>

namespace {

// SafeArrayCreateVector as TarvexAuto imports it, failing its n-th call from now.
struct FailingArrays {
    static inline int callsLeft = 0;
    static inline void* original = nullptr;

    static SAFEARRAY* WINAPI Create(VARTYPE type, LONG lower, ULONG count) {
        if (--callsLeft == 0)
            return nullptr;
        return reinterpret_cast<decltype(&SafeArrayCreateVector)>(original)(type, lower, count);
    }
};

class GetValuesArrayFailureTest : public DispatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(GetValuesArrayFailureTest, IsAFailureAndStoresNoArray) {
    bringUpBus0();
    measureOnBus0(100);
    ImportPatch patch(GetModuleHandleW(L"TarvexAuto.dll"), "OLEAUT32.dll", "SafeArrayCreateVector",
                      reinterpret_cast<void*>(&FailingArrays::Create));
    ASSERT_TRUE(patch.applied());
    FailingArrays::original = patch.original();

    FailingArrays::callsLeft = GetParam();
    VARIANT values, stati;
    values.vt = stati.vt = VT_I4;
    values.lVal = stati.lVal = 42;
    eErrors code = ER_Can;
    EXPECT_EQ(tarvex->GetValues(0, 0, 0, 3, &values, &stati, &code), E_OUTOFMEMORY);
    EXPECT_EQ(code, ER_Ok) << "the library did hand the values out";
    EXPECT_EQ(values.vt, VT_I4);
    EXPECT_EQ(values.lVal, 42);
    EXPECT_EQ(stati.vt, VT_I4);
    EXPECT_EQ(stati.lVal, 42);
    EXPECT_THAT(trace.newCalls(), ::testing::ElementsAre(::testing::StartsWith("GetValues(0, 0, 0, &[1.5 1.5 1.5]")));

    // Through Invoke a script gets a run-time error, and its variables stay as they were.
    FailingArrays::callsLeft = GetParam();
    Var scriptValues(L"old"), scriptStati(7), result;
    EXCEPINFO exception{};
    EXPECT_EQ(
        invoke(30, {ByValue(0), ByValue(0), ByValue(0), ByValue(3), Variable(&scriptValues), Variable(&scriptStati)},
               &result, nullptr, &exception),
        DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_OUTOFMEMORY);
    EXPECT_EQ(scriptValues.vt, VT_BSTR);
    EXPECT_EQ(scriptStati.vt, VT_I4);
    EXPECT_EQ(result.vt, VT_EMPTY);
}

// 1: the value array; 2: the status array.
INSTANTIATE_TEST_SUITE_P(WhichArray, GetValuesArrayFailureTest, ::testing::Values(1, 2),
                         test_names::NamedBy([](int array) {
                             return array == 1 ? "the first array fails" : "the second array fails";
                         }));

}  // namespace
