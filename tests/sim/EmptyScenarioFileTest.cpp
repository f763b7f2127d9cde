// An empty scenario file (nothing but blanks and comments) describes nothing:
// the library treats it as a file it could not read. One test: the environment
// is read once per process.
#include "ProcessEnvironment.h"
#include "device/TarvexLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvex::sim::testing {
namespace {

const char kScenarioPath[] = "empty-scenario.txt";
const char kTracePath[] = "empty-scenario-trace.txt";

TEST(EmptyScenarioFile, FindBusSystemsIsNotPossibleAndTheReasonIsGiven) {
    std::ofstream(kScenarioPath) << "# nothing here yet\n\n";
    setEnvironment("TARVEX_SIM_SCENARIO", kScenarioPath);
    setEnvironment("TARVEX_SIM_TRACE", kTracePath);

    ::testing::internal::CaptureStderr();
    u32 buses = 99;
    EXPECT_EQ(FindBusSystems(&buses), ER_NotPossible);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(buses, 99u);
    const std::string reason = std::string("tarvex-sim: ") + kScenarioPath + ": the scenario file describes nothing";
    EXPECT_EQ(errors.rfind(reason, 0), 0u) << errors;

    const std::vector<std::string> trace = readLines(kTracePath);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].rfind("# " + reason, 0), 0u) << trace[0];
    EXPECT_EQ(trace[1], "FindBusSystems(&?) = 7");
}

}  // namespace
}  // namespace tarvex::sim::testing
