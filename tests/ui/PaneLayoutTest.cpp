/*
 * Checks the arithmetic that places three panes in a frame and that sizes and moves the frame
 * itself, at several DPI values. The functions under test get sizes, DPI and metrics as arguments,
 * so no window is needed. ExpectFilled compares the edges of the placed panes with the free
 * rectangle and the splitter width, which catches gaps and overlaps alike, and the tests add the
 * sizes they expect. Right and bottom edges are exclusive, so a size is a plain difference. The
 * tables of cases run under SCOPED_TRACE, so that a failure names its case.
 */
#include "base/DpiScale.h"
#include "ui/PaneLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace diag {
// Has to stand in the namespace of Rect: gtest finds it through the argument's type, both for
// failed comparisons and for the PrintToString trace. Without it gtest would print the raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "{" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << "}";
}
// EXPECT_EQ on two whole rectangles needs this, and finds it through the namespace of Rect as
// well.
bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace diag

namespace {

using diag::Rect;

int Width(const Rect& rect) { return rect.right - rect.left; }
int Height(const Rect& rect) { return rect.bottom - rect.top; }

// Every pixel of the free rectangle is a pane's or a splitter's.
void ExpectFilled(const Rect& free, const diag::PanePlaces& places, const diag::PaneMetrics& metrics) {
    // Worked at 96 DPI: in the free rectangle {0,40,1000,640} with wanted sizes 400 and 200, the
    // chart is {0,440,1000,640}, the system pane {0,40,400,435} and the values pane
    // {405,40,1000,435}.
    EXPECT_EQ(places.chart.left, free.left);
    EXPECT_EQ(places.chart.right, free.right);
    EXPECT_EQ(places.chart.bottom, free.bottom);
    EXPECT_EQ(places.system.left, free.left);
    EXPECT_EQ(places.system.top, free.top);
    // The splitter is exactly the gap between two panes: a smaller gap would be an overlap, a
    // larger one a strip that belongs to nobody.
    EXPECT_EQ(places.system.bottom + metrics.splitter, places.chart.top);
    EXPECT_EQ(places.values.left, places.system.right + metrics.splitter);
    EXPECT_EQ(places.values.right, free.right);
    EXPECT_EQ(places.values.top, free.top);
    EXPECT_EQ(places.values.bottom, places.system.bottom);
}

TEST(PaneLayout, TheTableSizesGrowToFillTheFrameAtEveryDpi) {
    struct Case {
        unsigned dpi;
        int splitter, minimum, systemWidth, tableChartHeight;
    };
    // The sizes are those at 96 DPI scaled and rounded to the nearest pixel: the splitter of 5 is
    // 6.25 at 120 DPI, so 6, and 7.5 at 144 DPI, so 8.
    for (const Case& dpi : {Case{96, 5, 60, 300, 120}, Case{120, 6, 75, 375, 150}, Case{144, 8, 90, 450, 180},
                            Case{192, 10, 120, 600, 240}}) {
        SCOPED_TRACE(dpi.dpi);
        const diag::PaneMetrics metrics = diag::PaneMetricsForDpi(dpi.dpi);
        EXPECT_EQ(metrics.splitter, dpi.splitter);
        EXPECT_EQ(metrics.minimum, dpi.minimum);
        for (const Rect& free : {Rect{0, 40, 1100, 700}, Rect{0, 30, 2000, 1400}, Rect{0, 50, 900, 450}}) {
            SCOPED_TRACE(::testing::PrintToString(free));
            const auto places = diag::LayOutPanes(free, diag::PaneSizesAtCreation(dpi.dpi), {}, metrics, dpi.dpi);
            ExpectFilled(free, places, metrics);
            EXPECT_EQ(Width(places.system), dpi.systemWidth);
            // The readable height counts only up to three fifths of the free height, which leaves
            // the upper panes their two fifths.
            const int readable =
                std::min(diag::ScaledForDpi(diag::kReadableChartHeight, dpi.dpi), Height(free) * 3 / 5);
            // The largest of the three wins. At 192 DPI the lowest rectangle is 400 high: half is
            // 200, the readable height is at most 240 and the table gives 240, so the chart gets
            // 240.
            EXPECT_EQ(Height(places.chart), std::max({dpi.tableChartHeight, Height(free) / 2, readable}));
        }
    }
}

// Half the free height, unless the chart would not be readable in it: then more, but the
// panes above keep two fifths.
TEST(PaneLayout, TheChartOpensReadableWhereTheFrameIsSmallForTheDpi) {
    struct Case {
        const char* what;
        int freeHeight;
        unsigned dpi;
        int chartHeight;
    };
    // In the 582 case half is 291 and three fifths are 349, so the readable 345 fits between them.
    // At 720 and 192 DPI the readable height is above three fifths, which cap it at 432. At 150
    // three fifths are only 90, and the table's 120 wins.
    const Case cases[] = {
        {"the bench's frame at 96 DPI: half", 620, 96, 310},
        {"a tall frame at 192 DPI: half", 1300, 192, 650},
        {"the bench's screen at 144 DPI: readable", 582, 144, 345},
        {"the bench's screen at 192 DPI: three fifths", 720, 192, 432},
        {"a low frame at 96 DPI: three fifths", 300, 96, 180},
        {"a very low frame: the table's height", 150, 96, 120},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(diag::ChartShareOfHeight(step.freeHeight, step.dpi), step.chartHeight);
    }
}

TEST(PaneLayout, TheUsersSizesHoldWithinTheMinimums) {
    const Rect free{0, 40, 1000, 640};
    const diag::PaneMetrics metrics = diag::PaneMetricsForDpi(96);
    struct Case {
        const char* what;
        diag::WantedPaneSizes wanted;
        int systemWidth, chartHeight;
    };
    // The free rectangle is 1000 by 600, the splitter 5 and the minimum 60. The upper limits are
    // what remains once the splitter and the other pane's minimum are taken off: 935 for the
    // system width, 535 for the chart height.
    const Case cases[] = {
        {"as given", {400, 200}, 400, 200},
        {"system too narrow, chart too low", {10, 10}, 60, 60},
        {"system too wide: the values pane keeps its minimum", {5000, 200}, 1000 - 5 - 60, 200},
        {"chart too high: the upper panes keep their minimum", {300, 5000}, 300, 600 - 5 - 60},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        const auto places = diag::LayOutPanes(free, step.wanted, {}, metrics, 96);
        ExpectFilled(free, places, metrics);
        // The sizes reported back are the limited ones, not the wanted ones, and must agree with
        // the rectangles.
        EXPECT_EQ(places.systemWidth, step.systemWidth);
        EXPECT_EQ(Width(places.system), step.systemWidth);
        EXPECT_EQ(places.chartHeight, step.chartHeight);
        EXPECT_EQ(Height(places.chart), step.chartHeight);
    }
}

TEST(PaneLayout, AMissingPaneLeavesItsRoomToTheOthers) {
    const Rect free{0, 40, 1000, 640};
    const diag::PaneMetrics metrics = diag::PaneMetricsForDpi(96);
    // The flags stand for system, values and chart, in this order. Without a chart neither its
    // wanted 200 nor a splitter is taken off, so the system pane reaches the bottom.
    const auto noChart = diag::LayOutPanes(free, {300, 200}, {true, true, false}, metrics, 96);
    EXPECT_EQ(noChart.system.bottom, free.bottom);
    EXPECT_EQ(noChart.values.right, free.right);
    const auto systemOnly = diag::LayOutPanes(free, {300, 200}, {true, false, false}, metrics, 96);
    // A pane on its own gets the whole free rectangle, and its wanted width of 300 does not count.
    EXPECT_EQ(systemOnly.system, (Rect{0, 40, 1000, 640}));
}

TEST(PaneLayout, AFrameTooSmallForTheMinimumsGivesNoNegativeSizes) {
    const diag::PaneMetrics metrics = diag::PaneMetricsForDpi(96);
    // This rectangle is 50 wide and 20 high, less than a single minimum of 60. Taking off splitter
    // and minimum would give 50 - 5 - 60 = -15.
    const auto places = diag::LayOutPanes({0, 40, 50, 60}, diag::PaneSizesAtCreation(96), {}, metrics, 96);
    for (const Rect& pane : {places.system, places.values, places.chart}) {
        EXPECT_GE(Width(pane), 0);
        EXPECT_GE(Height(pane), 0);
    }
}

TEST(PaneLayout, TheUsersSizesFollowTheDpi) {
    const auto dragged = diag::RescaledPaneSizes({400, 200}, 96, 144);
    EXPECT_EQ(dragged.systemWidth, 600);
    EXPECT_EQ(dragged.chartHeight, 300);
    // 375 at 120 DPI becomes 375 * 192 / 120 = 600. A chart height that was not set stays unset,
    // and is not turned into a number by the scaling.
    const auto notDragged = diag::RescaledPaneSizes({375, std::nullopt}, 120, 192);
    EXPECT_EQ(notDragged.systemWidth, 600);
    EXPECT_FALSE(notDragged.chartHeight);
}

// Opening: four fifths of the work area, within the smallest frame and the work area.
// Smallest: the smallest frame for the DPI, never more than the work area.
TEST(FrameSize, OpeningAndSmallestForTheWorkArea) {
    struct Case {
        const char* what;
        diag::Size workArea;
        unsigned dpi;
        diag::Size opening;
        diag::Size smallest;
    };
    // The limits apply in order: first up to the smallest frame, then down to the work area, which
    // has the last word. For 1366 by 728 at 192 DPI, four fifths are about 1092 by 582; the
    // smallest frame raises that to 1280 by 960, and the work area cuts the height to 728.
    const Case cases[] = {
        {"a common screen", {1920, 1040}, 96, {1536, 832}, {640, 480}},
        {"the bench's desktop", {1280, 900}, 96, {1024, 720}, {640, 480}},
        {"at 150 %", {1280, 900}, 144, {1024, 720}, {960, 720}},
        {"a small screen: the smallest frame", {700, 500}, 96, {640, 480}, {640, 480}},
        {"the smallest frame at 192 DPI is larger than the screen", {1280, 900}, 192, {1280, 900}, {1280, 900}},
        {"a laptop at 200 %", {1366, 728}, 192, {1280, 728}, {1280, 728}},
        {"a screen smaller than the smallest frame", {600, 400}, 96, {600, 400}, {600, 400}},
        {"no work area", {0, 0}, 96, {0, 0}, {0, 0}},
    };
    for (const Case& screen : cases) {
        SCOPED_TRACE(screen.what);
        const diag::Size opening = diag::OpeningFrameSize(screen.workArea, screen.dpi);
        EXPECT_EQ(opening.width, screen.opening.width);
        EXPECT_EQ(opening.height, screen.opening.height);
        const diag::Size smallest = diag::MinimumFrameSize(screen.workArea, screen.dpi);
        EXPECT_EQ(smallest.width, screen.smallest.width);
        EXPECT_EQ(smallest.height, screen.smallest.height);
    }
}

TEST(MovedIntoWorkArea, AsLittleAsItTakesItsSizeKept) {
    struct Case {
        const char* what;
        diag::Rect frame;
        diag::Rect expected;
    };
    const diag::Rect work{0, 0, 1280, 900};
    // The second frame is 1280 by 900 and moves by 128 and 90 to fit exactly. The last one is 1410
    // by 1010 and cannot fit, so the left and top edges win and the right and bottom edges stay
    // outside.
    const Case cases[] = {
        {"inside stays", {128, 90, 1152, 810}, {128, 90, 1152, 810}},
        {"past the right and bottom edges", {128, 90, 1408, 990}, {0, 0, 1280, 900}},
        {"past the left edge", {-50, 10, 590, 490}, {0, 10, 640, 490}},
        {"larger than the work area: its left and top edges in", {-10, -10, 1400, 1000}, {0, 0, 1410, 1010}},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        const diag::Rect moved = diag::MovedIntoWorkArea(step.frame, work);
        EXPECT_EQ(moved.left, step.expected.left);
        EXPECT_EQ(moved.top, step.expected.top);
        EXPECT_EQ(moved.right, step.expected.right);
        EXPECT_EQ(moved.bottom, step.expected.bottom);
    }
}

}  // namespace
