// Injected faults answer their code for the calls they match, and only those.
#include "SimulatorFixture.h"
#include "sim/FaultInjector.h"

namespace tarvex::sim::testing {
namespace {

// The fault names a module but no bus or channel, so those two match anything. The misses come
// first to show that they use up none of the two answers.
TEST(FaultInjector, MatchesCallAndIndicesForItsNumberOfCalls) {
    FaultSetup fault;
    fault.call = "GetChannelInformation";
    fault.result = ER_Can;
    fault.module = 1;
    fault.times = 2;
    FaultInjector faults({fault});
    EXPECT_FALSE(faults.match("GetModuleInformation", {0, 1, std::nullopt}));
    EXPECT_FALSE(faults.match("GetChannelInformation", {0, 2, 0}));
    // A call that carries no module index does not match a fault that asks for one.
    EXPECT_FALSE(faults.match("GetChannelInformation", {0, std::nullopt, std::nullopt}));
    EXPECT_EQ(faults.match("GetChannelInformation", {0, 1, 5}), ER_Can);
    EXPECT_EQ(faults.match("GetChannelInformation", {3, 1, 0}), ER_Can);
    // The same call as two lines before, now refused a match because both answers are spent.
    EXPECT_FALSE(faults.match("GetChannelInformation", {0, 1, 5}));
}

// Faults are tried in list order. The first is for bus 0 and good for one call; after that the
// second, without limits, takes over. Bus 1 gets the second in any case.
TEST(FaultInjector, FirstMatchingFaultWithCallsLeftAnswers) {
    FaultSetup once{"Init", ER_WrongState, 0, std::nullopt, std::nullopt, 1};
    FaultSetup always{"Init", ER_WriteNotSuccessful, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    FaultInjector faults({once, always});
    EXPECT_EQ(faults.match("Init", {0, std::nullopt, std::nullopt}), ER_WrongState);
    EXPECT_EQ(faults.match("Init", {0, std::nullopt, std::nullopt}), ER_WriteNotSuccessful);
    EXPECT_EQ(faults.match("Init", {1, std::nullopt, std::nullopt}), ER_WriteNotSuccessful);
}

using InjectedFaultTest = SimulatorTest;

TEST_F(InjectedFaultTest, AFaultyCallDoesNothingAndLaterCallsGoThrough) {
    scenario_.faults.push_back({"SetSensorType", ER_WriteNotSuccessful, 0, 2, 1, 1});
    scenario_.faults.push_back({"FindBusSystems", ER_Can, std::nullopt, std::nullopt, std::nullopt, 1});
    use(scenario_);
    // The 9 is a marker: a faulted call must leave the output alone.
    u32 count = 9;
    EXPECT_EQ(sim().FindBusSystems(&count), ER_Can);
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(sim().FindBusSystems(&count), ER_Ok);
    initialise();
    EXPECT_EQ(sim().SetSensorType(0, 2, 1, 426), ER_WriteNotSuccessful);
    ChannelInf info{};
    ASSERT_EQ(sim().GetChannelInformation(0, 2, 1, &info), ER_Ok);
    // Still the type from the scenario, so the faulted setter did not store 426 before answering.
    EXPECT_EQ(info.IDSSensorType, 372);
    EXPECT_EQ(sim().SetSensorType(0, 2, 1, 426), ER_Ok);
}

TEST_F(InjectedFaultTest, FaultsComeBeforeEveryOtherCheck) {
    scenario_.faults.push_back(
        {"GetModuleInformation", ER_Can, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    use(scenario_);
    ModuleInf info{};
    // Bus 9 and the null pointer would each earn a code of their own, yet both get the fault's
    // code, and repeatedly, since this fault has no limit on its calls.
    EXPECT_EQ(sim().GetModuleInformation(9, 0, &info), ER_Can);
    EXPECT_EQ(sim().GetModuleInformation(0, 0, nullptr), ER_Can);
}

}  // namespace
}  // namespace tarvex::sim::testing
