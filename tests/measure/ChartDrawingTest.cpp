// What the chart window draws: axis ranges and the curve in pixels.
#include "CaseName.h"
#include "EvenTrace.h"
#include "measure/ChartAxes.h"
#include "measure/ChartModel.h"
#include "measure/ChartPolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <span>

namespace {

// Tests the arithmetic between held points and drawn pixels, without a window or global state.
// Points go into a trace, built by TraceOf or Sine; their ranges become axes with round steps, and
// axes and a plot rectangle turn the trace into a line of pixels. The pixel tests bring their own
// scales, so a change in how axes are rounded does not disturb them. The last test covers how many
// points a chart holds.
struct AxisCase {
    double min, max;
    double low, high, step;
};

std::string DescribeAxis(const AxisCase& c) { return test_names::Number(c.min) + " to " + test_names::Number(c.max); }

class NiceAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(NiceAxis, HoldsTheDataWithRoundSteps) {
    const diag::Axis axis = diag::NiceAxis(GetParam().min, GetParam().max, 5);
    EXPECT_DOUBLE_EQ(axis.low, GetParam().low);
    EXPECT_DOUBLE_EQ(axis.high, GetParam().high);
    EXPECT_DOUBLE_EQ(axis.step, GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Ranges, NiceAxis,
                         ::testing::Values(AxisCase{0, 9.7, 0, 10, 2}, AxisCase{-0.25, 0.25, -0.3, 0.3, 0.1},
                                           AxisCase{1.98, 3.98, 1.5, 4, 0.5}, AxisCase{5, 5, 4.4, 5.6, 0.2},
                                           AxisCase{0, 0, -1, 1, 0.5}, AxisCase{-1e6, 3e6, -1e6, 3e6, 1e6},
                                           AxisCase{std::nan(""), 1, 0, 1, 0.2}),
                         test_names::NamedBy(DescribeAxis));

TEST(Ticks, RunFromLowToHigh) {
    EXPECT_EQ(diag::Ticks({0, 10, 2.5}), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    EXPECT_TRUE(diag::Ticks({0, 1, 0}).empty());
}

diag::ChartTrace TraceOf(std::initializer_list<diag::ChartPoint> points) {
    diag::ChartTrace trace;
    // Room for exactly these points, so that none is dropped while they are appended one by one.
    trace.SetMaxPoints(points.size());
    for (const diag::ChartPoint& point : points) {
        trace.Append(&point.time, &point.value, 1);
    }
    return trace;
}

diag::ChartTrace Sine(int count) {
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        values.push_back(static_cast<float>(std::sin(i / 50.0)));
    }
    return EvenTrace(values.size(), values);
}

TEST(ChartScales, FollowTheHeldPoints) {
    const diag::ChartScales scales = diag::ScalesOf(Sine(3000), 8, 6);
    EXPECT_LE(scales.time.low, 0);
    EXPECT_GE(scales.time.high, 2999 / 300.0);
    EXPECT_LE(scales.value.low, -1);
    EXPECT_GE(scales.value.high, 1);
    EXPECT_LT(scales.value.high - scales.value.low, 3);
    // Ten seconds in steps of 2 s; the sine's -1..1 in steps of 0.5.
    EXPECT_EQ(scales, (diag::ChartScales{{0, 10, 2}, {-1, 1, 0.5}}));
}

// A zoomed time axis is the view itself, its ticks the round steps inside it.
TEST(SpanAxis, IsTheSpanWithRoundTicksInside) {
    const diag::Axis axis = diag::SpanAxis({1.03, 1.97}, 5);
    EXPECT_EQ(axis.low, 1.03);
    EXPECT_EQ(axis.high, 1.97);
    EXPECT_DOUBLE_EQ(axis.step, 0.2);
    // Ticks are multiples of the step, not low plus steps: a fifth of 0.94 is 0.188, the step 0.2,
    // so they begin at 1.2 instead of 1.03, and 2.0 is already past the end.
    const std::vector<double> ticks = diag::Ticks(axis);
    ASSERT_EQ(ticks.size(), 4u);  // 1.2 to 1.8
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i], 1.2 + 0.2 * static_cast<double>(i), 1e-9);
    }
    EXPECT_EQ(diag::SpanAxis({3, 3}, 5), diag::NiceAxis(3, 3, 5));  // no span: widened as ever
}

struct LiveWindowCase {
    int rateHz;
    double window;  // seconds, as typed
};

std::string DescribeLiveWindow(const LiveWindowCase& c) {
    return test_names::Number(c.rateHz) + " Hz " + test_names::Number(c.window) + " s";
}

class LiveTimeSpan : public ::testing::TestWithParam<LiveWindowCase> {};

// The live window while it fills from 0 and moves on, poll by poll, as the chart holds
// window times rate points: always exactly the window's length; from 0 while it fills,
// then ending at the newest point or about a sample after it; its ticks move with it.
TEST_P(LiveTimeSpan, IsTheTimeWindowFromZeroThenUpToTheNewestPoint) {
    const LiveWindowCase& c = GetParam();
    const auto points = static_cast<int>(std::lround(c.window * c.rateHz));
    diag::ChartTrace trace;
    trace.SetMaxPoints(static_cast<std::size_t>(points));
    std::optional<double> length;
    std::set<double> firstTicks;
    for (int sample = 0; sample < 4 * points + 20 * c.rateHz; ++sample) {
        const auto time = static_cast<float>(sample / static_cast<double>(c.rateHz));
        const float value = 1;
        trace.Append(&time, &value, 1);
        if (sample % std::max(c.rateHz / 2, 1) != 0) {
            continue;  // a poll's batch
        }
        const auto span = diag::LiveTimeSpan(std::span(&trace, 1), c.window);
        ASSERT_TRUE(span);
        length = length.value_or(span->last - span->first);
        ASSERT_EQ(span->last - span->first, *length) << time;
        ASSERT_NEAR(*length, c.window, 1e-6);
        if (time + 1e-6 < c.window) {
            ASSERT_EQ(span->first, 0) << time;
        } else {
            ASSERT_GE(span->last, time) << time;
            // The window holds the nearest whole number of samples: up to half a sample more or less.
            ASSERT_LE(span->last - time, 1.5 / c.rateHz + 4 * std::numeric_limits<float>::epsilon() * time) << time;
        }
        ASSERT_LE(span->first, trace.front().time + 1e-6) << time;
        firstTicks.insert(diag::Ticks(diag::SpanAxis(*span, 8)).front());
    }
    EXPECT_GT(firstTicks.size(), 2u);  // the ticks moved on with the points
}

INSTANTIATE_TEST_SUITE_P(Windows, LiveTimeSpan,
                         ::testing::Values(LiveWindowCase{300, 600}, LiveWindowCase{50, 10}, LiveWindowCase{300, 2.5},
                                           LiveWindowCase{2, 20}, LiveWindowCase{50, 0.1}, LiveWindowCase{37, 10}),
                         test_names::NamedBy(DescribeLiveWindow));  // not a whole number of samples a second

// After values the library dropped, or a pause between two runs, the chart holds points
// older than the window: the window ends at the newest point and leaves them off.
TEST(LiveTimeSpan, EndsAtTheNewestPointAfterAGap) {
    const diag::ChartTrace trace = TraceOf({{0, 1}, {1, 2}, {30, 3}, {31.5f, 4}});
    const auto span = diag::LiveTimeSpan(std::span(&trace, 1), 10);
    ASSERT_TRUE(span);
    EXPECT_NEAR(span->last, 31.5, 1e-6);
    EXPECT_GE(span->last, 31.5);
    EXPECT_EQ(span->last - span->first, 10);
}

TEST(LiveTimeSpan, IsThePointsSpanWithoutAWindowAndNoneWithoutPoints) {
    const diag::ChartTrace trace = TraceOf({{2, 1}, {3.5f, 2}});
    for (const double none : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(diag::LiveTimeSpan(std::span(&trace, 1), none), (diag::TimeSpan{2, 3.5})) << none;
    }
    const diag::ChartTrace empty;
    EXPECT_FALSE(diag::LiveTimeSpan(std::span(&empty, 1), 10));
}

// Each unit its own value axis, the curves of one unit on the same.
TEST(ChartScales, GiveEachUnitItsOwnValueAxis) {
    const std::vector<std::string> units{" mV/V", " V", " mV/V", " N"};
    EXPECT_EQ(diag::AxisOfEachUnit(units), (std::vector<std::size_t>{0, 1, 0, 2}));
    std::vector<diag::ChartTrace> traces(4);
    const float times[] = {0, 1};
    const float values[4][2] = {{0, 1}, {-100, 100}, {2, 3}, {5, 6}};
    for (std::size_t i = 0; i < traces.size(); ++i) {
        traces[i].SetMaxPoints(10);
        traces[i].Append(times, values[i], 2);
    }
    const diag::ChartScales scales = diag::ScalesOf(traces, units, std::nullopt, 5, 5);
    EXPECT_EQ(scales.value, diag::NiceAxis(0, 3, 5));
    ASSERT_EQ(scales.moreValues.size(), 2u);
    EXPECT_EQ(scales.moreValues[0], diag::NiceAxis(-100, 100, 5));
    EXPECT_EQ(scales.moreValues[1], diag::NiceAxis(5, 6, 5));
    // The argument is a curve's index, not an axis number: curve 2 is on axis 0, and curve 3 on
    // axis 2, which is moreValues[1].
    EXPECT_EQ(scales.ValueAxisOf(2), scales.value);
    EXPECT_EQ(scales.ValueAxisOf(3), scales.moreValues[1]);
    // One unit: one axis, as for a single channel.
    const std::vector<std::string> volts{" V", " V"};
    // No point lies between 0.25 and 0.5, yet the value axis still covers -100 to 100: zooming the
    // time leaves the value range alone.
    const diag::ChartScales shared = diag::ScalesOf(traces, volts, diag::TimeSpan{0.25, 0.5}, 5, 5);
    EXPECT_TRUE(shared.moreValues.empty());
    EXPECT_EQ(shared.value, diag::NiceAxis(-100, 100, 5));
    EXPECT_EQ(shared.time.low, 0.25);
    EXPECT_EQ(shared.time.high, 0.5);
}

TEST(AxisPixel, MapsAPositionLinearlyFromTheAxisLow) {
    EXPECT_DOUBLE_EQ(diag::AxisPixel({0, 10, 2}, 2.5, 200), 50);
    // The last argument is the offset of the last pixel, not a count. 1 lies 3 of the axis's 4
    // units above -2, so it maps to 3 / 4 * 99 = 74.25, unrounded.
    EXPECT_DOUBLE_EQ(diag::AxisPixel({-2, 2, 1}, 1, 99), 74.25);
    EXPECT_DOUBLE_EQ(diag::AxisPixel({-2, 2, 1}, -2, 99), 0);
    EXPECT_DOUBLE_EQ(diag::AxisPixel({-2, 2, 1}, 4, 99), 148.5);  // beyond the axis: the caller clamps
    EXPECT_DOUBLE_EQ(diag::AxisPixel({1, 1, 0}, 1, 99), 0);       // an empty axis
}

TEST(ChartPolyline, FewPointsAreDrawnOneByOne) {
    const diag::ChartTrace points = TraceOf({{0, 0}, {1, 1}, {2, 0}});
    const diag::ChartScales scales{{0, 2, 1}, {0, 1, 1}};
    EXPECT_EQ(diag::ChartPolyline(points, scales, {10, 20, 101, 51}),
              (diag::CurvePieces{{{10, 70}, {60, 20}, {110, 70}}}));
}

// A curve that goes on beyond the axis reaches its ends where it crosses them, at the
// value between the points on either side; off the axis it draws nothing.
TEST(ChartPolyline, ReachesTheAxisEndsWhereItCrossesThem) {
    const diag::ChartTrace points = TraceOf({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    const diag::ChartScales scales{{1.5, 3.75, 1}, {0, 1, 1}};
    const diag::CurvePieces pieces = diag::ChartPolyline(points, scales, {10, 20, 91, 101});
    // 40 columns a second from column 10; rows 120 (value 0) up to 20 (value 1).
    EXPECT_EQ(pieces, (diag::CurvePieces{{{10, 70}, {30, 120}, {70, 20}, {100, 95}}}));
}

TEST(ChartPolyline, ManyPointsShrinkToAFewPerColumnAndKeepTheExtremes) {
    const diag::ChartTrace points = Sine(3000);
    const diag::ChartScales scales{{0, 10, 2}, {-2, 2, 1}};
    const diag::PlotArea area{0, 0, 200, 100};
    const diag::CurvePieces pieces = diag::ChartPolyline(points, scales, area);
    ASSERT_EQ(pieces.size(), 1u);
    const std::vector<diag::PixelPoint>& line = pieces.front();
    EXPECT_LE(line.size(), 4u * 200u);
    const auto [lowest, highest] = std::minmax_element(
        line.begin(), line.end(), [](const diag::PixelPoint& a, const diag::PixelPoint& b) { return a.y < b.y; });
    // Rows 0..99 for -2..2 upwards: the sine's 1 on row 99 - 74.25, its -1 on row 99 - 24.75.
    EXPECT_EQ(lowest->y, 25);
    EXPECT_EQ(highest->y, 74);
    // 2999 / 300 s of the 10 s axis: from column 0 to 199 * 2999 / 3000, rounded.
    EXPECT_EQ(line.front().x, 0);
    EXPECT_EQ(line.back().x, 199);
    EXPECT_TRUE(std::is_sorted(line.begin(), line.end(),
                               [](const diag::PixelPoint& a, const diag::PixelPoint& b) { return a.x < b.x; }));
}

// Where the data has a break (values dropped, a pause between runs), the curve has one.
TEST(ChartPolyline, BreaksAtPointsWithoutAValue) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    const diag::ChartTrace points = TraceOf(
        {{0, 0}, {1, 1}, {2, none}, {3, std::numeric_limits<float>::infinity()}, {4, 1}, {5, 0}, {6, none}, {7, 1}});
    const diag::ChartScales scales{{0, 7, 1}, {0, 1, 1}};
    EXPECT_EQ(diag::ChartPolyline(points, scales, {0, 0, 8, 2}),
              (diag::CurvePieces{{{0, 1}, {1, 0}}, {{4, 0}, {5, 1}}, {{7, 0}}}));
    // Two columns: the break at 6, inside the second, does not show; the column's points go on.
    EXPECT_EQ(diag::ChartPolyline(points, scales, {0, 0, 2, 2}).size(), 2u);
    EXPECT_TRUE(diag::ChartPolyline(points, scales, {0, 0, 0, 10}).empty());
    // Off the axis, a point without a value before its first point: the curve does not reach the end.
    const diag::ChartScales late{{3.5, 7, 1}, {0, 1, 1}};
    EXPECT_EQ(diag::ChartPolyline(points, late, {0, 0, 8, 2}).front().front().x, 1);
}

TEST(ChartModel, KeepsTheNewestPointsUpToItsMaximum) {
    diag::ChartModel chart;
    // The limit may be a fraction and is rounded: 2.6 leaves room for 3 points, so of the five
    // values the first two go and 12 is the oldest.
    chart.SetMaxPoints(2.6);
    const float times[] = {0, 1, 2, 3, 4};
    const float values[] = {10, 11, 12, 13, 14};
    chart.Append(times, values, 2);
    chart.Append(times + 2, values + 2, 3);
    ASSERT_EQ(chart.Points().size(), 3u);
    EXPECT_FLOAT_EQ(chart.Points().front().value, 12);
    // Lowering the limit drops the oldest points at once, without waiting for the next Append.
    chart.SetMaxPoints(1);
    EXPECT_FLOAT_EQ(chart.Points().front().value, 14);
    chart.SetMaxPoints(0);
    EXPECT_TRUE(chart.Points().empty());
}

}  // namespace
