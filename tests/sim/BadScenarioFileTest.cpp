// A scenario file with a fault: the process's library offers no bus, FindBusSystems
// fails, and it says where the fault is, on standard error and in the trace. One test: the
// environment is read once per process.
#include "ProcessEnvironment.h"
#include "device/TarvexLibrary.h"

#include <gtest/gtest.h>

namespace tarvex::sim::testing {
namespace {

const char kTracePath[] = "bad-scenario-trace.txt";
const char kFault[] = "bad-key.txt:7: unknown key \"colour\" in [channel]";

TEST(BadScenarioFile, OffersNoBusAndNamesFileLineAndFault) {
    setEnvironment("TARVEX_SIM_SCENARIO", std::string(TARVEX_SIM_FIXTURES) + "/bad-key.txt");
    setEnvironment("TARVEX_SIM_TRACE", kTracePath);

    ::testing::internal::CaptureStderr();
    u32 buses = 99;
    const u32 result = FindBusSystems(&buses);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, ER_NotPossible);
    EXPECT_EQ(buses, 99u);
    EXPECT_EQ(errors.rfind("tarvex-sim: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(kFault), std::string::npos) << errors;
    u32 state = 0;
    EXPECT_EQ(GetBusState(0, &state), ER_InvalidBusIndex);
    EXPECT_EQ(Init(0, nullptr), ER_InvalidBusIndex);

    const std::vector<std::string> trace = readLines(kTracePath);
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0].rfind("# tarvex-sim: ", 0), 0u) << trace[0];
    EXPECT_NE(trace[0].find(kFault), std::string::npos) << trace[0];
    EXPECT_EQ(trace[1], "FindBusSystems(&?) = 7");
}

}  // namespace
}  // namespace tarvex::sim::testing
