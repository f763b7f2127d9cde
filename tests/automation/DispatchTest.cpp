// ITarvex through IDispatch: by name and by dispatch identifier, with the declared
// argument types and as script hosts pass their variables (by-reference VARIANTs).
#include "DispatchArguments.h"
#include "DispatchFixture.h"
#include "ITarvexMethods.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST_F(DispatchTest, TypeInformationOfITarvex) {
    UINT count = 0;
    ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    Microsoft::WRL::ComPtr<ITypeInfo> info;
    ASSERT_EQ(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"ITarvex");
    SysFreeString(name);
    // Taking the address of a ComPtr releases what it holds, so this check has to follow the last
    // use of info.
    EXPECT_EQ(dispatch->GetTypeInfo(1, LOCALE_USER_DEFAULT, &info), DISP_E_BADINDEX);
}

// The position in kITarvexMethods fixes the expected identifier: entry i must have DISPID i + 1,
// so Exit, with DISPID 7, has to be entry 6. Inserting or reordering entries shifts the
// expectations for those that follow.
TEST_F(DispatchTest, NamesMapToTheirDispatchIdentifiers) {
    for (std::size_t i = 0; i < std::size(kITarvexMethods); ++i) {
        const std::string signature = kITarvexMethods[i];
        const std::string name = signature.substr(0, signature.find('('));
        // Widens char by char, which is right only for ASCII names.
        const std::wstring wide(name.begin(), name.end());
        EXPECT_EQ(idOf(wide.c_str()), static_cast<DISPID>(i + 1)) << name;
    }
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Calibrate")};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(DispatchTest, DeclaredTypesGoStraightThroughTheTypeLibrary) {
    // Starts at 99 so that the 3 is known to come from the call. The reference has the declared
    // type VT_UI4, so the count arrives unsigned, unlike in a script's variable, where it becomes
    // VT_I4.
    ULONG count = 99;
    Var result;
    ASSERT_EQ(invoke(1, {ByReference(VT_UI4, &count)}, &result), S_OK);
    EXPECT_EQ(Code(result), ER_Ok);
    EXPECT_EQ(count, 3u);

    // The method allocates the string and hands it over, so the test has to free it.
    BSTR name = nullptr;
    Var nameResult;
    ASSERT_EQ(invoke(idOf(L"GetNetName"), {ByValue(0), ByValue(1), ByReference(VT_BSTR, &name)}, &nameResult), S_OK);
    EXPECT_EQ(Code(nameResult), ER_Ok);
    EXPECT_STREQ(name, L"CAN1 Backup");
    SysFreeString(name);
    EXPECT_THAT(trace.newCalls(), ElementsAre("FindBusSystems(&3) = 0", "GetNetName(0, 1, &\"CAN1 Backup\", 123) = 0"));
}

TEST_F(DispatchTest, ArgumentsThatDoNotFitGetTheTypeLibrarysAnswer) {
    Var result, text(L"zero");
    // Passing a Var copies only its VARIANT part, including the BSTR pointer. The copy has no
    // destructor, so text remains the one owner and the string is freed once.
    EXPECT_EQ(invoke(7, {text}, &result), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(invoke(7, {}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(7, {ByValue(0), ByValue(0)}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_THAT(trace.newCalls(), IsEmpty());

    // A plain 0 would be ambiguous between the LONG and the const wchar_t* constructor, as it is
    // also a null pointer constant.
    Var small(LONG{0});
    small.vt = VT_I2;
    small.iVal = 0;
    ASSERT_EQ(invoke(7, {small}, &result), S_OK) << "a number of another type is converted";
    EXPECT_EQ(Code(result), ER_Ok);
    EXPECT_THAT(trace.newCalls(), ElementsAre("Exit(0) = 0"));
}

TEST_F(DispatchTest, ScriptVariablesReceiveTypedOutputs) {
    // Needed for the state check below, which expects BS_ReadyForMeasurement.
    bringUpBus0();
    Var buses(L"old content is freed"), state, name(L"old"), power, result;
    ASSERT_EQ(invoke(1, {Variable(&buses)}, &result), S_OK);
    EXPECT_EQ(Code(result), ER_Ok);
    EXPECT_EQ(buses.vt, VT_I4) << "scripts compute with signed integers";
    EXPECT_EQ(buses.lVal, 3);

    ASSERT_EQ(invoke(8, {ByValue(0), Variable(&state)}, &result), S_OK);
    EXPECT_EQ(state.vt, VT_I4);
    EXPECT_EQ(state.lVal, BS_ReadyForMeasurement);

    ASSERT_EQ(invoke(3, {ByValue(0), ByValue(0), Variable(&name)}, &result), S_OK);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_STREQ(name.bstrVal, L"CAN1 Pr\u00fcfstand");

    ASSERT_EQ(invoke(4, {ByValue(0), Variable(&power)}, &result), S_OK);
    // The one-byte output keeps its type VT_UI1; only the wider counts and states turn into VT_I4
    // for scripts.
    EXPECT_EQ(power.vt, VT_UI1);
    EXPECT_EQ(power.bVal, 1);

    Var sensorType, zero, kFactor, bridge, endScale, unit, active, locked;
    // Three inputs and eight outputs of mixed types in one call, so a slip in the order of the
    // arguments would put a value into the wrong variable.
    ASSERT_EQ(invoke(13,
                     {ByValue(0), ByValue(0), ByValue(1), Variable(&sensorType), Variable(&zero), Variable(&kFactor),
                      Variable(&bridge), Variable(&endScale), Variable(&unit), Variable(&active), Variable(&locked)},
                     &result),
              S_OK);
    EXPECT_EQ(Code(result), ER_Ok);
    EXPECT_EQ(sensorType.vt, VT_I4);
    EXPECT_EQ(sensorType.lVal, 353);
    EXPECT_EQ(zero.vt, VT_R4);
    EXPECT_EQ(zero.fltVal, 0.125f);
    // 2.05 has no exact binary form, but the comparison holds because both sides are the same
    // nearest float.
    EXPECT_EQ(kFactor.fltVal, 2.05f);
    EXPECT_EQ(bridge.fltVal, 4.0f);
    EXPECT_EQ(endScale.fltVal, 2.5f);
    ASSERT_EQ(unit.vt, VT_BSTR);
    EXPECT_STREQ(unit.bstrVal, L"mV/V");
    EXPECT_EQ(active.lVal, 1);
    EXPECT_EQ(locked.lVal, 1);
}

TEST_F(DispatchTest, ScriptVariablesReceiveValueArrays) {
    bringUpBus0();
    // Measurement is off again when this returns, so the number of buffered values no longer grows
    // between the count and the reads.
    measureOnBus0(100);
    Var count, values, stati, result;
    ASSERT_EQ(invoke(29, {ByValue(0), ByValue(0), ByValue(0), Variable(&count)}, &result), S_OK);
    EXPECT_EQ(count.vt, VT_I4);
    // The two rounds below take two values each, hence at least four.
    ASSERT_GE(count.lVal, 4);

    for (int round = 0; round < 2; ++round) {  // the second round replaces the first arrays
        ASSERT_EQ(
            invoke(30, {ByValue(0), ByValue(0), ByValue(0), ByValue(2), Variable(&values), Variable(&stati)}, &result),
            S_OK);
        EXPECT_EQ(Code(result), ER_Ok);
        ASSERT_EQ(values.vt, VT_ARRAY | VT_VARIANT);
        ASSERT_EQ(stati.vt, VT_ARRAY | VT_VARIANT);
        // Index of the second and last element, as two values were requested.
        LONG last = 1;
        Var element;
        ASSERT_EQ(SafeArrayGetElement(stati.parray, &last, &element), S_OK);
        EXPECT_EQ(element.vt, VT_UI1);
        // Gives 1 in the first round and 3 in the second: the second call continues after the two
        // values that the first one took out, instead of returning them again.
        EXPECT_EQ(element.bVal, 2 * round + 1);
    }
}

TEST_F(DispatchTest, OutputsThatTheMethodLeavesAloneKeepTheirContent) {
    Var name(L"old"), values(7), stati, result;
    ASSERT_EQ(invoke(3, {ByValue(0), ByValue(5), Variable(&name)}, &result), S_OK);
    EXPECT_EQ(Code(result), ER_InvalidNetIndex);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_STREQ(name.bstrVal, L"old");

    // The two outputs start with different types, VT_I4 and VT_EMPTY, and both must survive the
    // failure on bus 1.
    ASSERT_EQ(
        invoke(30, {ByValue(1), ByValue(0), ByValue(0), ByValue(3), Variable(&values), Variable(&stati)}, &result),
        S_OK);
    EXPECT_EQ(Code(result), ER_Can);
    EXPECT_EQ(values.vt, VT_I4);
    EXPECT_EQ(stati.vt, VT_EMPTY);

    // Eleven outputs and two inputs make 13 arguments; after a failure none of the outputs may
    // have changed from VT_EMPTY.
    Var out[11];
    ASSERT_EQ(invoke(12,
                     {ByValue(1), ByValue(0), Variable(&out[0]), Variable(&out[1]), Variable(&out[2]),
                      Variable(&out[3]), Variable(&out[4]), Variable(&out[5]), Variable(&out[6]), Variable(&out[7]),
                      Variable(&out[8]), Variable(&out[9]), Variable(&out[10])},
                     &result),
              S_OK);
    EXPECT_EQ(Code(result), ER_Can);
    for (const Var& v : out)
        EXPECT_EQ(v.vt, VT_EMPTY);

    // Starts as text, so that both the new type and the 0 prove a write. A failing method
    // therefore does not leave its outputs alone in general; it depends on the method.
    Var nets(L"x");
    ASSERT_EQ(invoke(2, {ByValue(1), Variable(&nets)}, &result), S_OK);
    EXPECT_EQ(Code(result), ER_Can);
    EXPECT_EQ(nets.vt, VT_I4) << "a preset count is written also after a failure";
    EXPECT_EQ(nets.lVal, 0);
}

TEST_F(DispatchTest, ByNameWithScriptVariablesAsInputs) {
    bringUpBus0();
    Var bus(LONG{0}), rate(LONG{15}), result;
    const DISPID setMeasureRate = idOf(L"SetMeasureRate");
    // A rate of 15 is refused before the library is called, so the error is ER_ValueOutOfRange and
    // the trace stays empty.
    ASSERT_EQ(invoke(setMeasureRate, {Variable(&bus), Variable(&rate)}, &result), S_OK);
    EXPECT_EQ(Code(result), ER_ValueOutOfRange);
    EXPECT_THAT(trace.newCalls(), IsEmpty());

    // Changes the variable in place; the next call passes a reference to the same VARIANT and must
    // read the new value.
    rate.lVal = 14;
    ASSERT_EQ(invoke(setMeasureRate, {Variable(&bus), Variable(&rate)}, &result), S_OK);
    EXPECT_EQ(Code(result), ER_Ok);
    Var name(L"CAN1 Backup");
    // The bus is already initialised by bringUpBus0, so it is closed before Init opens it with
    // another net.
    ASSERT_EQ(invoke(idOf(L"Exit"), {Variable(&bus)}, &result), S_OK);
    ASSERT_EQ(invoke(idOf(L"Init"), {Variable(&bus), Variable(&name)}, &result), S_OK);
    EXPECT_EQ(Code(result), ER_Ok);
    EXPECT_THAT(trace.newCalls(),
                ElementsAre("SetMeasureRate(0, 14) = 0", "Exit(0) = 0", "Init(0, \"CAN1 Backup\") = 0"));
}

}  // namespace
