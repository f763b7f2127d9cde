// The reduction of a trace to pixel columns against a scan of every point: each
// column keeps its first, last, lowest and highest point, so no spike is lost.
#include "CaseName.h"
#include "EvenTrace.h"
#include "measure/ChartAxes.h"
#include "measure/ChartColumns.h"
#include "measure/ChartCursor.h"
#include "measure/ChartPointStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ScannedColumn {
    std::size_t first = diag::kNoPoint;
    std::size_t last = 0;
    std::size_t lowest = 0;
    std::size_t highest = 0;
};

// Every finite point on the axis by its column, as a scan of all of them sorts them.
std::map<std::int32_t, ScannedColumn> ScannedColumns(const diag::ChartTrace& trace, const diag::Axis& time,
                                                     std::int32_t left, std::int32_t width) {
    std::map<std::int32_t, ScannedColumn> columns;
    const diag::TimeColumns pixels(time, left, width);
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const bool off = trace[i].time < time.low || trace[i].time > time.high;
        if (!std::isfinite(trace[i].value) || off) {
            continue;
        }
        ScannedColumn& column = columns[pixels.Of(trace[i].time)];
        if (column.first == diag::kNoPoint) {
            column = {i, i, i, i};
        }
        column.last = i;
        if (trace[i].value < trace[column.lowest].value) {
            column.lowest = i;
        }
        if (trace[i].value > trace[column.highest].value) {
            column.highest = i;
        }
    }
    return columns;
}

diag::ChartTrace RandomTrace(std::size_t maxPoints, std::size_t appended, unsigned seed) {
    std::mt19937 random(seed);
    diag::ChartTrace trace;
    trace.SetMaxPoints(maxPoints);
    for (std::size_t i = 0; i < appended; ++i) {
        const float time = static_cast<float>(i) / 300;
        const float value =
            random() % 50 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(random() % 1000) / 10;
        trace.Append(&time, &value, 1);
    }
    return trace;
}

struct ColumnCase {
    std::size_t maxPoints;
    std::size_t appended;
    std::int32_t left;
    std::int32_t width;
    diag::Axis time;  // low and high; the step does not count
};

std::string Describe(const ColumnCase& c) {
    return test_names::Number(static_cast<double>(c.appended)) + " of " +
           test_names::Number(static_cast<double>(c.maxPoints)) + " in " + test_names::Number(c.width) + " columns";
}

class Columns : public ::testing::TestWithParam<ColumnCase> {};

void ExpectTheScannedColumns(const std::vector<diag::ColumnRun>& runs,
                             const std::map<std::int32_t, ScannedColumn>& scanned) {
    ASSERT_EQ(runs.size(), scanned.size());
    for (const diag::ColumnRun& run : runs) {
        ASSERT_TRUE(scanned.contains(run.x)) << run.x;
        const ScannedColumn& column = scanned.at(run.x);
        EXPECT_EQ(run.first, column.first) << run.x;
        EXPECT_EQ(run.last, column.last) << run.x;
        EXPECT_EQ(run.extremes.lowest, column.lowest) << run.x;
        EXPECT_EQ(run.extremes.highest, column.highest) << run.x;
    }
}

// The points on the axis alone (a zoomed view, the live window after a gap), each column
// as whole as ever.
TEST_P(Columns, KeepTheFirstLastLowestAndHighestPointOfEachColumnOnTheAxis) {
    const ColumnCase& c = GetParam();
    const diag::ChartTrace trace = RandomTrace(c.maxPoints, c.appended, static_cast<unsigned>(c.appended));
    ExpectTheScannedColumns(diag::ColumnRuns(trace, c.time, c.left, c.width),
                            ScannedColumns(trace, c.time, c.left, c.width));
}

INSTANTIATE_TEST_SUITE_P(Zooms, Columns,
                         ::testing::Values(ColumnCase{3000, 3000, 64, 1000, {0, 10, 2}},  // about 3 points a column
                                           ColumnCase{300, 250, 0, 1000, {0, 1, 0.2}},    // fewer points than columns
                                           ColumnCase{
                                               180'000, 200'000, 10, 900, {60, 670, 100}},     // 600 s, after the wrap
                                           ColumnCase{180'000, 180'000, 0, 7, {0, 600, 100}},  // a narrow plot
                                           ColumnCase{5000, 5000, 0, 500, {5, 10, 1}},         // points before the axis
                                           ColumnCase{5000, 5000, 0, 1, {0, 20, 5}},           // one column
                                           ColumnCase{180'000, 200'000, 0, 900, {100.013, 100.5, 0.1}},  // zoomed
                                           ColumnCase{3000, 3000, 64, 1000, {2.5, 7.25, 1}}),
                         test_names::NamedBy(Describe));

TEST(Columns, ASpikeOfOneSampleStaysAtAnyZoom) {
    std::vector<float> values(180'000, 0);
    values[123'457] = -50;
    const diag::ChartTrace trace = EvenTrace(values.size(), values);
    for (const std::int32_t width : {1, 2, 80, 1000, 4000}) {
        const std::vector<diag::ColumnRun> runs = diag::ColumnRuns(trace, {0, 600, 100}, 0, width);
        const auto spike =
            std::find_if(runs.begin(), runs.end(), [](const diag::ColumnRun& run) { return run.extremes.low == -50; });
        ASSERT_NE(spike, runs.end()) << width;
        EXPECT_EQ(spike->extremes.lowest, 123'457u);
    }
}

// A second a column over columns 10 to 20: halves go to the later column, times
// off the axis to its ends; the comparison agrees with the column it names.
TEST(TimeColumns, RoundHalvesUpAndClampToTheAxis) {
    const diag::TimeColumns columns({0, 10, 1}, 10, 11);
    for (const auto& [seconds, column] : std::vector<std::pair<double, std::int32_t>>{
             {0, 10}, {2.49, 12}, {2.5, 13}, {9.5, 20}, {10, 20}, {-3, 10}, {99, 20}, {-0.5, 10}}) {
        EXPECT_EQ(columns.Of(seconds), column) << seconds;
        for (std::int32_t x = 10; x <= 20; ++x) {
            EXPECT_EQ(columns.AtOrBefore(seconds, x), column <= x) << seconds << " at " << x;
        }
    }
    EXPECT_EQ(diag::TimeColumns({5, 5, 1}, 3, 100).Of(7), 3);  // an empty axis: all in the first column
}

// Axes of one length put every time a whole number of columns further along, as
// ShiftFrom tells, wherever they lie against the pixels: here 29.9 columns a second,
// moved by parts of a column, by steps and back.
TEST(TimeColumns, AxesOfOneLengthMoveTheColumnsByWholeColumns) {
    const diag::TimeColumns before({0, 10, 1}, 5, 300);
    for (const double move : {0.0, 0.015625, 0.25, 1.0, 2.5, 7.75, -3.375, 12.0}) {
        const diag::TimeColumns after({move, 10 + move, 1}, 5, 300);
        const auto shift = after.ShiftFrom(before);
        ASSERT_TRUE(shift) << move;
        EXPECT_NEAR(static_cast<double>(*shift), move * 29.9, 1) << move;
        for (double seconds = -2; seconds < 24; seconds += 0.00137) {
            const std::int64_t moved = before.Of(seconds) - *shift;
            if (before.Of(seconds) > 5 && before.Of(seconds) < 304) {
                ASSERT_EQ(after.Of(seconds), std::clamp<std::int64_t>(moved, 5, 304)) << seconds << " by " << move;
            }
        }
    }
    EXPECT_FALSE(diag::TimeColumns({0, 11, 1}, 5, 300).ShiftFrom(before));  // another length
    EXPECT_FALSE(diag::TimeColumns({0, 10, 1}, 6, 300).ShiftFrom(before));  // other columns
    EXPECT_FALSE(diag::TimeColumns({0, 10, 1}, 5, 301).ShiftFrom(before));
}

TEST(Columns, NoColumnsWithoutWidthOrPoints) {
    const diag::ChartTrace trace = RandomTrace(10, 10, 1);
    EXPECT_TRUE(diag::ColumnRuns(trace, {0, 1, 1}, 0, 0).empty());
    EXPECT_TRUE(diag::ColumnRuns(diag::ChartTrace{}, {0, 1, 1}, 0, 100).empty());
}

std::string RunsText(const std::vector<diag::ColumnRun>& runs) {
    std::string text;
    for (const diag::ColumnRun& run : runs) {
        text += std::to_string(run.x) + ":" + std::to_string(run.begin) + "-" + std::to_string(run.end) + "," +
                std::to_string(run.first) + "-" + std::to_string(run.last) + "," + std::to_string(run.extremes.lowest) +
                "," + std::to_string(run.extremes.highest) + " ";
    }
    return text;
}

// Kept from poll to poll, the runs are those found anew: while the window fills,
// after it wrapped, when the axis moves, and for another trace.
TEST(ColumnRunCache, GivesTheRunsFoundAnew) {
    diag::ChartPointStore store;
    store.SetMaxPoints(3000);
    store.AddTrace();
    std::mt19937 random(11);
    diag::ColumnRunCache cache;
    int sample = 0;
    for (int poll = 0; poll < 60; ++poll) {
        diag::ChartTrace& trace = store.Trace(0);
        const int count = poll % 7 == 3 ? 0 : static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i, ++sample) {
            const float time = static_cast<float>(sample) / 300;
            const float value =
                random() % 30 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(random() % 100);
            trace.Append(&time, &value, 1);
        }
        const diag::Axis axis{poll < 40 ? 0.0 : 20.0, poll < 40 ? 40.0 : 60.0, 10};
        for (const std::size_t shown : {std::size_t{0}, std::size_t{0}, std::size_t{1}}) {  // twice, then another trace
            const diag::ChartTrace& seen = store.Trace(shown);
            EXPECT_EQ(RunsText(cache.Runs(seen, axis, 5, 300)), RunsText(diag::ColumnRuns(seen, axis, 5, 300)))
                << "poll " << poll << ", trace " << shown;
        }
        store.Trace(1) = store.Trace(0);  // the same points, the same stamp
    }
    store.RemoveTrace(0);
    const diag::Axis axis{20, 60, 10};
    EXPECT_EQ(RunsText(cache.Runs(store.Trace(0), axis, 5, 300)),
              RunsText(diag::ColumnRuns(store.Trace(0), axis, 5, 300)));
    store.SetMaxPoints(100);
    EXPECT_EQ(RunsText(cache.Runs(store.Trace(0), axis, 5, 300)),
              RunsText(diag::ColumnRuns(store.Trace(0), axis, 5, 300)));
}

// Points of one poll at 300 Hz, now and then none, now and then without a value.
void AppendPoll(diag::ChartTrace& trace, std::mt19937& random, int& sample) {
    const int count = random() % 9 == 4 ? 0 : static_cast<int>(random() % 400);
    for (int i = 0; i < count; ++i, ++sample) {
        const float time = static_cast<float>(sample) / 300;
        const float value =
            random() % 30 == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(random() % 100);
        trace.Append(&time, &value, 1);
    }
}

// While the axis moves and keeps its length, the kept runs are those found anew: moved
// by parts of a column, by steps, back, by more than the plot, with points before and
// after the axis that it leaves off, while the window fills and after it wrapped.
TEST(ColumnRunCache, MovesTheRunsWithTheAxis) {
    std::mt19937 random(3);
    diag::ChartTrace trace;
    trace.SetMaxPoints(6000);  // 20 s, of which the axis shows 16
    diag::ColumnRunCache cache;
    int sample = 0;
    double low = 0;
    const double moves[] = {0, 0.5, 0.015625, 2, 0, -0.75, 4, 0.03125, 40, -41, 1.5, 0.25};
    for (int poll = 0; poll < 240; ++poll) {
        AppendPoll(trace, random, sample);
        low += moves[poll % std::size(moves)];
        const diag::Axis axis{low, low + 16, 2};  // 24.9375 columns a second
        for (int repaint = 0; repaint < 2; ++repaint) {
            ASSERT_EQ(RunsText(cache.Runs(trace, axis, 7, 400)), RunsText(diag::ColumnRuns(trace, axis, 7, 400)))
                << "poll " << poll << ", repaint " << repaint << ", axis from " << low;
        }
    }
}

// The live window of a chart that fills, wraps and moves on, as the chart window asks
// for it, also after a stretch of dropped values that leaves points off its left.
TEST(ColumnRunCache, FollowsTheLiveWindow) {
    std::mt19937 random(8);
    diag::ChartTrace trace;
    trace.SetMaxPoints(3000);
    diag::ColumnRunCache cache;
    int sample = 0;
    for (int poll = 0; poll < 300; ++poll) {
        if (poll == 150) {
            sample += 1234;  // values dropped
        }
        AppendPoll(trace, random, sample);
        const auto span = diag::LiveTimeSpan(std::span(&trace, 1), 10);
        if (!span) {
            continue;
        }
        const diag::Axis axis = diag::SpanAxis(*span, 9);
        ASSERT_EQ(RunsText(cache.Runs(trace, axis, 40, 833)), RunsText(diag::ColumnRuns(trace, axis, 40, 833)))
            << "poll " << poll << ", axis " << axis.low << " to " << axis.high;
    }
}

// The cursor's point against the nearest by a scan; equal times (a rate of 0
// stands in for a time axis by sample number) and times off the trace.
TEST(NearestPoint, IsTheOldestOfTheNearestPoints) {
    diag::ChartTrace trace;
    trace.SetMaxPoints(1000);
    std::mt19937 random(5);
    float time = 0;
    for (int i = 0; i < 1500; ++i) {
        time += static_cast<float>(random() % 4) / 8;  // repeats now and then
        const float value = static_cast<float>(i);
        trace.Append(&time, &value, 1);
    }
    const auto scanned = [&](double seconds) {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < trace.size(); ++i) {
            if (std::abs(trace[i].time - seconds) < std::abs(trace[nearest].time - seconds)) {
                nearest = i;
            }
        }
        return nearest;
    };
    for (double seconds = trace.front().time - 3; seconds < trace.back().time + 3; seconds += 0.0625 * 0.9) {
        ASSERT_EQ(diag::NearestPoint(trace, seconds), scanned(seconds)) << seconds;
    }
    EXPECT_EQ(diag::NearestPoint(trace, std::numeric_limits<double>::quiet_NaN()), diag::kNoPoint);
    EXPECT_EQ(diag::NearestPoint(diag::ChartTrace{}, 1), diag::kNoPoint);
    EXPECT_EQ(diag::NearestPoint(trace, std::numeric_limits<double>::infinity()), trace.size() - 1);
    EXPECT_EQ(diag::NearestPoint(trace, -std::numeric_limits<double>::infinity()), 0u);
}

}  // namespace
