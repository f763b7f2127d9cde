// The chart's range marks: marked points in a row make a span, the spans go with the
// points that roll out of the chart, and a paused picture keeps its own.
#include "measure/ChartModel.h"
#include "measure/ChartRangeMarks.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using diag::RangeMarkSpan;
using diag::RangeState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr RangeState kIn = RangeState::InRange;
constexpr RangeState kOver = RangeState::OverRange;
constexpr RangeState kUnder = RangeState::UnderRange;
constexpr RangeState kBreak = RangeState::SensorBreak;

// Times 2 and 3 are neighbours, but the state changes from kOver to kUnder between them, so they
// belong to two spans. The second append opens with kBreak, the state the first one ended on, so
// that span grows from 5 to 6 across the calls.
TEST(ChartRangeMarks, MarkedPointsInARowMakeOneSpanAcrossAppends) {
    diag::ChartRangeMarks marks;
    const std::vector<float> times{0, 1, 2, 3, 4, 5};
    const std::vector<RangeState> states{kIn, kOver, kOver, kUnder, kIn, kBreak};
    marks.Append(0, times.data(), states.data(), 6);
    const std::vector<float> more{6, 7};
    const std::vector<RangeState> moreStates{kBreak, kIn};
    marks.Append(0, more.data(), moreStates.data(), 2);
    EXPECT_THAT(marks.Of(0),
                ElementsAre(RangeMarkSpan{1, 2, kOver}, RangeMarkSpan{3, 3, kUnder}, RangeMarkSpan{5, 6, kBreak}));
    // A curve that was never appended to reads as having no spans.
    EXPECT_THAT(marks.Of(1), IsEmpty());
}

TEST(ChartRangeMarks, PointsWithoutStatesEndASpan) {
    diag::ChartRangeMarks marks;
    const std::vector<float> times{0, 1, 2};
    const std::vector<RangeState> over{kOver, kOver, kOver};
    marks.Append(1, times.data(), over.data(), 2);
    // Null states close the open span, so the kOver appended next starts a new span at 2 instead
    // of stretching 0..1.
    marks.Append(1, &times[2], nullptr, 1);  // a break in the curve, say
    marks.Append(1, &times[2], over.data(), 1);
    EXPECT_THAT(marks.Of(1), ElementsAre(RangeMarkSpan{0, 1, kOver}, RangeMarkSpan{2, 2, kOver}));
    // Curve 0 holds no marks here; removing it moves curve 1's spans down to index 0.
    marks.RemoveCurve(0);
    EXPECT_THAT(marks.Of(0), ElementsAre(RangeMarkSpan{0, 1, kOver}, RangeMarkSpan{2, 2, kOver}));
}

TEST(ChartRangeMarks, GoWithThePointsTheChartDrops) {
    diag::ChartModel chart;
    // The first batch fills the three places, so the two points appended later push out times 0
    // and 1.
    chart.SetMaxPoints(3);
    const std::vector<float> times{0, 1, 2, 3, 4};
    const std::vector<float> values{1, 2.5f, 1, 2.5f, 1};
    const std::vector<RangeState> states{kIn, kOver, kIn, kOver, kIn};
    chart.Append(times.data(), values.data(), 3);
    chart.AppendRangeMarks(0, times.data(), states.data(), 3);
    EXPECT_THAT(chart.ShownRangeMarks().Of(0), ElementsAre(RangeMarkSpan{1, 1, kOver}));
    // The pause must come before the append that drops time 1, or the picture would have no span
    // to keep.
    chart.Pause();
    chart.Append(&times[3], &values[3], 2);  // points 2 to 4 are kept
    chart.AppendRangeMarks(0, &times[3], &states[3], 2);
    EXPECT_THAT(chart.ShownRangeMarks().Of(0), ElementsAre(RangeMarkSpan{1, 1, kOver}));  // the paused picture's
    chart.Resume();
    // The span at 1 went with its point, while the one at 3 was taken in during the pause.
    EXPECT_THAT(chart.ShownRangeMarks().Of(0), ElementsAre(RangeMarkSpan{3, 3, kOver}));
    // With no points allowed, the remaining span goes too.
    chart.SetMaxPoints(0);
    EXPECT_THAT(chart.ShownRangeMarks().Of(0), IsEmpty());
}

}  // namespace
