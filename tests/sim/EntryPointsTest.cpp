// The C entry points on the real clock, with a scenario file and a trace named
// by the environment. One test: the environment is read once per process.
#include "ProcessEnvironment.h"
#include "device/TarvexLibrary.h"
#include "sim/ValueGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <thread>

namespace tarvex::sim::testing {
namespace {

const char kTracePath[] = "entry-points-trace.txt";

// Polls for about two seconds, 200 times 10 ms, until the state differs from the one given. It
// returns the last state read, so getting the given state back means that the time ran out.
u32 waitWhileState(u32 bus, u32 state) {
    u32 now = state;
    for (int poll = 0; poll < 200 && now == state; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(GetBusState(bus, &now), ER_Ok);
    }
    return now;
}

TEST(EntryPoints, ScenarioFromTheEnvironmentMeasuresAndIsTraced) {
    // Both variables must be set before the first library call below, or the library would start
    // without them.
    setEnvironment("TARVEX_SIM_SCENARIO", std::string(TARVEX_SIM_FIXTURES) + "/short-timings.txt");
    setEnvironment("TARVEX_SIM_TRACE", kTracePath);

    u32 buses = 0;
    ASSERT_EQ(FindBusSystems(&buses), ER_Ok);
    EXPECT_EQ(buses, 2u);
    char name[32];
    ASSERT_EQ(GetNetName(0, 1, name, sizeof name), ER_Ok);
    EXPECT_STREQ(name, "Bench B");

    // Taken before Init, so the measured span covers the whole init time. Only a lower bound is
    // checked, since a busy machine can make it longer.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Init(0, "Bench B"), ER_Ok);
    EXPECT_EQ(waitWhileState(0, BS_Initializing), BS_Initialized);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(60));
    ASSERT_EQ(SetMaxValsInBuffer(0, 1000), ER_Ok);
    ASSERT_EQ(SetMeasureRate(0, MR_HERTZ_100), ER_Ok);
    ChannelInf channel{};
    // The scenario file injects a fault for this one channel; its neighbour on the same module
    // answers normally.
    EXPECT_EQ(GetChannelInformation(0, 1, 2, &channel), ER_Can);
    EXPECT_EQ(GetChannelInformation(0, 1, 1, &channel), ER_Ok);

    // Taken before the switch-on request, and the end after the stop request has returned. The
    // span therefore covers at least the time in which samples were taken, which makes it usable
    // as an upper bound.
    const auto switchedOn = std::chrono::steady_clock::now();
    ASSERT_EQ(Measure(0, 1), ER_Ok);
    EXPECT_EQ(waitWhileState(0, BS_ReadyForMeasurement), BS_MeasurementRunning);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(Measure(0, 0), ER_Ok);
    const double secondsOn = std::chrono::duration<double>(std::chrono::steady_clock::now() - switchedOn).count();
    EXPECT_EQ(waitWhileState(0, BS_MeasurementRunning), BS_ReadyForMeasurement);

    u32 count = 0;
    ASSERT_EQ(GetValueCount(0, 0, 1, &count), ER_Ok);
    // 100 Hz for the 300 ms slept at least; at most for all the time measurement was on,
    // however long a loaded machine made it.
    EXPECT_GE(count, 30u);
    // The extra one is the sample at time zero: 0.35 s allows 35 + 1 = 36 values.
    EXPECT_LE(count, static_cast<u32>(100 * secondsOn) + 1);
    std::vector<float> values(count);
    std::vector<u8> statuses(count);
    ASSERT_EQ(GetValues(0, 0, 1, values.data(), statuses.data(), count), ER_Ok);
    for (u32 i = 0; i < count; ++i) {
        // Exact comparison is fine, as 3.25 has an exact float representation.
        EXPECT_EQ(values[i], 3.25f);
        // Indices run from 0 without a gap, so the first value fetched is also the first one
        // measured.
        EXPECT_EQ(statuses[i], statusByte(i, false, false));
    }
    EXPECT_EQ(Exit(0), ER_Ok);

    const std::vector<std::string> trace = readLines(kTracePath);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "FindBusSystems(&2) = 0");
    // Applies to every line, so a comment line starting with # in the trace would fail the test
    // too.
    const std::regex callLine(R"(^[A-Za-z]+\(.*\) = \d+$)");
    for (const std::string& line : trace)
        EXPECT_TRUE(std::regex_match(line, callLine)) << line;
    // Looks for a whole line anywhere in the trace. The number of state polls varies from run to
    // run, so fixed line positions would not work.
    const auto has = [&trace](const std::string& line) {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    };
    EXPECT_TRUE(has("GetNetName(0, 1, &\"Bench B\", 32) = 0"));
    EXPECT_TRUE(has("Init(0, \"Bench B\") = 0"));
    EXPECT_TRUE(has("SetMeasureRate(0, 2) = 0"));
    EXPECT_TRUE(has("GetChannelInformation(0, 1, 2, &?) = 10"));
    EXPECT_TRUE(has("Measure(0, 1) = 0"));
    EXPECT_EQ(trace.back(), "Exit(0) = 0");
}

}  // namespace
}  // namespace tarvex::sim::testing
