// ITarvex through its vtable, as a compiled client calls it: what reaches the library,
// what comes back, and what is left alone.
#include "ClientFixture.h"
#include "ResultMapping.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Codes 0 to 10 come back unchanged, and anything above that range becomes ER_NotPossible. The
// number 7 is checked on both sides: the loop expects it to stay 7 and the foreign list expects
// ER_NotPossible, so the two can hold together only while ER_NotPossible has the value 7.
TEST(MapResult, KeepsLibraryCodesButNotPossibleAndForeignCodes) {
    for (std::uint32_t code = 0; code <= 10; ++code)
        EXPECT_EQ(MapResult(code), static_cast<eErrors>(code));
    // 11 is the first number past the table. 0x7fffffff and 0x80000000 lie on either side of the
    // sign bit, so a range check made on signed numbers would take the last two entries for
    // negative ones and let them slip under the upper bound.
    const std::uint32_t foreign[] = {7, 11, 12, 0x7fffffff, 0x80000000, 0xffffffff};
    for (std::uint32_t code : foreign)
        EXPECT_EQ(MapResult(code), ER_NotPossible) << code;
}

// Runs in a process of its own, on scenarios/find-fails.txt.
class FindBusSystemsFailure : public ClientTest {};

// The count starts at 99 so that the zero found afterwards must have been written by the method.
// The HRESULT is S_OK although the library fails: the library's outcome travels in the last
// argument, here 9, which is ER_Overflow. The trace prints a question mark where a successful call
// shows the value of its output.
TEST_F(FindBusSystemsFailure, CountIsPresetToZero) {
    ULONG count = 99;
    eErrors code = ER_Ok;
    ASSERT_EQ(tarvex->FindBusSystems(&count, &code), S_OK);
    EXPECT_EQ(code, ER_Overflow);
    EXPECT_EQ(count, 0u);
    EXPECT_THAT(trace.newCalls(), ElementsAre("FindBusSystems(&?) = 9"));
}

// The code starts as ER_Can, so ER_Ok at the end shows that the method stored the result and did
// not just leave the variable alone. The same seeding with a wrong value is used throughout these
// tests.
TEST_F(ClientTest, FindBusSystemsCountsTheBuses) {
    ULONG count = 99;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->FindBusSystems(&count, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(count, 3u);
}

TEST_F(ClientTest, LibraryCodesReachTheClientMapped) {
    // Module k answers code k; module 11 answers 11 and module 12 answers -1, both outside the table.
    const ULONG libraryCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFFFFFFFF};
    // Modules are counted from 1 here while the array starts at 0, hence the index module - 1:
    // module 3 is expected to answer libraryCodes[2], which is 3.
    for (ULONG module = 1; module <= 12; ++module) {
        ULONG count = 99;
        eErrors code = ER_Ok;
        ASSERT_EQ(tarvex->GetValueCount(2, module, 0, &count, &code), S_OK);
        const ULONG library = libraryCodes[module - 1];
        // The condition groups as (7 or above 10), then the choice. Module 3 must give code 3
        // unchanged; module 11 gives 11 and module 12 gives 0xFFFFFFFF, and both become
        // ER_NotPossible. The comparison is unsigned, so 0xFFFFFFFF counts as above 10.
        EXPECT_EQ(code, library == 7 || library > 10 ? ER_NotPossible : static_cast<eErrors>(library)) << module;
        EXPECT_EQ(count, 0u) << "preset count after a failure";
    }
}

// A query whose output the method presets: it is written also when the library fails.
struct PresetCase {
    // Labels the failure messages and also selects the expected preset, so the entry for
    // GetBusState must keep exactly that spelling.
    const char* name;
    // Brings methods with different leading arguments to one signature, with the bus and the
    // indexes fixed inside the lambda.
    std::function<HRESULT(ITarvex*, ULONG*, eErrors*)> call;
};

// The cases ask bus 1, where the library answers ER_Can, so whatever stands in the output
// afterwards comes from the preset and not from the library.
TEST_F(ClientTest, CountsAndStatesArePresetWhenTheLibraryFails) {
    // GetBusState writes an eBusState, and the cast lets it share the ULONG output of the other
    // cases. That relies on the enumeration filling the same four bytes as a ULONG; a narrower
    // type would leave part of the 99 behind.
    const PresetCase cases[] = {
        {"GetNoNets", [](ITarvex* t, ULONG* out, eErrors* code) { return t->GetNoNets(1, out, code); }},
        {"GetNoModules", [](ITarvex* t, ULONG* out, eErrors* code) { return t->GetNoModules(1, out, code); }},
        {"GetValueCount", [](ITarvex* t, ULONG* out, eErrors* code) { return t->GetValueCount(1, 0, 0, out, code); }},
        {"GetBusState", [](ITarvex* t, ULONG* out,
                           eErrors* code) { return t->GetBusState(1, reinterpret_cast<eBusState*>(out), code); }},
    };
    for (const PresetCase& c : cases) {
        ULONG out = 99;
        eErrors code = ER_Ok;
        ASSERT_EQ(c.call(tarvex.Get(), &out, &code), S_OK) << c.name;
        EXPECT_EQ(code, ER_Can) << c.name;
        // A failed state query must not look like a real state, so its preset is BS_Error, while
        // the three counts are preset to 0. The name is wrapped in std::string to compare the text
        // and not the pointers.
        EXPECT_EQ(out, std::string(c.name) == "GetBusState" ? ULONG{BS_Error} : 0u) << c.name;
    }
}

// The library hands the name over as single bytes, with the u-umlaut as 0xfc, and the client
// receives a wide BSTR with U+00FC. Comparing both the trace and the BSTR covers the two ends of
// the conversion.
TEST_F(ClientTest, NetNameComesThroughTheAnsiCodePage) {
    Text name;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetNetName(0, 0, name.out(), &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(name.str(), L"CAN1 Pr\u00fcfstand");
    // The literal is split after \xfc because a hexadecimal escape takes in as many hex digits as
    // follow, and the f of "fstand" is one. Joined up, the escape would swallow that letter.
    EXPECT_THAT(trace.newCalls(), ElementsAre("GetNetName(0, 0, &\"CAN1 Pr\xfc"
                                              "fstand\", 123) = 0"))
        << "a 124-byte buffer whose last byte stays NUL";

    // Bus 0 has two nets, so index 2 is the first invalid one. The made-up pointer is only
    // compared and must not be followed or freed; if the method stored a null or an empty string
    // on failure, the comparison would show it.
    BSTR untouched = reinterpret_cast<BSTR>(0x1234);
    ASSERT_EQ(tarvex->GetNetName(0, 2, &untouched, &code), S_OK);
    EXPECT_EQ(code, ER_InvalidNetIndex);
    EXPECT_EQ(untouched, reinterpret_cast<BSTR>(0x1234));
}

// A null BSTR and an empty one are different arguments: the trace has to show null for the first
// and a pair of quotes for the second. Names with and without a match among the nets follow, and
// the unknown one must come back as ER_InvalidNetIndex, which is 2.
TEST_F(ClientTest, InitPassesTheNetNameAsAnsiTextOrNull) {
    struct Case {
        const wchar_t* name;  // null: a null BSTR
        const char* traced;
        eErrors expected;
    };
    const Case cases[] = {
        {nullptr, "Init(0, null) = 0", ER_Ok},
        {L"", "Init(0, \"\") = 0", ER_Ok},
        {L"CAN1 Backup", "Init(0, \"CAN1 Backup\") = 0", ER_Ok},
        {L"CAN1 Pr\u00fcfstand",
         "Init(0, \"CAN1 Pr\xfc"
         "fstand\") = 0",
         ER_Ok},
        {L"CAN9", "Init(0, \"CAN9\") = 2", ER_InvalidNetIndex},
    };
    for (const Case& c : cases) {
        eErrors code = ER_Can;
        // Exit ends what the previous case may have initialised, so that each Init starts from the
        // same state. Its result does not matter here, and its line in the trace is thrown away by
        // the next statement; otherwise ElementsAre would find two calls where it expects one.
        tarvex->Exit(0, &code);
        trace.newCalls();
        Text name(c.name);
        // The null case is passed as a literal null pointer, so it does not depend on what Text
        // makes of a null name.
        ASSERT_EQ(tarvex->Init(0, c.name ? name.get() : nullptr, &code), S_OK);
        EXPECT_EQ(code, c.expected) << c.traced;
        EXPECT_THAT(trace.newCalls(), ElementsAre(c.traced));
    }
}

// Init and Exit are observed through the state query. After Exit the query itself still works and
// reports BS_Started, while asking for the number of modules is refused with ER_WrongState, so
// module data needs an initialised bus.
TEST_F(ClientTest, BusStateFollowsInitAndExit) {
    bringUpBus0();
    eBusState state = BS_Error;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetBusState(0, &state, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(state, BS_ReadyForMeasurement);

    ASSERT_EQ(tarvex->Exit(0, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    ASSERT_EQ(tarvex->GetBusState(0, &state, &code), S_OK);
    EXPECT_EQ(state, BS_Started);
    ULONG modules = 99;
    ASSERT_EQ(tarvex->GetNoModules(0, &modules, &code), S_OK);
    EXPECT_EQ(code, ER_WrongState);
}

// The bus is brought up first because the module count is refused with ER_WrongState on a bus that
// has been left by Exit. Both counts start at 0, so the expected 2 must come from the call.
TEST_F(ClientTest, CountsOfTheBus) {
    bringUpBus0();
    ULONG nets = 0, modules = 0;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetNoNets(0, &nets, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(nets, 2u);
    ASSERT_EQ(tarvex->GetNoModules(0, &modules, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(modules, 2u);
}

TEST_F(ClientTest, CanBusPowerIsWrittenStraight) {
    // 7 is neither of the values used for the switch, so a read that wrote nothing could not pass
    // for a 1. The test calls the setter first and then reads back what it set.
    unsigned char on = 7;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->SetCanBusPower(0, 1, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    ASSERT_EQ(tarvex->GetCanBusPower(0, &on, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(on, 1);
    EXPECT_THAT(trace.newCalls(), ElementsAre("SetCanBusPower(0, 1) = 0", "GetCanBusPower(0, &1) = 0"));
}

// The flag goes straight to the library: after a failure it holds what the library left,
// or what the caller's storage held when the library wrote nothing.
TEST_F(ClientTest, CanBusPowerAfterAFailureIsWhatTheLibraryLeft) {
    unsigned char on = 9;
    eErrors code = ER_Ok;
    ASSERT_EQ(tarvex->GetCanBusPower(1, &on, &code), S_OK);
    EXPECT_EQ(code, ER_Can);
    EXPECT_EQ(on, 4);
    on = 9;
    ASSERT_EQ(tarvex->GetCanBusPower(2, &on, &code), S_OK);
    EXPECT_EQ(code, ER_WrongState);
    EXPECT_EQ(on, 9);
}

// BSTRs made from bytes (VBScript's ChrB, LeftB): an odd byte length is no whole text, and
// read by characters it would lose its last byte: "CAN1 Backup" and a byte would bring up
// the net "CAN1 Backup", a lone byte the first net.
TEST_F(ClientTest, InitRefusesANameOfAnOddNumberOfBytes) {
    const char* const names[] = {"C", "C\0A\0N\0001\0 \0B\0a\0c\0k\0u\0p\0X", "C\0A"};
    const UINT lengths[] = {1, 23, 3};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        BSTR name = SysAllocStringByteLen(nullptr, lengths[i]);  // zeroed beyond the bytes
        std::memcpy(name, names[i], lengths[i]);
        eErrors code = ER_Can;
        EXPECT_EQ(tarvex->Init(0, name, &code), E_INVALIDARG) << lengths[i] << " bytes";
        EXPECT_EQ(code, ER_Can) << "no code is written";
        EXPECT_THAT(trace.newCalls(), IsEmpty()) << lengths[i] << " bytes";
        SysFreeString(name);
    }
}

// The valid rates are 0 to 14, and MR_HERTZ_1 is the last of them, as the trace line with 14
// shows. 15 is the first value refused, and 0xffffffff would be -1 if the check were made on
// signed numbers.
TEST_F(ClientTest, SetMeasureRateRefusesRatesAbove14WithoutALibraryCall) {
    bringUpBus0();
    eErrors code = ER_Ok;
    for (ULONG rate : {15UL, 16UL, 0xffffffffUL}) {
        ASSERT_EQ(tarvex->SetMeasureRate(0, static_cast<eMeasureRates>(rate), &code), S_OK);
        EXPECT_EQ(code, ER_ValueOutOfRange);
    }
    // One look covers all three refusals. It also relies on bringUpBus0 leaving none of its own
    // calls unread in the trace; the same holds for the other tests that compare the trace after
    // bringing the bus up.
    EXPECT_THAT(trace.newCalls(), IsEmpty());
    ASSERT_EQ(tarvex->SetMeasureRate(0, MR_HERTZ_1, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_THAT(trace.newCalls(), ElementsAre("SetMeasureRate(0, 14) = 0"));
}

// The same module is read twice, once as a record and once through separate pointers, and both
// forms must agree on the values. Most of the fields hold different numbers, so two fields swapped
// in copying would show up.
TEST_F(ClientTest, ModuleRecordCopiesEveryField) {
    bringUpBus0();
    tagModuleInf_atl module{};
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetModuleInformation(0, 0, &module, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(module.lModuleIdx, 0);
    EXPECT_EQ(module.lNodeId, 7);
    EXPECT_EQ(module.lAPType, 5102);
    EXPECT_EQ(module.lDeviceErrorStatus, 3);
    EXPECT_EQ(module.lModuleUpToDate, 0);
    EXPECT_EQ(module.lIDSSuplyVoltage, 13);
    EXPECT_EQ(module.lIDSFilterFrequency, 935);
    EXPECT_EQ(module.lShuntChannel, 1);
    EXPECT_EQ(module.fShuntValue, 2.5f);
    EXPECT_EQ(module.fFilterFrequency, 5.0f);
    EXPECT_EQ(std::wstring(module.strSerNo), L"RM210-00042");
    EXPECT_EQ(std::wstring(module.strRevNo), L"HW 2.1 FW 1.07");
    // The record is a plain structure that frees nothing itself. The strings handed out in it
    // belong to the caller, so they are released here once they have been compared.
    SysFreeString(module.strSerNo);
    SysFreeString(module.strRevNo);

    // errorStatus and upToDate start at 9 and not at 0: the expected upToDate is 0, and a method
    // that forgot to write it would otherwise go unnoticed.
    ULONG nodeId = 0, apType = 0, errorStatus = 9, upToDate = 9, supply = 0, filter = 0, shuntChannel = 0;
    float shuntValue = 0, filterFrequency = 0;
    Text serNo, revNo;
    ASSERT_EQ(
        tarvex->GetLongModuleInformation(0, 0, &nodeId, serNo.out(), revNo.out(), &apType, &errorStatus, &upToDate,
                                         &supply, &filter, &shuntChannel, &shuntValue, &filterFrequency, &code),
        S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(nodeId, 7u);
    EXPECT_EQ(serNo.str(), L"RM210-00042");
    EXPECT_EQ(revNo.str(), L"HW 2.1 FW 1.07");
    EXPECT_EQ(apType, 5102u);
    EXPECT_EQ(errorStatus, 3u);
    EXPECT_EQ(upToDate, 0u);
    EXPECT_EQ(supply, 13u);
    EXPECT_EQ(filter, 935u);
    EXPECT_EQ(shuntChannel, 1u);
    EXPECT_EQ(shuntValue, 2.5f);
    EXPECT_EQ(filterFrequency, 5.0f);
}

// The record is read for channel 1 and the separate pointers for channel 0, which differ in zero
// value, k-factor, unit and lock. An implementation that ignored the channel index would fail one
// half or the other.
TEST_F(ClientTest, ChannelRecordCopiesEveryField) {
    bringUpBus0();
    tagChannelInf_atl channel{};
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetChannelInformation(0, 0, 1, &channel, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(channel.lModuleIdx, 0);
    EXPECT_EQ(channel.lChannelIdx, 1);
    EXPECT_EQ(channel.lIDSSensorType, 353);
    EXPECT_EQ(channel.fZeroValue, 0.125f);
    EXPECT_EQ(channel.lActiveForMeasurement, 1);
    // Exact comparison is right for these floats, since the values are only copied and not
    // calculated: 2.05f matches as long as it is passed on without any arithmetic.
    EXPECT_EQ(channel.fKFactor, 2.05f);
    EXPECT_EQ(channel.fBridgeFactor, 4.0f);
    EXPECT_EQ(channel.fEndScale, 2.5f);
    EXPECT_EQ(std::wstring(channel.strMeasureUnit), L"mV/V");
    EXPECT_EQ(channel.lSetZeroLocked, 1);
    SysFreeString(channel.strMeasureUnit);

    // active and locked start at 9 because both 0 and 1 are valid answers, and channel 0 is
    // expected to give 1 for the first and 0 for the second.
    ULONG sensorType = 0, active = 9, locked = 9;
    float zero = 0, kFactor = 0, bridge = 0, endScale = 0;
    Text unit;
    ASSERT_EQ(tarvex->GetLongChannelInformation(0, 0, 0, &sensorType, &zero, &kFactor, &bridge, &endScale, unit.out(),
                                                &active, &locked, &code),
              S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(sensorType, 353u);
    EXPECT_EQ(zero, 0.0f);
    EXPECT_EQ(kFactor, 2.0f);
    EXPECT_EQ(bridge, 4.0f);
    EXPECT_EQ(endScale, 2.5f);
    EXPECT_EQ(unit.str(), L"\u00b5m/m") << "through the ANSI code page";
    EXPECT_EQ(active, 1u);
    EXPECT_EQ(locked, 0u);
}

TEST_F(ClientTest, RecordsAreLeftAloneWhenTheLibraryFails) {
    tagModuleInf_atl module;
    tagChannelInf_atl channel;
    // Filling the whole structures with one byte pattern makes any write visible, including a
    // field set to zero or a string pointer set to null. The string members then hold meaningless
    // addresses, so they must not be freed or read.
    std::memset(&module, 0xcd, sizeof module);
    std::memset(&channel, 0xcd, sizeof channel);
    const tagModuleInf_atl moduleBefore = module;
    const tagChannelInf_atl channelBefore = channel;
    eErrors code = ER_Ok;
    ASSERT_EQ(tarvex->GetModuleInformation(1, 0, &module, &code), S_OK);
    EXPECT_EQ(code, ER_Can);
    ASSERT_EQ(tarvex->GetChannelInformation(1, 0, 0, &channel, &code), S_OK);
    EXPECT_EQ(code, ER_Can);
    // Byte for byte, padding included: the failed calls wrote nothing at all.
    // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
    EXPECT_EQ(std::memcmp(&module, &moduleBefore, sizeof module), 0);
    EXPECT_EQ(std::memcmp(&channel, &channelBefore, sizeof channel), 0);
    // NOLINTEND(bugprone-suspicious-memory-comparison)

    ULONG n[8] = {99, 99, 99, 99, 99, 99, 99, 99};
    float f[4] = {-1, -1, -1, -1};
    BSTR a = reinterpret_cast<BSTR>(0x1234), b = a;
    ASSERT_EQ(tarvex->GetLongModuleInformation(1, 0, &n[0], &a, &b, &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &f[0],
                                               &f[1], &code),
              S_OK);
    EXPECT_EQ(code, ER_Can);
    ASSERT_EQ(tarvex->GetLongChannelInformation(1, 0, 0, &n[7], &f[0], &f[1], &f[2], &f[3], &b, &n[0], &n[1], &code),
              S_OK);
    EXPECT_EQ(code, ER_Can);
    EXPECT_THAT(n, ::testing::Each(99u));
    EXPECT_THAT(f, ::testing::Each(-1.0f));
    EXPECT_EQ(a, reinterpret_cast<BSTR>(0x1234));
    EXPECT_EQ(b, reinterpret_cast<BSTR>(0x1234));
}

TEST_F(ClientTest, SettersPassTheirArgumentsOn) {
    bringUpBus0();
    std::vector<SetterCase> cases = ModuleSetterCases();
    // These two setters are added to the shared list. MR_HERTZ_50 reaches the library as 5, and
    // SetZero is a case in which the library answers with an error, so the test covers passing on
    // a failure as well.
    cases.push_back(
        {[](ITarvex* t, eErrors* c) { return t->SetMeasureRate(0, MR_HERTZ_50, c); }, "SetMeasureRate(0, 5) = 0"});
    cases.push_back({[](ITarvex* t, eErrors* c) { return t->SetZero(0, 0, 1, c); }, "SetZero(0, 0, 1) = 7"});
    for (const SetterCase& c : cases) {
        eErrors code = ER_Can;
        ASSERT_EQ(c.call(tarvex.Get(), &code), S_OK) << c.traced;
        // The expected code is the last character of the traced text: "SetZero(0, 0, 1) = 7" ends
        // in '7', and '7' - '0' is 7. A case added to the list must therefore end in a one-digit
        // result.
        EXPECT_EQ(code, static_cast<eErrors>(c.traced[std::strlen(c.traced) - 1] - '0')) << c.traced;
        EXPECT_THAT(trace.newCalls(), ElementsAre(c.traced));
    }

    // Reads channel 2 of module 1 after the setters have run. It must be inactive and locked,
    // which is the reverse of channel 0 of module 0 in its untouched state.
    ULONG sensorType = 0, active = 9, locked = 9;
    float zero = 0, kFactor = 0, bridge = 0, endScale = 0;
    Text unit;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetLongChannelInformation(0, 1, 2, &sensorType, &zero, &kFactor, &bridge, &endScale, unit.out(),
                                                &active, &locked, &code),
              S_OK);
    EXPECT_EQ(sensorType, 353u);
    EXPECT_EQ(unit.str(), L"mV/V");
    EXPECT_EQ(active, 0u);
    EXPECT_EQ(locked, 1u);
}

// Measure returns before the new state need be visible, so the test waits for the bus to leave the
// old state and then checks which state it went to. The last call asks to stop a bus that is no
// longer measuring and must get ER_WrongState.
TEST_F(ClientTest, MeasureSwitchesTheBus) {
    bringUpBus0();
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->Measure(0, 1, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(waitWhileBus0Is(BS_ReadyForMeasurement), BS_MeasurementRunning);
    ASSERT_EQ(tarvex->Measure(0, 0, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(waitWhileBus0Is(BS_MeasurementRunning), BS_ReadyForMeasurement);
    ASSERT_EQ(tarvex->Measure(0, 0, &code), S_OK);
    EXPECT_EQ(code, ER_WrongState);
}

// Owns one VARIANT for the length of a test. Clearing it in the destructor releases the arrays
// GetValues put there, also when an ASSERT leaves the test early. Copying is ruled out because two
// copies would release the same array twice.
class Variant {
public:
    // VariantClear looks at the type tag to decide what to release, so the tag has to be valid
    // even if the VARIANT is never filled.
    Variant() { VariantInit(&v); }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT v;
};

std::vector<unsigned char> StatusRun(ULONG count) {
    std::vector<unsigned char> stati;
    for (ULONG i = 0; i < count; ++i)
        stati.push_back(static_cast<unsigned char>(i % 64));  // the sample index modulo 64
    return stati;
}

TEST_F(ClientTest, GetValuesHandsOutTwoArraysOfVariants) {
    bringUpBus0();
    measureOnBus0(150);
    Variant values, stati;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetValues(0, 0, 0, 3, &values.v, &stati.v, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(Elements(values.v, VT_R4, &VARIANT::fltVal), (std::vector<float>{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(Elements(stati.v, VT_UI1, &VARIANT::bVal), StatusRun(3));
    EXPECT_THAT(trace.newCalls(), ElementsAre("GetValues(0, 0, 0, &[1.5 1.5 1.5], &[0 1 2], 3) = 0"));

    // Fresh variants are used because the first pair still owns its arrays until the end of the
    // test.
    Variant more, moreStati;
    ASSERT_EQ(tarvex->GetValues(0, 0, 1, 2, &more.v, &moreStati.v, &code), S_OK);
    const std::vector<float> converted = Elements(more.v, VT_R4, &VARIANT::fltVal);
    // Stops here if the array has the wrong length: with no elements the loop below would check
    // nothing and the test would pass.
    ASSERT_EQ(converted.size(), 2u);
    for (float value : converted)
        EXPECT_NEAR(value, 1.025 * -0.25 - 0.125, 1e-6) << "gain times offset, less the zero value";
}

TEST_F(ClientTest, GetValuesWithAThousandValues) {
    bringUpBus0();
    measureOnBus0(3500);
    ULONG buffered = 0;
    eErrors code = ER_Can;
    ASSERT_EQ(tarvex->GetValueCount(0, 0, 0, &buffered, &code), S_OK);
    // Asking for more values than are buffered yields no arrays at all, so the request for 1000
    // makes sense only if that many are there.
    ASSERT_GE(buffered, 1000u);
    Variant values, stati;
    ASSERT_EQ(tarvex->GetValues(0, 0, 0, 1000, &values.v, &stati.v, &code), S_OK);
    EXPECT_EQ(code, ER_Ok);
    EXPECT_EQ(Elements(values.v, VT_R4, &VARIANT::fltVal), std::vector<float>(1000, 1.5f));
    EXPECT_EQ(Elements(stati.v, VT_UI1, &VARIANT::bVal), StatusRun(1000));
    ASSERT_EQ(tarvex->GetValueCount(0, 0, 0, &buffered, &code), S_OK);
    // Compares with a limit and not with an exact difference: if 1200 were buffered, 200 would
    // remain, plus anything measured in between.
    EXPECT_LT(buffered, 1000u) << "the values handed out left the buffer";
}

// Where GetValues hands out no arrays, the caller's VARIANTs keep what they held.
struct NoArrayCase {
    ULONG bus;
    ULONG count;
    // S_FALSE counts as success for a client that tests with SUCCEEDED, so the arrays must not be
    // used on the strength of that test alone; the reason is in the error code.
    HRESULT result;
    eErrors code;
    // Tells a refusal by the library from one made before the library is reached.
    bool callsLibrary;
};

TEST_F(ClientTest, GetValuesWithoutArrays) {
    bringUpBus0();
    measureOnBus0(100);
    // At four bytes for a float, 1 << 30 values need 2^32 bytes, which becomes 0 in 32-bit
    // arithmetic, and the two other huge counts wrap as well. They must be refused before the
    // library is called. A count of 0 does reach the library and ends with ER_Ok, but still
    // without arrays.
    const NoArrayCase cases[] = {
        {0, 0, S_FALSE, ER_Ok, true},
        {0, 100000, S_FALSE, ER_ValueOutOfRange, true},  // more than buffered
        {1, 3, S_FALSE, ER_Can, true},
        {0, 1UL << 30, S_FALSE, ER_ValueOutOfRange, false},  // buffers that cannot be sized
        {0, 0xffffffff, S_FALSE, ER_ValueOutOfRange, false},
        {0, 0x7fffffff, S_FALSE, ER_ValueOutOfRange, false},
    };
    for (const NoArrayCase& c : cases) {
        // Plain VARIANTs are enough: a VT_I4 owns no memory, so nothing has to be released as long
        // as the method keeps its hands off them. The tag and the 42 together show whether it
        // cleared or overwrote either one.
        VARIANT values, stati;
        values.vt = stati.vt = VT_I4;
        values.lVal = stati.lVal = 42;
        eErrors code = ER_Can;
        EXPECT_EQ(tarvex->GetValues(c.bus, 0, 0, c.count, &values, &stati, &code), c.result) << c.count;
        EXPECT_EQ(code, c.code) << c.count;
        EXPECT_EQ(values.vt, VT_I4);
        EXPECT_EQ(values.lVal, 42);
        EXPECT_EQ(stati.vt, VT_I4);
        EXPECT_EQ(stati.lVal, 42);
        // Reading the trace also empties it, so the count belongs to this case alone and the next
        // one starts from zero.
        EXPECT_EQ(trace.newCalls().size(), c.callsLibrary ? 1u : 0u) << c.count;
    }
}

// Every output pointer is checked before the library is called.
TEST_F(ClientTest, NullOutputsGivePointerErrorsWithoutALibraryCall) {
    // These variables only lend their addresses to the calls below; the test reads none of them
    // afterwards, which is why some have no starting value.
    ULONG n = 0;
    float f = 0;
    BSTR s = nullptr;
    unsigned char b = 0;
    eBusState state;
    eErrors code;
    VARIANT v;
    tagModuleInf_atl module;
    tagChannelInf_atl channel;
    ITarvex* t = tarvex.Get();
    // Each row has at least one null output. In the Init row the null name is allowed and it is
    // the missing error pointer that counts. Where the error pointer itself is null, the HRESULT
    // is the only way left to report the mistake.
    const HRESULT results[] = {
        t->FindBusSystems(nullptr, &code),
        t->FindBusSystems(&n, nullptr),
        t->GetNoNets(0, nullptr, &code),
        t->GetNetName(0, 0, nullptr, &code),
        t->GetNetName(0, 0, &s, nullptr),
        t->GetCanBusPower(0, nullptr, &code),
        t->GetCanBusPower(0, &b, nullptr),
        t->SetCanBusPower(0, 1, nullptr),
        t->Init(0, nullptr, nullptr),
        t->Exit(0, nullptr),
        t->GetBusState(0, nullptr, &code),
        t->GetBusState(0, &state, nullptr),
        t->GetNoModules(0, nullptr, &code),
        t->GetModuleInformation(0, 0, nullptr, &code),
        t->GetModuleInformation(0, 0, &module, nullptr),
        t->GetChannelInformation(0, 0, 0, nullptr, &code),
        t->GetChannelInformation(0, 0, 0, &channel, nullptr),
        t->GetLongModuleInformation(0, 0, &n, &s, &s, &n, &n, &n, &n, &n, &n, &f, nullptr, &code),
        t->GetLongModuleInformation(0, 0, nullptr, &s, &s, &n, &n, &n, &n, &n, &n, &f, &f, &code),
        t->GetLongChannelInformation(0, 0, 0, &n, &f, &f, &f, &f, nullptr, &n, &n, &code),
        t->GetLongChannelInformation(0, 0, 0, &n, &f, &f, &f, &f, &s, &n, &n, nullptr),
        t->SetSupplyVoltage(0, 0, 10, nullptr),
        t->SetIDSFilterFrequency(0, 0, 941, nullptr),
        t->SetFilterFrequency(0, 0, 1, nullptr),
        t->SetShuntValue(0, 0, 1, nullptr),
        t->SetDoShunt(0, 0, 0, nullptr),
        t->SetZero(0, 0, 0, nullptr),
        t->SetKFactorResistor(0, 0, 0, 2, nullptr),
        t->SetBridgeFactorResistor(0, 0, 0, 2, nullptr),
        t->SetSensorType(0, 0, 0, 353, nullptr),
        t->SetActiveForMeasurement(0, 0, 0, 1, nullptr),
        t->SetZeroValue(0, 0, 0, 0, nullptr),
        t->SetZeroSetLocked(0, 0, 0, 0, nullptr),
        t->SetMaxValsInBuffer(0, 10, nullptr),
        t->SetMeasureRate(0, MR_HERTZ_1, nullptr),
        t->Measure(0, 1, nullptr),
        t->GetValueCount(0, 0, 0, nullptr, &code),
        t->GetValues(0, 0, 0, 3, nullptr, &v, &code),
        t->GetValues(0, 0, 0, 3, &v, nullptr, &code),
        t->GetValues(0, 0, 0, 3, &v, &v, nullptr),
    };
    // Elements of a braced list are evaluated from left to right, so the index in a failure
    // message is the position of the call in the list, counted from 0.
    for (std::size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(results[i], E_POINTER) << "call " << i;
    EXPECT_THAT(trace.newCalls(), IsEmpty());
}

}  // namespace
