// The chart's point store: the newest points of a window kept in order, and the
// extremes of any run of them as a scan of every point finds them.
#include "CaseName.h"
#include "EvenTrace.h"
#include "measure/ChartPointStore.h"
#include "measure/ChartTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// What a scan of every point finds: the first lowest and first highest finite value.
diag::ValueExtremes ScannedExtremes(const std::vector<diag::ChartPoint>& points, std::size_t first, std::size_t last) {
    // The scan relies on the default extremes lying beyond every finite value, so that the first
    // finite one replaces both; with none in the run they come back empty.
    diag::ValueExtremes extremes;
    // The run is half-open and may reach past the end, where it is cut off, just as the trace has
    // to cut it.
    for (std::size_t i = first; i < last && i < points.size(); ++i) {
        const float value = points[i].value;
        if (!std::isfinite(value)) {
            continue;
        }
        // The strict comparison keeps the first of equal values, which settles the index for ties.
        if (value < extremes.low) {
            extremes.low = value;
            extremes.lowest = i;
        }
        // This is no else branch, because the first finite value is both lowest and highest. In
        // the falling run 6, 5, 4 an else would leave the 6 out as highest.
        if (value > extremes.high) {
            extremes.high = value;
            extremes.highest = i;
        }
    }
    return extremes;
}

void ExpectSameExtremes(const diag::ValueExtremes& found, const diag::ValueExtremes& scanned, std::size_t first,
                        std::size_t last) {
    EXPECT_EQ(found.lowest, scanned.lowest) << first << ".." << last;
    EXPECT_EQ(found.highest, scanned.highest) << first << ".." << last;
    // The positions must agree in any case, but an empty result has no low or high worth
    // comparing.
    if (!scanned.Empty()) {
        EXPECT_EQ(found.low, scanned.low);
        EXPECT_EQ(found.high, scanned.high);
    }
}

// Copies the points by walking the trace's iterators, so the comparison with the expected list
// also covers iteration across the ring's wrap.
std::vector<diag::ChartPoint> Held(const diag::ChartTrace& trace) {
    std::vector<diag::ChartPoint> points;
    for (const diag::ChartPoint& point : trace) {
        points.push_back(point);
    }
    return points;
}

// Values with repeats (ties), now and then no number or infinite.
float RandomValue(std::mt19937& random) {
    const int pick = static_cast<int>(random() % 100);
    if (pick == 0) {
        return kNaN;
    }
    if (pick == 1) {
        return random() % 2 == 0 ? kInfinity : -kInfinity;
    }
    // Eighths from -125 to 125, which a float holds exactly. With just 2001 different values, a
    // window of 70,000 points is sure to hold many ties.
    return static_cast<float>(static_cast<int>(random() % 2001) - 1000) / 8;
}

struct WindowCase {
    std::size_t maxPoints;
    std::size_t appended;
    // Points handed over in one Append call; it may be larger than the window.
    std::size_t batch;
};

std::string Describe(const WindowCase& c) {
    return test_names::Number(static_cast<double>(c.appended)) + " into " +
           test_names::Number(static_cast<double>(c.maxPoints)) + " by " +
           test_names::Number(static_cast<double>(c.batch));
}

class TraceWindow : public ::testing::TestWithParam<WindowCase> {};

// Against a plain list of the newest points: the same points, and the same
// extremes for runs of every length and place, across the ring's wrap.
TEST_P(TraceWindow, KeepsTheNewestPointsAndFindsTheExtremesAScanFinds) {
    const WindowCase& window = GetParam();
    // The seed comes from the case's own numbers, so a failing case fails again with the same
    // data: 300 and 1000 give 3100.
    std::mt19937 random(static_cast<unsigned>(window.maxPoints * 7 + window.appended));
    diag::ChartTrace trace;
    trace.SetMaxPoints(window.maxPoints);
    std::vector<diag::ChartPoint> expected;
    std::vector<float> times;
    std::vector<float> values;
    for (std::size_t i = 0; i < window.appended; ++i) {
        times.push_back(static_cast<float>(i) / 300);
        values.push_back(RandomValue(random));
        expected.push_back({times.back(), values.back()});
    }
    for (std::size_t first = 0; first < window.appended; first += window.batch) {
        // The last batch takes what is left: 1000 points by 150 are six full batches and one of
        // 100.
        const std::size_t count = std::min(window.batch, window.appended - first);
        trace.Append(times.data() + first, values.data() + first, count);
    }
    // The plain list is cut once at the end, while the trace had to drop its oldest points along
    // the way; both must end with the same points.
    if (expected.size() > window.maxPoints) {
        expected.erase(expected.begin(), expected.end() - static_cast<std::ptrdiff_t>(window.maxPoints));
    }
    const std::vector<diag::ChartPoint> held = Held(trace);
    ASSERT_EQ(held.size(), expected.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        ASSERT_EQ(held[i].time, expected[i].time) << i;
        // NaN equals nothing, itself included, so this compares only whether a number is there.
        // The numbers themselves are checked through the extremes below.
        ASSERT_EQ(std::isnan(held[i].value), std::isnan(expected[i].value)) << i;
    }
    const std::size_t size = expected.size();
    // The check on size keeps the modulo below from dividing by zero.
    for (int run = 0; run < 400 && size > 0; ++run) {
        const std::size_t first = random() % size;
        // Every fourth run has any length up to one point past the end; the others span 0 to 39
        // points and may overrun it too. Empty runs and runs that must be cut off therefore come
        // up as well.
        const std::size_t last = first + random() % (run % 4 == 0 ? size - first + 2 : 40);
        ExpectSameExtremes(trace.Extremes(first, last), ScannedExtremes(expected, first, last), first, last);
    }
    ExpectSameExtremes(trace.Extremes(0, size), ScannedExtremes(expected, 0, size), 0, size);
}

// The cases include windows one short of full (16 into 17, 299 into 300), a window of a single
// point, several times round the ring (12,293 into 4096) and a batch larger than the whole window
// (10,001 into 10,000).
INSTANTIATE_TEST_SUITE_P(Windows, TraceWindow,
                         ::testing::Values(WindowCase{1, 5, 1}, WindowCase{17, 16, 3}, WindowCase{300, 299, 150},
                                           WindowCase{300, 1000, 150}, WindowCase{4096, 4096 * 3 + 5, 1000},
                                           WindowCase{5000, 12'345, 1}, WindowCase{10'000, 40'000, 10'001},
                                           WindowCase{70'000, 150'000, 4500}),
                         test_names::NamedBy(Describe));

TEST(ChartTrace, ExtremesOfNothingAreEmpty) {
    diag::ChartTrace trace;
    EXPECT_TRUE(trace.Extremes(0, 10).Empty());
    trace.SetMaxPoints(4);
    const float times[] = {0, 1, 2};
    const float values[] = {kNaN, kInfinity, 3};
    // Two points are now held, but neither is finite, so their extremes are as empty as those of
    // no points.
    trace.Append(times, values, 2);
    EXPECT_TRUE(trace.Extremes(0, 2).Empty());
    trace.Append(times + 2, values + 2, 1);
    EXPECT_EQ(trace.Extremes(0, 3).lowest, 2u);
    EXPECT_TRUE(trace.Extremes(2, 2).Empty());
    // A run that ends before it starts counts as empty.
    EXPECT_TRUE(trace.Extremes(3, 1).Empty());
}

TEST(ChartTrace, ASingleSpikeIsTheHighestOfAnyRunThatHoldsIt) {
    std::vector<float> values(180'000 + 7'777, 0.5f);
    // 187,777 values go into 180,000 places, so the oldest 7,777 drop out. The spike, appended at
    // 186,777, is then held at 179,000, which is the index computed below.
    values[values.size() - 1'000] = 9;  // one sample, after the ring wrapped
    const diag::ChartTrace trace = EvenTrace(180'000, values);
    const std::size_t spike = 180'000 - 1'000;
    // Runs of 179,001, 4096, 18 and 1 points, all ending with the spike, so it has to be found
    // whatever the length of the run.
    for (const std::size_t first : {std::size_t{0}, spike - 4095, spike - 17, spike}) {
        const diag::ValueExtremes extremes = trace.Extremes(first, spike + 1);
        EXPECT_EQ(extremes.highest, spike) << first;
        EXPECT_EQ(extremes.high, 9.0f);
    }
    EXPECT_EQ(trace.Extremes(spike + 1, 180'000).high, 0.5f);
}

TEST(ChartTrace, ShorterWindowKeepsTheNewestAndLongerKeepsAll) {
    diag::ChartTrace trace;
    trace.SetMaxPoints(5);
    const float times[] = {0, 1, 2, 3, 4, 5, 6};
    const float values[] = {6, 5, 4, 3, 2, 1, 0};
    trace.Append(times, values, 7);
    // Five places keep times 2 to 6; cutting to three leaves 4, 5 and 6 with the values 2, 1 and
    // 0, so the lowest is at index 2.
    trace.SetMaxPoints(3);
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace.front().time, 4);
    EXPECT_EQ(trace.Extremes(0, 3).lowest, 2u);
    // Growing brings back nothing that was dropped: the three points stay, and the next one makes
    // four.
    trace.SetMaxPoints(10);
    trace.Append(times, values, 1);
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace.back().value, 6);
    EXPECT_EQ(trace.Extremes(0, 4).highest, 3u);
    // A window of zero drops what is held and takes in nothing afterwards.
    trace.SetMaxPoints(0);
    EXPECT_TRUE(trace.empty());
    trace.Append(times, values, 7);
    EXPECT_TRUE(trace.empty());
}

TEST(ChartTrace, PointWithoutATimeKeepsTheTimeBeforeAndHasNoValue) {
    diag::ChartTrace trace;
    trace.SetMaxPoints(3);
    const float times[] = {kNaN, 2, kInfinity};
    const float values[] = {1, 2, 3};
    trace.Append(times, values, 3);
    ASSERT_EQ(trace.size(), 3u);
    // No time came before the first point, so it gets 0. The third repeats the 2 before it, and
    // both lose their values, which leaves index 1 as the only candidate for the extremes.
    EXPECT_EQ(trace[0].time, 0);
    EXPECT_TRUE(std::isnan(trace[0].value));
    EXPECT_EQ(trace[2].time, 2);
    EXPECT_TRUE(std::isnan(trace[2].value));
    EXPECT_EQ(trace.Extremes(0, 3).lowest, 1u);
}

TEST(ChartPointStore, HoldsUpToEightTracesOfOneWindow) {
    diag::ChartPointStore store;
    EXPECT_EQ(store.TraceCount(), 1u);
    store.SetMaxPoints(2);
    // The loop ends only because AddTrace returns false once the store is full.
    while (store.AddTrace()) {
    }
    ASSERT_EQ(store.TraceCount(), diag::kMaxChartTraces);
    EXPECT_TRUE(store.Empty());
    const float times[] = {0, 1, 2};
    const float values[] = {7, 8, 9};
    // The window was set while there was one trace; a trace added later has to follow it too, so
    // two of these three points remain.
    store.Trace(5).Append(times, values, 3);
    EXPECT_FALSE(store.Empty());
    EXPECT_EQ(store.Trace(5).size(), 2u);
    // Removing a trace moves the later ones down by one: what was trace 5 is now trace 4. An index
    // out of range, as below, changes nothing.
    store.RemoveTrace(0);
    EXPECT_EQ(store.Trace(4).back().value, 9);
    store.RemoveTrace(99);
    EXPECT_EQ(store.TraceCount(), diag::kMaxChartTraces - 1);
    while (store.TraceCount() > 1) {
        store.RemoveTrace(0);
    }
    // The last trace cannot be removed, so the store has at least one.
    store.RemoveTrace(0);
    EXPECT_EQ(store.TraceCount(), 1u);
}

}  // namespace
