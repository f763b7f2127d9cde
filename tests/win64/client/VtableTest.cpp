// ITarvex through its vtable from a 64-bit client: every argument and result crosses the
// process boundary through the universal marshaler, and what differs from a caller in the
// server's process is held here as it is.
#include "CrossingClient.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The outputs start at values other than the expected ones, code at ER_Can and on at 7, so a
// result that never came back cannot pass for ER_Ok and 1.
TEST_F(CrossingTest, CountsPowerAndStateCross) {
    ULONG buses = 0, nets = 0, modules = 0;
    unsigned char on = 7;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->FindBusSystems(&buses, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(buses, 2u);
    ASSERT_EQ(tarvex->SetCanBusPower(0, 1, &code), S_OK);
    ASSERT_EQ(tarvex->GetCanBusPower(0, &on, &code), S_OK);
    EXPECT_EQ(on, 1);
    bringUpBus0();
    ASSERT_EQ(tarvex->GetNoNets(0, &nets, &code), S_OK);
    EXPECT_EQ(nets, 1u);
    ASSERT_EQ(tarvex->GetNoModules(0, &modules, &code), S_OK);
    EXPECT_EQ(modules, 2u);
    // ElementsAre wants exactly these two lines in this order, so the calls of the bring-up must
    // already have been read out of the trace. The number after & is what the library wrote
    // through the pointer: 1 net, 2 modules.
    EXPECT_THAT(trace.newCalls(), ElementsAre("GetNoNets(0, &1) = 0", "GetNoModules(0, &2) = 0"));

    eBusState state = BS_Error;
    ASSERT_EQ(tarvex->GetBusState(0, &state, &code), S_OK);
    EXPECT_EQ(state, BS_ReadyForMeasurement);
    ASSERT_EQ(tarvex->Exit(0, &code), S_OK);
    ASSERT_EQ(tarvex->GetBusState(0, &state, &code), S_OK);
    EXPECT_EQ(state, BS_Started);
    // After Exit the call itself still succeeds with S_OK. The refusal comes only in code, so a
    // caller that looks at the HRESULT alone would miss it.
    ASSERT_EQ(tarvex->GetNoModules(0, &modules, &code), S_OK);
    EXPECT_EQ(code, ER_WrongState);
}

// Bus 1 is not brought up here. The library's code 11 arrives as ER_NotPossible while the HRESULT
// stays S_OK, and the 99 in count has to be overwritten with 0.
TEST_F(CrossingTest, LibraryCodesCrossMapped) {
    ULONG count = 99;
    eErrors code = ER_Ok;
    ASSERT_EQ(tarvex->GetValueCount(1, 0, 0, &count, &code), S_OK);
    EXPECT_EQ(code, ER_NotPossible) << "library code 11";
    EXPECT_EQ(count, 0u);
}

TEST_F(CrossingTest, TextsCrossThroughTheAnsiCodePage) {
    Text name;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetNetName(0, 0, name.out(), &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(name.str(), L"CAN1 Pr\u00fcfstand");

    struct Case {
        const wchar_t* name;  // null: a null BSTR, which stays null on the way
        const char* traced;
    };
    const Case cases[] = {
        {nullptr, "Init(0, null) = 0"},
        {L"", "Init(0, \"\") = 0"},
        {L"CAN1 Pr\u00fcfstand",
         "Init(0, \"CAN1 Pr\xfc"
         "fstand\") = 0"},
        {L"CAN9", "Init(0, \"CAN9\") = 2"},
    };
    for (const Case& c : cases) {
        // Exit takes down what the previous case brought up, so each Init starts from the same
        // state. Reading the trace here drops the line of Exit, and in the first round that of
        // GetNetName, so that the check below sees Init alone.
        tarvex->Exit(0, &code);
        trace.newCalls();
        Text net(c.name);
        // The null case passes nullptr itself and does not rely on what Text makes of a null name.
        ASSERT_EQ(tarvex->Init(0, c.name ? net.get() : nullptr, &code), S_OK) << c.traced;
        EXPECT_THAT(trace.newCalls(), ElementsAre(c.traced));
    }
}

TEST_F(CrossingTest, ChannelRecordAndLongFormsCross) {
    bringUpBus0();
    tagChannelInf_atl channel{};
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetChannelInformation(0, 0, 0, &channel, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(channel.lModuleIdx, 0);
    EXPECT_EQ(channel.lChannelIdx, 0);
    EXPECT_EQ(channel.lIDSSensorType, 353);
    EXPECT_EQ(channel.fKFactor, 2.0f);
    EXPECT_EQ(channel.fBridgeFactor, 4.0f);
    EXPECT_EQ(channel.fEndScale, 2.5f);
    EXPECT_EQ(channel.lActiveForMeasurement, 1);
    EXPECT_EQ(std::wstring(channel.strMeasureUnit), L"\u00b5m/m");
    EXPECT_EQ(channel.lSetZeroLocked, 1);
    // The record is a plain struct without a destructor, so the caller has to free the text that
    // came back in it.
    SysFreeString(channel.strMeasureUnit);

    ULONG nodeId = 0, apType = 0, errorStatus = 9, upToDate = 9, supply = 0, filter = 0, shuntChannel = 0;
    float shuntValue = 0, filterFrequency = 0;
    Text serNo, revNo;
    ASSERT_EQ(
        tarvex->GetLongModuleInformation(0, 0, &nodeId, serNo.out(), revNo.out(), &apType, &errorStatus, &upToDate,
                                         &supply, &filter, &shuntChannel, &shuntValue, &filterFrequency, &code),
        S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(nodeId, 12u);
    EXPECT_EQ(serNo.str(), L"RM210-00815");
    EXPECT_EQ(revNo.str(), L"HW 1.3 FW 2.00");
    EXPECT_EQ(apType, 5102u);
    EXPECT_EQ(supply, 14u);
    EXPECT_EQ(filter, 941u);
    EXPECT_EQ(shuntChannel, 1u);
    EXPECT_EQ(shuntValue, -1.5f);
    EXPECT_EQ(filterFrequency, 10.0f);

    // Each start value differs from the expected result: locked and zero are expected as 0 and
    // start at 9 and -1, active is expected as 1 and starts at 9.
    ULONG sensorType = 0, active = 9, locked = 9;
    float zero = -1, kFactor = 0, bridge = 0, endScale = 0;
    Text unit;
    ASSERT_EQ(tarvex->GetLongChannelInformation(0, 0, 1, &sensorType, &zero, &kFactor, &bridge, &endScale, unit.out(),
                                                &active, &locked, &code),
              S_OK);
    EXPECT_EQ(sensorType, 353u);
    EXPECT_EQ(zero, 0.0f);
    EXPECT_EQ(kFactor, 2.05f);
    EXPECT_EQ(unit.str(), L"mV/V");
    EXPECT_EQ(active, 1u);
    EXPECT_EQ(locked, 0u);
}

// Known: Wine 8's universal marshaler faults in the 64-bit client while it unmarshals the
// module record (its two texts); the proxy hands the fault's code back as the HRESULT and leaves
// the record empty. GetLongModuleInformation carries the same fields. A Wine that mends it fails
// this test: then the reference's note on it goes.
TEST_F(CrossingTest, ModuleRecordFaultsInTheClientsMarshaler) {
    bringUpBus0();
    tagModuleInf_atl module{};
    eErrors code = ER_Can;
    // The status code is an unsigned number with its top bit set, hence the cast to the signed
    // HRESULT before the comparison.
    EXPECT_EQ(tarvex->GetModuleInformation(0, 0, &module, &code), static_cast<HRESULT>(STATUS_ACCESS_VIOLATION));
    EXPECT_EQ(module.lNodeId, 0);
    EXPECT_EQ(module.strSerNo, nullptr);
    EXPECT_EQ(module.strRevNo, nullptr);
    // The comparison stops at the &, so the test does not depend on how the trace prints the
    // record.
    EXPECT_THAT(trace.newCalls(), ElementsAre(::testing::StartsWith("GetModuleInformation(0, 0, &")))
        << "the server made the call";
    ULONG modules = 0;
    ASSERT_EQ(tarvex->GetNoModules(0, &modules, &code), S_OK) << "the proxy goes on working";
    EXPECT_EQ(modules, 2u);
}

// In the server's process an output that the method does not write keeps what the caller put
// there. Across processes the stub starts every output empty and the proxy copies it back:
// numbers and records come back as zeros, texts and VARIANTs empty.
TEST_F(CrossingTest, OutputsThatTheServerLeavesAloneComeBackEmpty) {
    // The address is only a marker that nothing allocated, so it must not be read or freed. A null
    // afterwards shows that the proxy replaced it.
    BSTR name = reinterpret_cast<BSTR>(0x1234);
    eErrors code = ER_Ok;
    ASSERT_EQ(tarvex->GetNetName(1, 0, &name, &code), S_OK);
    EXPECT_EQ(code, ER_Can);
    EXPECT_EQ(name, nullptr);

    tagChannelInf_atl channel;
    // Every byte is filled, the text pointer included, so the zeros found below can only have come
    // with the answer.
    std::memset(&channel, 0xcd, sizeof channel);
    ASSERT_EQ(tarvex->GetChannelInformation(1, 0, 0, &channel, &code), S_OK);
    EXPECT_EQ(code, ER_Can);
    EXPECT_EQ(channel.lModuleIdx, 0);
    EXPECT_EQ(channel.strMeasureUnit, nullptr);

    ULONG n[7] = {99, 99, 99, 99, 99, 99, 99};
    float f[2] = {-1, -1};
    BSTR a = reinterpret_cast<BSTR>(0x1234), b = a;
    ASSERT_EQ(tarvex->GetLongModuleInformation(1, 0, &n[0], &a, &b, &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &f[0],
                                               &f[1], &code),
              S_OK);
    EXPECT_EQ(code, ER_Can);
    EXPECT_THAT(n, ::testing::Each(0u));
    EXPECT_THAT(f, ::testing::Each(0.0f));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);

    bringUpBus0();
    measureOnBus0(100);
    Var values, stati;
    // VT_I4 owns no memory, so nothing is lost when the proxy replaces these VARIANTs. The call
    // asks for 0 values, which gives S_FALSE together with ER_Ok and leaves both outputs empty.
    values.vt = stati.vt = VT_I4;
    values.lVal = stati.lVal = 42;
    ASSERT_EQ(tarvex->GetValues(0, 0, 0, 0, &values, &stati, &code), S_FALSE);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(values.vt, VT_EMPTY);
    EXPECT_EQ(stati.vt, VT_EMPTY);
}

TEST_F(CrossingTest, SettersPassTheirArgumentsAcross) {
    bringUpBus0();
    std::vector<SetterCase> cases = ModuleSetterCases();
    cases.push_back(
        {[](ITarvex* t, eErrors* c) { return t->SetMeasureRate(0, MR_HERTZ_1, c); }, "SetMeasureRate(0, 14) = 0"});
    for (const SetterCase& c : cases) {
        eErrors code = ER_Can;
        ASSERT_EQ(c.call(tarvex, &code), S_OK) << c.traced;
        // The expected code is the last character of the traced text: "SetMeasureRate(0, 14) = 0"
        // gives '0' - '0' = 0. This works only for codes of one digit whose eErrors value equals
        // the library's own number, which a new case has to respect.
        EXPECT_EQ(code, static_cast<eErrors>(c.traced[std::strlen(c.traced) - 1] - '0')) << c.traced;
        EXPECT_THAT(trace.newCalls(), ElementsAre(c.traced));
    }
    eErrors code = ER_Ok;
    // The entry count is one of the enumeration's names but no rate. It is answered with
    // ER_ValueOutOfRange, and the empty trace shows that the library was not called.
    ASSERT_EQ(tarvex->SetMeasureRate(0, MR_HERTZ_COUNT_ENTRIES, &code), S_OK);
    EXPECT_EQ(code, ER_ValueOutOfRange);
    EXPECT_THAT(trace.newCalls(), IsEmpty());
}

// StatusRun(3) gives 0, 1, 2. Index 63 gives 63 and index 64 starts again at 0.
std::vector<unsigned char> StatusRun(ULONG count) {
    std::vector<unsigned char> stati;
    for (ULONG i = 0; i < count; ++i)
        stati.push_back(static_cast<unsigned char>(i % 64));  // the sample index modulo 64
    return stati;
}

TEST_F(CrossingTest, ValueArraysCross) {
    bringUpBus0();
    // At 300 Hz, 3500 ms give about 1050 samples, enough for the 3 read first and the 1000 read
    // after them.
    measureOnBus0(3500);
    eErrors code = ER_Can;
    Var few, fewStati;
    ASSERT_EQ(tarvex->GetValues(0, 0, 0, 3, &few, &fewStati, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(Elements(few, VT_R4, &VARIANT::fltVal), std::vector<float>(3, 0.75f));
    EXPECT_EQ(Elements(fewStati, VT_UI1, &VARIANT::bVal), StatusRun(3));

    ULONG buffered = 0;
    ASSERT_EQ(tarvex->GetValueCount(0, 0, 0, &buffered, &code), S_OK);
    ASSERT_GE(buffered, 1000u);
    Var values, stati;
    ASSERT_EQ(tarvex->GetValues(0, 0, 0, 1000, &values, &stati, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    const std::vector<float> thousand = Elements(values, VT_R4, &VARIANT::fltVal);
    EXPECT_EQ(thousand, std::vector<float>(1000, 0.75f));
    const std::vector<unsigned char> statusRun = Elements(stati, VT_UI1, &VARIANT::bVal);
    ASSERT_EQ(statusRun.size(), 1000u);
    // Each status is compared with the one before it, as the earlier read of 3 values means that
    // this run need not begin at 0. The wrap is covered too: after 63 comes (63 + 1) % 64 = 0.
    for (std::size_t i = 1; i < statusRun.size(); ++i)
        EXPECT_EQ(statusRun[i], (statusRun[i - 1] + 1) % 64) << i;

    // S_FALSE alone does not say why there are no values. Here code is ER_Can, for a bus that is
    // not up, while a request for 0 values on a running bus gives ER_Ok.
    ASSERT_EQ(tarvex->GetValues(1, 0, 0, 3, &values, &stati, &code), S_FALSE);
    EXPECT_EQ(code, ER_Can);
}

// The proxy refuses a null output pointer itself: the call never leaves the client, and the
// answer is RPC_X_NULL_REF_POINTER where the server in process answers E_POINTER.
TEST_F(CrossingTest, NullOutputsAreRefusedByTheProxy) {
    ULONG n = 0;
    float f = 0;
    BSTR s = nullptr;
    eErrors code;
    VARIANT v;
    tagChannelInf_atl channel;
    // Each call leaves exactly one output null, at varying places in the argument list. The null
    // name in Init is an input and allowed, so there it is the null code that gets the call
    // refused.
    const std::function<HRESULT(ITarvex*)> calls[] = {
        [&](ITarvex* t) { return t->FindBusSystems(nullptr, &code); },
        [&](ITarvex* t) { return t->FindBusSystems(&n, nullptr); },
        [&](ITarvex* t) { return t->GetNetName(0, 0, nullptr, &code); },
        [&](ITarvex* t) { return t->GetCanBusPower(0, nullptr, &code); },
        [&](ITarvex* t) { return t->Init(0, nullptr, nullptr); },
        [&](ITarvex* t) { return t->GetBusState(0, nullptr, &code); },
        [&](ITarvex* t) { return t->GetModuleInformation(0, 0, nullptr, &code); },
        [&](ITarvex* t) { return t->GetChannelInformation(0, 0, 0, &channel, nullptr); },
        [&](ITarvex* t) {
            // One variable serves for several outputs, as no result is expected to be written.
            return t->GetLongModuleInformation(0, 0, &n, &s, &s, &n, &n, &n, &n, &n, &n, &f, nullptr, &code);
        },
        [&](ITarvex* t) { return t->GetLongChannelInformation(0, 0, 0, &n, &f, &f, &f, &f, nullptr, &n, &n, &code); },
        [&](ITarvex* t) { return t->SetZeroSetLocked(0, 0, 0, 0, nullptr); },
        [&](ITarvex* t) { return t->GetValueCount(0, 0, 0, nullptr, &code); },
        [&](ITarvex* t) { return t->GetValues(0, 0, 0, 3, nullptr, &v, &code); },
        [&](ITarvex* t) { return t->GetValues(0, 0, 0, 3, &v, &v, nullptr); },
    };
    // The index in the message is the only hint to which call failed, counted from 0 in the order
    // of the list.
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(calls[i](tarvex), HRESULT_FROM_WIN32(RPC_X_NULL_REF_POINTER)) << "call " << i;
    EXPECT_THAT(trace.newCalls(), IsEmpty());
}

}  // namespace
