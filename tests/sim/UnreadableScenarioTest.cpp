// A scenario that could not be read: the library offers no bus, and the first
// call of every client, FindBusSystems, fails instead of answering "no bus".
#include "sim/Simulator.h"

#include <gtest/gtest.h>

namespace tarvex::sim::testing {
namespace {

TEST(UnreadableScenario, FindBusSystemsIsNotPossibleAndEveryBusIsInvalid) {
    ManualClock clock;
    Simulator sim(UnreadableScenario{}, clock);
    u32 buses = 99;
    EXPECT_EQ(sim.FindBusSystems(&buses), ER_NotPossible);
    EXPECT_EQ(buses, 99u);  // a failed call writes nothing
    EXPECT_EQ(sim.FindBusSystems(nullptr), ER_NotPossible);
    u32 state = 99;
    EXPECT_EQ(sim.GetBusState(0, &state), ER_InvalidBusIndex);
    EXPECT_EQ(sim.Init(0, nullptr), ER_InvalidBusIndex);
    EXPECT_EQ(sim.Exit(0), ER_InvalidBusIndex);
    EXPECT_EQ(state, 99u);
}

TEST(UnreadableScenario, ABusLessScenarioThatWasReadAnswersNoBus) {
    ManualClock clock;
    Simulator sim(Scenario{}, clock);
    u32 buses = 99;
    EXPECT_EQ(sim.FindBusSystems(&buses), ER_Ok);
    EXPECT_EQ(buses, 0u);
}

}  // namespace
}  // namespace tarvex::sim::testing
