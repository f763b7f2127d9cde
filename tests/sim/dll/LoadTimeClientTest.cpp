// A client linked against the import library: brings bus 0 of the built-in
// scenario up and reads values, on the real clock.
#include "device/TarvexLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace tarvex;

u32 waitWhileState(u32 state) {
    u32 now = state;
    for (int poll = 0; poll < 50 && now == state; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(GetBusState(0, &now), ER_Ok);
    }
    return now;
}

TEST(LoadTimeClient, BringsBusZeroUpAndReadsValues) {
    u8 power = 0;
    ASSERT_EQ(GetCanBusPower(0, &power), ER_Ok);
    EXPECT_EQ(power, 1);
    ASSERT_EQ(Init(0, nullptr), ER_Ok);
    ASSERT_EQ(waitWhileState(BS_Initializing), BS_Initialized);
    ASSERT_EQ(SetMaxValsInBuffer(0, 1000), ER_Ok);
    ASSERT_EQ(SetMeasureRate(0, MR_HERTZ_50), ER_Ok);
    u32 modules = 0;
    ASSERT_EQ(GetNoModules(0, &modules), ER_Ok);
    EXPECT_EQ(modules, 4u);
    ModuleInf module{};
    ASSERT_EQ(GetModuleInformation(0, 3, &module), ER_Ok);
    EXPECT_EQ(module.APType, 5105);

    ASSERT_EQ(Measure(0, 1), ER_Ok);
    ASSERT_EQ(waitWhileState(BS_ReadyForMeasurement), BS_MeasurementRunning);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    u32 count = 0;
    ASSERT_EQ(GetValueCount(0, 3, 0, &count), ER_Ok);
    EXPECT_GE(count, 20u);
    ChannelInf channel{};
    ASSERT_EQ(GetChannelInformation(0, 3, 0, &channel), ER_Ok);
    std::vector<float> values(count);
    std::vector<u8> statuses(count);
    ASSERT_EQ(GetValues(0, 3, 0, values.data(), statuses.data(), count), ER_Ok);
    // Channel 0 of a DC 10 V module: a saw tooth from 0 to 8 over 5 s, times the k-factor,
    // with at most 0.1 % of the end scale of noise; sample n is taken n / 50 s after the start.
    const double noise = 0.001 * channel.EndScale;
    for (u32 n = 0; n < count; ++n) {
        const double ramp = 8 * std::fmod(n / 50.0 / 5.0, 1.0);
        EXPECT_NEAR(values[n], channel.KFactor * ramp - channel.ZeroValue, noise + 1e-5) << "sample " << n;
        EXPECT_EQ(statuses[n], n % kStatusSampleIndexSpan) << "sample " << n;
    }
    ASSERT_EQ(Measure(0, 0), ER_Ok);
    EXPECT_EQ(waitWhileState(BS_MeasurementRunning), BS_ReadyForMeasurement);
    EXPECT_EQ(Exit(0), ER_Ok);
    u32 state = 99;
    ASSERT_EQ(GetBusState(0, &state), ER_Ok);
    EXPECT_EQ(state, BS_Started);
}

}  // namespace
