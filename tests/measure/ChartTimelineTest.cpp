// Where the chart's timeline puts a batch whose sample the status bytes leave open
// modulo 128: the clock's estimate picks the turn, good for up to 64 samples of error.
#include "measure/ChartTimeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr double kRateHz = 300;

std::vector<std::uint8_t> Statuses(std::int64_t first, std::size_t count, bool dropped) {
    std::vector<std::uint8_t> statuses;
    for (std::size_t i = 0; i < count; ++i) {
        statuses.push_back(static_cast<std::uint8_t>((first + static_cast<std::int64_t>(i)) % 128));
    }
    statuses[0] |= dropped ? 0x80 : 0;
    return statuses;
}

struct ClockCase {
    std::int64_t dropped;
    double errorSamples;  // how far the clock is off, in samples
    bool placedRight;
};

class ChartTimelineClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ChartTimelineClock, PicksTheTurnOfTheNamedSampleNearestTheClock) {
    const ClockCase& c = GetParam();
    diag::ChartTimeline timeline;
    diag::ChannelSamples channel;
    timeline.Restart();
    double wall = 50;
    timeline.Place(channel, Statuses(0, 150, false).data(), 150, kRateHz, wall);  // samples 0 to 149
    const std::int64_t first = 150 + c.dropped;
    wall += (static_cast<double>(first + 999 - 149) + c.errorSamples) / kRateHz;
    const diag::PlacedBatch placed = timeline.Place(channel, Statuses(first, 1000, true).data(), 1000, kRateHz, wall);
    EXPECT_EQ(placed.firstTime * kRateHz == static_cast<double>(first), c.placedRight) << placed.firstTime * kRateHz;
    EXPECT_TRUE(placed.broken);
    EXPECT_DOUBLE_EQ(placed.breakTime, 150 / kRateHz);
}

INSTANTIATE_TEST_SUITE_P(Errors, ChartTimelineClock,
                         ::testing::Values(ClockCase{700, 0, true}, ClockCase{700, 63, true}, ClockCase{700, -63, true},
                                           ClockCase{700, 65, false}, ClockCase{700, -65, false},
                                           ClockCase{1, -60, true},
                                           ClockCase{1, -100, true},  // never before a sample it had
                                           ClockCase{100000, 20, true}));

}  // namespace
