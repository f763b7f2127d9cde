// ITarvex through IDispatch from a 64-bit client, as a 64-bit script host calls it: names,
// type information and Invoke with by-reference VARIANTs for the outputs, all across processes.
#include "CrossingClient.h"
#include "ITarvexMethods.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>

using ::testing::ElementsAre;

namespace {

// Sets only the type and the value. Such a variant owns nothing, so it can be copied into an
// argument list and dropped without VariantClear.
VARIANTARG Number(LONG value) {
    VARIANTARG arg;
    arg.vt = VT_I4;
    arg.lVal = value;
    return arg;
}

VARIANTARG Real(float value) {
    VARIANTARG arg;
    arg.vt = VT_R4;
    arg.fltVal = value;
    return arg;
}

// How a script host passes a variable.
VARIANTARG Variable(VARIANT* variable) {
    // The output ends up in the caller's VARIANT behind this pointer, so that variable must
    // outlive the call and stays its owner's to clear.
    VARIANTARG arg;
    arg.vt = VT_BYREF | VT_VARIANT;
    arg.pvarVal = variable;
    return arg;
}

// Adds the object's IDispatch to the fixture. Tests go through call(), which looks up the DISPID
// by name each time and then invokes it, as late binding does.
class CrossingDispatchTest : public CrossingTest {
protected:
    void SetUp() override {
        CrossingTest::SetUp();
        ASSERT_EQ(tarvex->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    }

    void TearDown() override {
        // Null when QueryInterface failed, because gtest runs TearDown even after a fatal failure
        // in SetUp. This reference is the test's own, apart from the one the environment holds.
        if (dispatch)
            dispatch->Release();
        CrossingTest::TearDown();
    }

    DISPID idOf(const std::wstring& name) {
        // GetIDsOfNames takes non-const strings but only reads them, hence the cast. A name it
        // does not know leaves a non-fatal failure, and the test goes on.
        LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        return id;
    }

    // By name, the arguments in the order of the parameters; the eErrors code, or -1 when
    // Invoke failed (its HRESULT in *failure).
    LONG call(const wchar_t* name, std::initializer_list<VARIANTARG> args, HRESULT* failure = nullptr) {
        // DISPPARAMS wants the last argument first. GetNetName(0, 0, &text) is therefore passed as
        // {&text, 0, 0}. The copies are shallow: a BSTR or a variable still belongs to the caller.
        std::vector<VARIANTARG> reversed(args.begin(), args.end());
        std::reverse(reversed.begin(), reversed.end());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        Var result;
        EXCEPINFO exception{};
        const HRESULT invoked = dispatch->Invoke(idOf(name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                                 &result, &exception, nullptr);
        // The strings of an EXCEPINFO belong to the caller of Invoke. It starts zeroed and
        // SysFreeString accepts null, so this also holds when no exception was reported.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        // DISP_E_EXCEPTION says only that the method itself failed; its own code is then in scode.
        // Unfolding it here lets a test compare one HRESULT however the failure was reported.
        if (failure)
            *failure = invoked == DISP_E_EXCEPTION ? exception.scode : invoked;
        if (FAILED(invoked))
            return -1;
        EXPECT_EQ(result.vt, VT_I4) << "eErrors as a script sees it";
        return result.lVal;
    }

    IDispatch* dispatch = nullptr;
};

TEST_F(CrossingDispatchTest, NamesAndTypeInformationCross) {
    UINT count = 0;
    ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
    BSTR name = nullptr;
    // MEMBERID_NIL asks for the name of the interface itself instead of one of its members. The
    // BSTR is the caller's to free.
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::wstring(name), L"ITarvex");
    SysFreeString(name);
    info->Release();

    // DISPIDs must run from 1 in the order of the table: the first entry has 1, the second 2.
    // Moving a method in the table or in the interface breaks this.
    DISPID expected = 1;
    for (std::string_view signature : kITarvexMethods) {
        // The name is the part of the signature before the parenthesis. Widening it one character
        // at a time is enough for ASCII names.
        const std::string_view method = signature.substr(0, signature.find('('));
        EXPECT_EQ(idOf(std::wstring(method.begin(), method.end())), expected++) << method;
    }
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"NoSuchMethod")};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
}

// A script's session: every method whose arguments a script can pass, outputs in variables.
TEST_F(CrossingDispatchTest, ScriptVariablesReceiveEveryOutput) {
    Var n, text, state, power;
    EXPECT_EQ(call(L"FindBusSystems", {Variable(&n)}), ER_Ok);
    EXPECT_EQ(n.vt, VT_I4);
    EXPECT_EQ(n.lVal, 2);
    EXPECT_EQ(call(L"SetCanBusPower", {Number(0), Number(1)}), ER_Ok);
    EXPECT_EQ(call(L"GetCanBusPower", {Number(0), Variable(&power)}), ER_Ok);
    EXPECT_EQ(power.vt, VT_UI1);
    EXPECT_EQ(power.bVal, 1);
    EXPECT_EQ(call(L"GetNoNets", {Number(0), Variable(&n)}), ER_Ok);
    EXPECT_EQ(n.lVal, 1);
    EXPECT_EQ(call(L"GetNetName", {Number(0), Number(0), Variable(&text)}), ER_Ok);
    ASSERT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(text.bstrVal), L"CAN1 Pr\u00fcfstand");
    // The object is shared by the whole run, so an earlier test may have left bus 0 up. Exit puts
    // it back before Init.
    EXPECT_EQ(call(L"Exit", {Number(0)}), ER_Ok);

    // Passing net to call() copies only the VARIANT part, with the same BSTR pointer. Var still
    // frees the string, once, at the end of the test.
    Var net;
    net.vt = VT_BSTR;
    net.bstrVal = SysAllocString(L"");
    EXPECT_EQ(call(L"Init", {Number(0), net}), ER_Ok);
    // Polls for at most about 2 s, 100 times 20 ms. Running out of turns is not reported here; the
    // check for BS_Initialized below then fails.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(call(L"GetBusState", {Number(0), Variable(&state)}), ER_Ok);
        if (state.lVal != BS_Initializing)
            break;
        Sleep(20);
    }
    EXPECT_EQ(state.vt, VT_I4);
    EXPECT_EQ(state.lVal, BS_Initialized);
    EXPECT_EQ(call(L"GetNoModules", {Number(0), Variable(&n)}), ER_Ok);
    EXPECT_EQ(n.lVal, 2);

    Var nodeId, serNo, revNo, apType, errorStatus, upToDate, supply, filter, shuntChannel, shuntValue, frequency;
    EXPECT_EQ(call(L"GetLongModuleInformation",
                   {Number(0), Number(0), Variable(&nodeId), Variable(&serNo), Variable(&revNo), Variable(&apType),
                    Variable(&errorStatus), Variable(&upToDate), Variable(&supply), Variable(&filter),
                    Variable(&shuntChannel), Variable(&shuntValue), Variable(&frequency)}),
              ER_Ok);
    EXPECT_EQ(nodeId.lVal, 12);
    ASSERT_EQ(serNo.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(serNo.bstrVal), L"RM210-00815");
    EXPECT_EQ(apType.lVal, 5102);
    // The float must arrive as VT_R4, not widened to a double. -1.5 has an exact binary form, so
    // comparing for equality is sound.
    EXPECT_EQ(shuntValue.vt, VT_R4);
    EXPECT_EQ(shuntValue.fltVal, -1.5f);

    Var sensorType, zero, kFactor, bridge, endScale, unit, active, locked;
    EXPECT_EQ(call(L"GetLongChannelInformation",
                   {Number(0), Number(0), Number(0), Variable(&sensorType), Variable(&zero), Variable(&kFactor),
                    Variable(&bridge), Variable(&endScale), Variable(&unit), Variable(&active), Variable(&locked)}),
              ER_Ok);
    EXPECT_EQ(sensorType.lVal, 353);
    ASSERT_EQ(unit.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(unit.bstrVal), L"\u00b5m/m");
    EXPECT_EQ(locked.lVal, 1);
}

TEST_F(CrossingDispatchTest, SettersReachTheLibrary) {
    bringUpBus0();
    // An initializer_list only points at its values. Aggregate initialization keeps those arrays
    // alive as long as cases itself; a constructor in Case would end that and leave the lists
    // dangling.
    struct Case {
        const wchar_t* name;
        std::initializer_list<VARIANTARG> args;
        const char* traced;
    };
    // Each expected line holds the arguments as the library received them, then its return code.
    // Real(2) shows as 2 and MR_HERTZ_300 as 0.
    const Case cases[] = {
        {L"SetSupplyVoltage", {Number(0), Number(1), Number(13)}, "SetSupplyVoltage(0, 1, 13) = 0"},
        {L"SetIDSFilterFrequency", {Number(0), Number(1), Number(935)}, "SetIDSFilterFrequency(0, 1, 935) = 0"},
        {L"SetFilterFrequency", {Number(0), Number(1), Real(50.5f)}, "SetFilterFrequency(0, 1, 50.5) = 0"},
        {L"SetShuntValue", {Number(0), Number(1), Real(1.25f)}, "SetShuntValue(0, 1, 1.25) = 0"},
        {L"SetDoShunt", {Number(0), Number(1), Number(1)}, "SetDoShunt(0, 1, 1) = 0"},
        {L"SetZero", {Number(0), Number(1), Number(2)}, "SetZero(0, 1, 2) = 0"},
        {L"SetKFactorResistor", {Number(0), Number(1), Number(1), Real(2.5f)}, "SetKFactorResistor(0, 1, 1, 2.5) = 0"},
        {L"SetBridgeFactorResistor",
         {Number(0), Number(1), Number(1), Real(2)},
         "SetBridgeFactorResistor(0, 1, 1, 2) = 0"},
        {L"SetSensorType", {Number(0), Number(1), Number(1), Number(354)}, "SetSensorType(0, 1, 1, 354) = 0"},
        {L"SetActiveForMeasurement",
         {Number(0), Number(1), Number(1), Number(1)},
         "SetActiveForMeasurement(0, 1, 1, 1) = 0"},
        {L"SetZeroValue", {Number(0), Number(1), Number(1), Real(-0.5f)}, "SetZeroValue(0, 1, 1, -0.5) = 0"},
        {L"SetZeroSetLocked", {Number(0), Number(1), Number(1), Number(0)}, "SetZeroSetLocked(0, 1, 1, 0) = 0"},
        {L"SetMaxValsInBuffer", {Number(0), Number(1500)}, "SetMaxValsInBuffer(0, 1500) = 0"},
        {L"SetMeasureRate", {Number(0), Number(MR_HERTZ_300)}, "SetMeasureRate(0, 0) = 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.name, c.args), ER_Ok) << c.traced;
        // newCalls() also uses up what it returns, so each setter must cause exactly one library
        // call, and nothing is carried over to the next case.
        EXPECT_THAT(trace.newCalls(), ElementsAre(c.traced));
    }
}

TEST_F(CrossingDispatchTest, MeasureAndValueArraysCross) {
    bringUpBus0();
    Var state;
    EXPECT_EQ(call(L"Measure", {Number(0), Number(1)}), ER_Ok);
    EXPECT_EQ(waitWhileBus0Is(BS_ReadyForMeasurement), BS_MeasurementRunning);
    // At the 300 Hz set by the bring-up, 200 ms give about 60 values. The 10 asked for below leave
    // a wide margin for a slow start.
    Sleep(200);
    EXPECT_EQ(call(L"Measure", {Number(0), Number(0)}), ER_Ok);
    EXPECT_EQ(waitWhileBus0Is(BS_MeasurementRunning), BS_ReadyForMeasurement);

    Var count, values, stati;
    EXPECT_EQ(call(L"GetValueCount", {Number(0), Number(0), Number(0), Variable(&count)}), ER_Ok);
    ASSERT_EQ(count.vt, VT_I4);
    ASSERT_GE(count.lVal, 10);
    EXPECT_EQ(call(L"GetValues", {Number(0), Number(0), Number(0), Number(10), Variable(&values), Variable(&stati)}),
              ER_Ok);
    // Ten values were asked for although more are buffered, so both arrays must have exactly that
    // length. The status bytes are only counted here.
    EXPECT_EQ(Elements(values, VT_R4, &VARIANT::fltVal), std::vector<float>(10, 0.75f));
    EXPECT_EQ(Elements(stati, VT_UI1, &VARIANT::bVal).size(), 10u);
}

// Records through late binding get the type library's answer, as in the server's process.
TEST_F(CrossingDispatchTest, RecordMethodsGetTheTypeLibrarysAnswer) {
    bringUpBus0();
    Var record;
    HRESULT failure = S_OK;
    // The bus is up, so a wrong bus state cannot be the reason for the failure. The -1 stands for
    // a failed Invoke, which has no eErrors code to give.
    EXPECT_EQ(call(L"GetModuleInformation", {Number(0), Number(0), Variable(&record)}, &failure), -1);
    EXPECT_EQ(failure, E_NOTIMPL);
    EXPECT_EQ(call(L"GetChannelInformation", {Number(0), Number(0), Number(0), Variable(&record)}, &failure), -1);
    EXPECT_EQ(failure, E_NOTIMPL);
}

TEST_F(CrossingDispatchTest, WrongArgumentsGetTheUsualAnswers) {
    HRESULT failure = S_OK;
    // GetNoModules takes the bus and an output variable, and only the bus is passed. The eErrors
    // result does not count as an argument, since Invoke returns it separately.
    EXPECT_EQ(call(L"GetNoModules", {Number(0)}, &failure), -1);
    EXPECT_EQ(failure, DISP_E_BADPARAMCOUNT);
    Var text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"no number");
    // The text cannot be turned into the bus number. As with the missing argument, the refusal is
    // Invoke's HRESULT and not an eErrors code.
    EXPECT_EQ(call(L"Exit", {text}, &failure), -1);
    EXPECT_EQ(failure, DISP_E_TYPEMISMATCH);
}

}  // namespace
