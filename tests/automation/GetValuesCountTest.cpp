// GetValues over the whole 32-bit range of ulCount, through the vtable and through Invoke:
// the caller's process lives through every count, and each gets its documented answer.
#include "DispatchArguments.h"
#include "DispatchFixture.h"

#include <gmock/gmock.h>

#include <set>
#include <string>

namespace {

// From this count on the buffers and arrays (37 bytes a value) cannot fit into the 2 GB of
// a 32-bit process: refused without a library call.
constexpr ULONG kFirstUnservedCount = 58040100;
// Up to here the buffers are always had, and the library decides.
constexpr ULONG kSurelyAllocated = (1UL << 24) + 1;

std::vector<ULONG> CountTable(ULONG buffered) {
    std::set<ULONG> counts = {0, 1, buffered, buffered + 1, 0xFFFFFFFF};
    for (int k = 16; k <= 31; ++k)
        counts.insert({(1UL << k) - 1, 1UL << k, (1UL << k) + 1});
    return {counts.begin(), counts.end()};
}

struct Expected {
    HRESULT result;
    eErrors code;
    bool arrays;
};

Expected ExpectedFor(ULONG count, ULONG buffered) {
    if (count == 0)
        return {S_FALSE, ER_Ok, false};
    if (count <= buffered)
        return {S_OK, ER_Ok, true};
    return {S_FALSE, ER_ValueOutOfRange, false};
}

class GetValuesCountTest : public DispatchTest {
protected:
    // Measurement was on for a moment; the values stay buffered.
    ULONG bufferedValues() {
        ULONG buffered = 0;
        eErrors code = ER_Can;
        EXPECT_EQ(tarvex->GetValueCount(0, 0, 0, &buffered, &code), S_OK);
        EXPECT_EQ(code, ER_Ok);
        trace.newCalls();
        return buffered;
    }

    // One library call unless the count is refused before it; either between the two limits.
    void expectLibraryCalls(ULONG count) {
        const std::size_t calls = trace.newCalls().size();
        if (count >= kFirstUnservedCount)
            EXPECT_EQ(calls, 0u) << count;
        else if (count <= kSurelyAllocated)
            EXPECT_EQ(calls, 1u) << count;
        else
            EXPECT_LE(calls, 1u) << count;
    }

    // The arrays of a call that handed values out; refills the buffer for the next count.
    void expectArrays(const VARIANT& values, const VARIANT& stati, ULONG count) {
        ASSERT_EQ(values.vt, VT_ARRAY | VT_VARIANT) << count;
        ASSERT_EQ(stati.vt, VT_ARRAY | VT_VARIANT) << count;
        LONG upper = -1;
        EXPECT_EQ(SafeArrayGetUBound(values.parray, 1, &upper), S_OK);
        EXPECT_EQ(upper, static_cast<LONG>(count) - 1);
        EXPECT_EQ(SafeArrayGetUBound(stati.parray, 1, &upper), S_OK);
        EXPECT_EQ(upper, static_cast<LONG>(count) - 1);
    }
};

TEST_F(GetValuesCountTest, EveryCountThroughTheVtable) {
    bringUpBus0();
    measureOnBus0(100);
    for (ULONG count : CountTable(bufferedValues())) {
        const ULONG buffered = bufferedValues();
        const Expected expected = ExpectedFor(count, buffered);
        VARIANT values, stati;
        values.vt = stati.vt = VT_I4;
        values.lVal = stati.lVal = 42;
        eErrors code = ER_Can;
        EXPECT_EQ(tarvex->GetValues(0, 0, 0, count, &values, &stati, &code), expected.result) << count;
        EXPECT_EQ(code, expected.code) << count;
        expectLibraryCalls(count);
        if (expected.arrays) {
            expectArrays(values, stati, count);
            VariantClear(&values);
            VariantClear(&stati);
            measureOnBus0(100);
        } else {
            EXPECT_EQ(values.vt, VT_I4) << count;
            EXPECT_EQ(values.lVal, 42) << count;
            EXPECT_EQ(stati.vt, VT_I4) << count;
            EXPECT_EQ(stati.lVal, 42) << count;
        }
    }
}

TEST_F(GetValuesCountTest, EveryCountThroughInvokeWithScriptVariables) {
    bringUpBus0();
    measureOnBus0(100);
    for (ULONG count : CountTable(bufferedValues())) {
        const ULONG buffered = bufferedValues();
        const Expected expected = ExpectedFor(count, buffered);
        Var values(L"old"), stati(7), result;
        EXPECT_EQ(invoke(30, {ByValue(0), ByValue(0), ByValue(0), ByValue(count), Variable(&values), Variable(&stati)},
                         &result),
                  S_OK)
            << "S_FALSE reaches a script as success: " << count;
        EXPECT_EQ(Code(result), expected.code) << count;
        expectLibraryCalls(count);
        if (expected.arrays) {
            expectArrays(values, stati, count);
            measureOnBus0(100);
        } else {
            ASSERT_EQ(values.vt, VT_BSTR) << count;
            EXPECT_STREQ(values.bstrVal, L"old");
            EXPECT_EQ(stati.vt, VT_I4) << count;
        }
    }
}

// A script has only signed numbers: a negative count is no count.
TEST_F(GetValuesCountTest, NegativeCountsFromScriptsOverflow) {
    for (LONG count : {-1L, -2L, LONG{INT32_MIN}}) {
        for (VARTYPE type : {VARTYPE{VT_I2}, VARTYPE{VT_I4}, VARTYPE{VT_R8}}) {
            if (type == VT_I2 && count < INT16_MIN)
                continue;
            VARIANTARG number;
            number.vt = type;
            if (type == VT_I2)
                number.iVal = static_cast<SHORT>(count);
            else if (type == VT_I4)
                number.lVal = count;
            else
                number.dblVal = count;
            Var values, stati, result;
            UINT argError = 99;
            EXPECT_EQ(invoke(30, {ByValue(0), ByValue(0), ByValue(0), number, Variable(&values), Variable(&stati)},
                             &result, &argError),
                      DISP_E_OVERFLOW)
                << count << " as " << type;
            EXPECT_EQ(argError, 2u) << "ulCount is rgvarg[2]";
            EXPECT_EQ(values.vt, VT_EMPTY);
            EXPECT_EQ(result.vt, VT_EMPTY);
        }
    }
    EXPECT_THAT(trace.newCalls(), ::testing::IsEmpty());
}

}  // namespace
