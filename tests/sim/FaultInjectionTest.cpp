// Injected faults answer their code for the calls they match, and only those.
#include "SimulatorFixture.h"
#include "sim/FaultInjector.h"

namespace tarvex::sim::testing {
namespace {

// A fault without a bus or channel matches whatever the call passes there, while the module it
// names must be equal.
TEST(FaultInjector, MatchesCallAndIndicesForItsNumberOfCalls) {
    FaultSetup fault;
    fault.call = "GetChannelInformation";
    fault.result = ER_Can;
    fault.module = 1;
    fault.times = 2;
    FaultInjector faults({fault});
    // These three misses do not use up the fault: both of its two calls are still answered below,
    // and the third matching call finds nothing left.
    EXPECT_FALSE(faults.match("GetModuleInformation", {0, 1, std::nullopt}));
    EXPECT_FALSE(faults.match("GetChannelInformation", {0, 2, 0}));
    // A call that carries no module does not match a fault that names one.
    EXPECT_FALSE(faults.match("GetChannelInformation", {0, std::nullopt, std::nullopt}));
    EXPECT_EQ(faults.match("GetChannelInformation", {0, 1, 5})->result, ER_Can);
    EXPECT_EQ(faults.match("GetChannelInformation", {3, 1, 0})->result, ER_Can);
    EXPECT_FALSE(faults.match("GetChannelInformation", {0, 1, 5}));
}

TEST(FaultInjector, FirstMatchingFaultWithCallsLeftAnswers) {
    // Positional values: call, result, bus, module, channel, times, output. This one is good for a
    // single Init of bus 0.
    FaultSetup once{"Init", ER_WrongState, 0, std::nullopt, std::nullopt, 1, std::nullopt};
    FaultSetup always{"Init",       ER_WriteNotSuccessful, std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt,          std::nullopt};
    // The order in the list decides. Reversed, the unlimited fault would answer first and the
    // single one would not get a turn.
    FaultInjector faults({once, always});
    EXPECT_EQ(faults.match("Init", {0, std::nullopt, std::nullopt})->result, ER_WrongState);
    EXPECT_EQ(faults.match("Init", {0, std::nullopt, std::nullopt})->result, ER_WriteNotSuccessful);
    // Bus 1 would not have matched the first fault even with calls left.
    EXPECT_EQ(faults.match("Init", {1, std::nullopt, std::nullopt})->result, ER_WriteNotSuccessful);
}

using InjectedFaultTest = SimulatorTest;

TEST_F(InjectedFaultTest, AFaultyCallDoesNothingAndLaterCallsGoThrough) {
    // Limited to bus 0, module 2, channel 1 and one call, so the repeat at the end goes through.
    scenario_.faults.push_back({"SetSensorType", ER_WriteNotSuccessful, 0, 2, 1, 1, std::nullopt});
    scenario_.faults.push_back({"FindBusSystems", ER_Can, std::nullopt, std::nullopt, std::nullopt, 1, std::nullopt});
    use(scenario_);
    u32 count = 9;
    EXPECT_EQ(sim().FindBusSystems(&count), ER_Can);
    // The fault names no output, so the caller's value is untouched.
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(sim().FindBusSystems(&count), ER_Ok);
    initialise();
    EXPECT_EQ(sim().SetSensorType(0, 2, 1, 426), ER_WriteNotSuccessful);
    ChannelInf info{};
    ASSERT_EQ(sim().GetChannelInformation(0, 2, 1, &info), ER_Ok);
    // Still the earlier sensor type: the faulty call answered its code without storing the 426.
    EXPECT_EQ(info.IDSSensorType, 372);
    EXPECT_EQ(sim().SetSensorType(0, 2, 1, 426), ER_Ok);
}

// The fault has no call limit and no index, so it answers both calls below.
TEST_F(InjectedFaultTest, FaultsComeBeforeEveryOtherCheck) {
    scenario_.faults.push_back(
        {"GetModuleInformation", ER_Can, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    use(scenario_);
    ModuleInf info{};
    // The bus index is out of range, and the next call passes a null pointer on a bus that has not
    // been initialised. Without the fault neither would answer ER_Can.
    EXPECT_EQ(sim().GetModuleInformation(9, 0, &info), ER_Can);
    EXPECT_EQ(sim().GetModuleInformation(0, 0, nullptr), ER_Can);
}

// A library may leave a value in an output of a call that fails: a fault with an output
// writes it, one without writes nothing.
TEST_F(InjectedFaultTest, AFaultWithAnOutputLeavesItInTheCallsNumberOutput) {
    // Makes a fault that matches its call with any indices and any number of times, varying only
    // result and output.
    const auto leaving = [](const char* call, u32 result, std::optional<u32> output) {
        return FaultSetup{call, result, std::nullopt, std::nullopt, std::nullopt, std::nullopt, output};
    };
    scenario_.faults = {leaving("FindBusSystems", ER_Overflow, 12),     leaving("GetNoNets", ER_Can, 5),
                        leaving("GetNoModules", ER_Can, 0xFFFFFFFF),    leaving("GetBusState", ER_Can, 9),
                        leaving("GetCanBusPower", ER_Can, 4),           leaving("GetValueCount", ER_WrongState, 77),
                        leaving("SetMeasureRate", ER_Can, std::nullopt)};
    use(scenario_);
    // All start at 1, a value that none of the faults writes, so each check below proves a write.
    u32 buses = 1, nets = 1, modules = 1, state = 1, values = 1;
    u8 power = 1;
    EXPECT_EQ(sim().FindBusSystems(&buses), ER_Overflow);
    EXPECT_EQ(sim().GetNoNets(0, &nets), ER_Can);
    EXPECT_EQ(sim().GetNoModules(0, &modules), ER_Can);
    EXPECT_EQ(sim().GetBusState(0, &state), ER_Can);
    EXPECT_EQ(sim().GetCanBusPower(0, &power), ER_Can);
    // The output is written whatever the error code is, here even with ER_WrongState.
    EXPECT_EQ(sim().GetValueCount(0, 0, 0, &values), ER_WrongState);
    EXPECT_EQ(buses, 12u);
    EXPECT_EQ(nets, 5u);
    EXPECT_EQ(modules, 0xFFFFFFFFu);
    EXPECT_EQ(state, 9u);
    EXPECT_EQ(power, 4);
    EXPECT_EQ(values, 77u);
    EXPECT_EQ(sim().GetNoNets(0, nullptr), ER_Can) << "a null output is left alone";
}

}  // namespace
}  // namespace tarvex::sim::testing
