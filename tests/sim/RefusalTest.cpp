// Bad arguments: each gets its own code and changes nothing.
#include "SimulatorFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace tarvex::sim::testing {
namespace {

// One refused call: a label for the failure message, the call itself and the code it must return.
// The call takes the simulator as an argument, so the table can be built without one.
struct RefusalCase {
    const char* what;
    std::function<u32(Simulator&)> invoke;
    u32 expected;
};

// Every ordered comparison with NaN is false, so a check that only asks whether a value is below
// the minimum or above the maximum would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The outputs are static because the lambdas capture nothing and run after this function has
// returned; locals would be gone by then. The cases share them, which does no harm since none of
// the calls is meant to write.
std::vector<RefusalCase> refusalCases() {
    static u32 count;
    static ModuleInf module;
    static ChannelInf channel;
    static float values[4];
    static u8 statuses[4];
    static char name[64];
    static u8 power;
    // The table relies on the fixture's state: bus 0 ready with empty buffers, bus 1 measuring.
    // Where a call has two things wrong, the expected code fixes which check comes first. A null
    // pointer on bus 7 answers for the bus, rate 99 on the measuring bus answers for the state,
    // and GetValues with a null pointer answers for the pointer although the one value asked for
    // is not buffered either.
    return {
        // Bus indices.
        {"GetNoNets bus 2", [](Simulator& s) { return s.GetNoNets(2, &count); }, ER_InvalidBusIndex},
        {"GetNoModules bus 2", [](Simulator& s) { return s.GetNoModules(2, &count); }, ER_InvalidBusIndex},
        {"GetNetName bus 2", [](Simulator& s) { return s.GetNetName(2, 0, name, 64); }, ER_InvalidBusIndex},
        {"Init bus 2", [](Simulator& s) { return s.Init(2, nullptr); }, ER_InvalidBusIndex},
        {"Exit huge bus", [](Simulator& s) { return s.Exit(0xffffffffu); }, ER_InvalidBusIndex},
        {"GetBusState bus 2", [](Simulator& s) { return s.GetBusState(2, &count); }, ER_InvalidBusIndex},
        {"GetCanBusPower bus 2", [](Simulator& s) { return s.GetCanBusPower(2, &power); }, ER_InvalidBusIndex},
        {"SetCanBusPower bus 2", [](Simulator& s) { return s.SetCanBusPower(2, 1); }, ER_InvalidBusIndex},
        {"SetMeasureRate bus 2", [](Simulator& s) { return s.SetMeasureRate(2, 5); }, ER_InvalidBusIndex},
        {"Measure bus 2", [](Simulator& s) { return s.Measure(2, 1); }, ER_InvalidBusIndex},
        {"GetValues bus 2", [](Simulator& s) { return s.GetValues(2, 0, 0, values, statuses, 1); }, ER_InvalidBusIndex},
        // Net indices.
        {"GetNetName net 2", [](Simulator& s) { return s.GetNetName(0, 2, name, 64); }, ER_InvalidNetIndex},
        // Module indices.
        {"GetModuleInformation module 4", [](Simulator& s) { return s.GetModuleInformation(0, 4, &module); },
         ER_InvalidModuleIndex},
        {"SetSupplyVoltage module 4", [](Simulator& s) { return s.SetSupplyVoltage(0, 4, 14); }, ER_InvalidModuleIndex},
        {"SetShuntValue module 99", [](Simulator& s) { return s.SetShuntValue(0, 99, 1.0f); }, ER_InvalidModuleIndex},
        {"SetSensorType module 4", [](Simulator& s) { return s.SetSensorType(0, 4, 0, 353); }, ER_InvalidModuleIndex},
        {"GetValueCount module 4", [](Simulator& s) { return s.GetValueCount(0, 4, 0, &count); },
         ER_InvalidModuleIndex},
        // Channel indices (module 0 has 4 channels).
        {"GetChannelInformation channel 4", [](Simulator& s) { return s.GetChannelInformation(0, 0, 4, &channel); },
         ER_InvalidChannelIndex},
        {"SetKFactorResistor channel 9", [](Simulator& s) { return s.SetKFactorResistor(0, 0, 9, 2.0f); },
         ER_InvalidChannelIndex},
        {"SetDoShunt channel 4", [](Simulator& s) { return s.SetDoShunt(0, 0, 4); }, ER_InvalidChannelIndex},
        {"SetZero channel 4", [](Simulator& s) { return s.SetZero(0, 0, 4); }, ER_InvalidChannelIndex},
        {"SetActiveForMeasurement channel 10", [](Simulator& s) { return s.SetActiveForMeasurement(0, 3, 10, 1); },
         ER_InvalidChannelIndex},
        {"GetValues channel 4", [](Simulator& s) { return s.GetValues(0, 0, 4, values, statuses, 0); },
         ER_InvalidChannelIndex},
        // Codes outside their tables and reals outside their ranges.
        {"SetSupplyVoltage 12", [](Simulator& s) { return s.SetSupplyVoltage(0, 0, 12); }, ER_ValueOutOfRange},
        {"SetIDSFilterFrequency 920", [](Simulator& s) { return s.SetIDSFilterFrequency(0, 0, 920); },
         ER_ValueOutOfRange},
        {"SetSensorType 355", [](Simulator& s) { return s.SetSensorType(0, 0, 0, 355); }, ER_ValueOutOfRange},
        {"SetMeasureRate 15", [](Simulator& s) { return s.SetMeasureRate(0, 15); }, ER_ValueOutOfRange},
        {"SetMaxValsInBuffer 0", [](Simulator& s) { return s.SetMaxValsInBuffer(0, 0); }, ER_ValueOutOfRange},
        {"SetMaxValsInBuffer 100001", [](Simulator& s) { return s.SetMaxValsInBuffer(0, 100001); }, ER_ValueOutOfRange},
        {"SetKFactorResistor 0", [](Simulator& s) { return s.SetKFactorResistor(0, 0, 0, 0.0f); }, ER_ValueOutOfRange},
        {"SetKFactorResistor NaN", [](Simulator& s) { return s.SetKFactorResistor(0, 0, 0, kNaN); },
         ER_ValueOutOfRange},
        {"SetBridgeFactorResistor -1", [](Simulator& s) { return s.SetBridgeFactorResistor(0, 0, 0, -1.0f); },
         ER_ValueOutOfRange},
        {"SetZeroValue infinity", [](Simulator& s) { return s.SetZeroValue(0, 0, 0, kInfinity); }, ER_ValueOutOfRange},
        {"SetFilterFrequency 0", [](Simulator& s) { return s.SetFilterFrequency(0, 0, 0.0f); }, ER_ValueOutOfRange},
        {"SetShuntValue 1001", [](Simulator& s) { return s.SetShuntValue(0, 0, 1001.0f); }, ER_ValueOutOfRange},
        {"GetValues more than buffered", [](Simulator& s) { return s.GetValues(0, 0, 0, values, statuses, 1); },
         ER_ValueOutOfRange},
        // Null pointers.
        {"FindBusSystems null", [](Simulator& s) { return s.FindBusSystems(nullptr); }, ER_NotPossible},
        {"GetNoNets null", [](Simulator& s) { return s.GetNoNets(0, nullptr); }, ER_NotPossible},
        {"GetNoModules null", [](Simulator& s) { return s.GetNoModules(0, nullptr); }, ER_NotPossible},
        {"GetNetName null", [](Simulator& s) { return s.GetNetName(0, 0, nullptr, 64); }, ER_NotPossible},
        {"GetBusState null", [](Simulator& s) { return s.GetBusState(0, nullptr); }, ER_NotPossible},
        {"GetCanBusPower null", [](Simulator& s) { return s.GetCanBusPower(0, nullptr); }, ER_NotPossible},
        {"GetModuleInformation null", [](Simulator& s) { return s.GetModuleInformation(0, 0, nullptr); },
         ER_NotPossible},
        {"GetChannelInformation null", [](Simulator& s) { return s.GetChannelInformation(0, 0, 0, nullptr); },
         ER_NotPossible},
        {"GetValueCount null", [](Simulator& s) { return s.GetValueCount(0, 0, 0, nullptr); }, ER_NotPossible},
        {"GetValues null values", [](Simulator& s) { return s.GetValues(0, 0, 0, nullptr, statuses, 1); },
         ER_NotPossible},
        {"GetValues null statuses", [](Simulator& s) { return s.GetValues(0, 0, 0, values, nullptr, 1); },
         ER_NotPossible},
        // Bus index before pointers, pointers before state.
        {"null on bad bus", [](Simulator& s) { return s.GetBusState(7, nullptr); }, ER_InvalidBusIndex},
        {"SetMeasureRate 99 while measuring", [](Simulator& s) { return s.SetMeasureRate(1, 99); }, ER_WrongState},
    };
}

class RefusalTest : public SimulatorTest {
protected:
    // Bus 0 ready with nothing buffered; bus 1 (powered here) measuring.
    void SetUp() override {
        scenario_.buses[1].powered = true;
        // The power flag is changed in the scenario first, so the simulator used by the following
        // calls is the one with bus 1 powered.
        use(scenario_);
        startMeasuring(1);
        makeReady(0);
    }

    // Snapshot of the four modules of bus 0, the bus that the setter cases of the table aim at
    // with otherwise valid indices.
    std::vector<ModuleInf> moduleRecords() {
        // The records start zeroed, so bytes that a call does not write are equal in both
        // snapshots.
        std::vector<ModuleInf> records(4);
        for (u32 m = 0; m < records.size(); ++m)
            EXPECT_EQ(sim().GetModuleInformation(0, m, &records[m]), ER_Ok);
        return records;
    }
    // The same for the four channels of module 0. Channels of other modules are not compared.
    std::vector<ChannelInf> channelRecords() {
        std::vector<ChannelInf> records(4);
        for (u32 c = 0; c < records.size(); ++c)
            EXPECT_EQ(sim().GetChannelInformation(0, 0, c, &records[c]), ER_Ok);
        return records;
    }
};

// Compares raw bytes, which suits plain records without pointers or owned memory. It is stricter
// than comparing fields: 0.0 and -0.0 differ, as would anything behind the terminator of a text
// field. The sizes are compared first because memcmp reads as many bytes from b as a holds.
template <typename Record>
bool sameBytes(const std::vector<Record>& a, const std::vector<Record>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)) == 0;
}

// All cases run on one simulator, so a call that slipped through would also disturb the cases
// after it. Both bus states are therefore checked after each case, under its label, while the
// records are compared once at the end.
TEST_F(RefusalTest, EveryBadArgumentGetsItsCodeAndChangesNothing) {
    const auto modulesBefore = moduleRecords();
    const auto channelsBefore = channelRecords();
    for (const RefusalCase& c : refusalCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.invoke(sim()), c.expected);
        EXPECT_EQ(state(0), BS_ReadyForMeasurement);
        EXPECT_EQ(state(1), BS_MeasurementRunning);
    }
    EXPECT_TRUE(sameBytes(moduleRecords(), modulesBefore));
    EXPECT_TRUE(sameBytes(channelRecords(), channelsBefore));
}

TEST_F(RefusalTest, RefusedCallsWriteNoOutput) {
    // 77 stands for untouched. Both refused calls share the variable, so one check covers them.
    u32 count = 77;
    EXPECT_EQ(sim().GetNoModules(5, &count), ER_InvalidBusIndex);
    EXPECT_EQ(sim().GetValueCount(0, 9, 0, &count), ER_InvalidModuleIndex);
    EXPECT_EQ(count, 77u);
    ModuleInf module;
    // Filling the record with a pattern makes a write visible, even one that only clears it to
    // zero.
    std::memset(&module, 0xab, sizeof module);
    EXPECT_EQ(sim().GetModuleInformation(0, 4, &module), ER_InvalidModuleIndex);
    // The cast is needed where char is signed: 0xab would then be negative and never equal the
    // literal.
    EXPECT_EQ(static_cast<unsigned char>(module.SerNo[0]), 0xab);
}

TEST_F(RefusalTest, NetNameNeverWritesPastTheLengthAndIsAlwaysTerminated) {
    // Fifteen characters, so the name fits from length 16 on, terminator included. With 15 the
    // last letter is dropped, with 2 one letter is left, and with 1 there is room for the
    // terminator alone. A shortened name is still written, along with ER_Overflow.
    const std::string full = "CAN1 Test Bench";
    struct Case {
        u32 length;
        u32 expected;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{256, ER_Ok, full},
                                           {16, ER_Ok, full},
                                           {15, ER_Overflow, "CAN1 Test Benc"},
                                           {2, ER_Overflow, "C"},
                                           {1, ER_Overflow, ""}}) {
        SCOPED_TRACE(c.length);
        // The eight extra characters lie behind the length passed in and must still be stars
        // afterwards.
        std::vector<char> buffer(c.length + 8, '*');
        EXPECT_EQ(sim().GetNetName(0, 0, buffer.data(), c.length), c.expected);
        // The string is read up to its first terminator, so a missing one would show as stars at
        // the end of the text.
        EXPECT_EQ(std::string(buffer.data()), c.text);
        for (std::size_t i = c.length; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], '*');
    }
    char untouched = '*';
    // With length 0 not even a terminator fits, so nothing may be written, though the answer is
    // still ER_Overflow.
    EXPECT_EQ(sim().GetNetName(0, 0, &untouched, 0), ER_Overflow);
    EXPECT_EQ(untouched, '*');
}

}  // namespace
}  // namespace tarvex::sim::testing
