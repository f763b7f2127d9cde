// Where the chart's timeline puts a batch whose sample the status bytes leave open
// modulo their span of 64: the clock's estimate picks the turn, good for less than
// 32 samples of error.
#include "CaseName.h"
#include "StatusBytes.h"
#include "measure/ChartTimeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr double kRateHz = 300;

std::vector<std::uint8_t> Statuses(std::int64_t first, std::size_t count, bool dropped, bool rangeMark = false) {
    std::vector<std::uint8_t> statuses;
    for (std::size_t i = 0; i < count; ++i) {
        statuses.push_back(fake::StatusOfSample(first + static_cast<std::int64_t>(i), dropped && i == 0, rangeMark));
    }
    return statuses;
}

struct ClockCase {
    std::int64_t dropped;
    double errorSamples;  // how far the clock is off, in samples
    bool placedRight;
    bool rangeMark = false;  // the values stand at the end of the range
};

std::string Describe(const ClockCase& c) {
    return test_names::Number(static_cast<double>(c.dropped)) + " dropped clock off " +
           test_names::Number(c.errorSamples);
}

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
    const diag::PlacedBatch placed =
        timeline.Place(channel, Statuses(first, 1000, true, c.rangeMark).data(), 1000, kRateHz, wall);
    EXPECT_EQ(placed.firstTime * kRateHz == static_cast<double>(first), c.placedRight) << placed.firstTime * kRateHz;
    EXPECT_TRUE(placed.broken);
    EXPECT_DOUBLE_EQ(placed.breakTime, 150 / kRateHz);
}

INSTANTIATE_TEST_SUITE_P(Errors, ChartTimelineClock,
                         ::testing::Values(ClockCase{700, 0, true}, ClockCase{700, 31, true}, ClockCase{700, -31, true},
                                           ClockCase{700, 33, false}, ClockCase{700, -33, false},
                                           ClockCase{63, 0, true}, ClockCase{64, 0, true}, ClockCase{65, 0, true},
                                           ClockCase{63, 31, true}, ClockCase{64, -31, true}, ClockCase{65, 31, true},
                                           ClockCase{1, -30, true},
                                           ClockCase{1, -100, true},  // never before a sample it had
                                           ClockCase{100000, 20, true}),
                         test_names::NamedBy(Describe));

// The range mark is no part of the sample index: values over or under the range,
// or of a broken sensor, land at their sample as well.
INSTANTIATE_TEST_SUITE_P(RangeMark, ChartTimelineClock,
                         ::testing::Values(ClockCase{650, 0, true, true}, ClockCase{650, 31, true, true},
                                           ClockCase{650, -31, true, true}, ClockCase{33, 0, true, true}),
                         test_names::NamedBy(Describe));

// A channel's first values, all of them marked, land beside the other channel's at
// their sample; marked values that go on without a gap go on.
TEST(ChartTimeline, MarkedValuesLandAtTheirSample) {
    diag::ChartTimeline timeline;
    diag::ChannelSamples first;
    diag::ChannelSamples second;
    timeline.Restart();
    timeline.RunStarted(10);
    timeline.Place(first, Statuses(0, 200, false).data(), 200, kRateHz, 10.7);  // samples 0 to 199
    const diag::PlacedBatch placed = timeline.Place(second, Statuses(130, 70, true, true).data(), 70, kRateHz, 10.7);
    EXPECT_DOUBLE_EQ(placed.firstTime * kRateHz, 130);
    const diag::PlacedBatch goesOn = timeline.Place(first, Statuses(200, 10, false, true).data(), 10, kRateHz, 10.8);
    EXPECT_DOUBLE_EQ(goesOn.firstTime * kRateHz, 200);
    EXPECT_FALSE(goesOn.broken);
}

// A fetch that a gap parts (a module that answers again hands out what it had buffered
// before, then the gap): the values before the gap were measured long before the fetch,
// so they leave the clock where it was, and the values after it land at their sample.
TEST(ChartTimeline, ValuesBeforeAGapInsideAFetchLeaveTheClockAlone) {
    diag::ChartTimeline timeline;
    diag::ChannelSamples channel;
    timeline.Restart();
    const double wall = 50;
    timeline.Place(channel, Statuses(0, 150, false).data(), 150, kRateHz, wall);  // samples 0 to 149
    const double later = wall + (409.0 - 149.0) / kRateHz;                        // when sample 409 is measured
    const diag::PlacedBatch old = timeline.Place(channel, Statuses(150, 10, false).data(), 10, kRateHz, later, false);
    EXPECT_DOUBLE_EQ(old.firstTime * kRateHz, 150);
    EXPECT_FALSE(old.broken);
    const diag::PlacedBatch after = timeline.Place(channel, Statuses(400, 10, true).data(), 10, kRateHz, later);
    EXPECT_DOUBLE_EQ(after.firstTime * kRateHz, 400);
    EXPECT_TRUE(after.broken);
    EXPECT_DOUBLE_EQ(after.breakTime * kRateHz, 160);
}

}  // namespace
