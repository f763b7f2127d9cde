// The splitters between the three panes of tarvexdiag.exe under Wine, dragged
// with real mouse input, and the panes' places after the frame changes size.
#include "DiagDriver.h"
#include "RealMouse.h"
#include "ui/PaneLayout.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <thread>

namespace {

using e2e::DiagDriver;
using namespace std::chrono_literals;

constexpr int kSystemPane = IDC_DOCK_PANE_BASE + 1;
constexpr int kValuesPane = IDC_DOCK_PANE_BASE + 2;
constexpr int kChartPane = IDC_DOCK_PANE_BASE + 3;
constexpr int kSplitter = 5;      // the gap between two panes
constexpr int kMinimumPane = 60;  // no pane gets smaller

struct PaneSizes {
    int systemWidth;
    int valuesWidth;
    int chartHeight;
    bool operator==(const PaneSizes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PaneSizes& sizes) {
    return out << "{system " << sizes.systemWidth << ", values " << sizes.valuesWidth << ", chart " << sizes.chartHeight
               << "}";
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }
POINT Middle(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

RECT ScreenRectOf(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return bounds;
}

class PaneSplitters : public ::testing::Test {
protected:
    void SetUp() override {
        program_.WaitForWindow();
        e2e::BringToFront(program_.MainWindow());
    }

    void TearDown() override { EXPECT_EQ(program_.Close(), 0u); }

    RECT Pane(int id) const { return ScreenRectOf(program_.Control(id)); }

    PaneSizes Sizes() const { return {Width(Pane(kSystemPane)), Width(Pane(kValuesPane)), Height(Pane(kChartPane))}; }

    RECT FreeRectangle() const { return program_.FreeScreenRectangle(); }

    enum class Splitter { SystemRight, ChartTop };

    // The values pane takes the width the system pane leaves.
    PaneSizes Expected(int systemWidth, int chartHeight) const {
        return {systemWidth, Width(FreeRectangle()) - systemWidth - kSplitter, chartHeight};
    }

    // The chart's share at the start: half the free height, at least the table's 120.
    // Half the free height, more where half would not hold a readable chart (PaneLayout.h).
    int ChartAtStart() const {
        const int free = Height(FreeRectangle());
        return std::max({120, free / 2, std::min(diag::kReadableChartHeight, free * 3 / 5)});
    }

    // The middle of the splitter's gap, from the panes' places now.
    POINT Grip(Splitter splitter) const {
        if (splitter == Splitter::ChartTop) {
            const RECT chart = Pane(kChartPane);
            return {Middle(chart).x, chart.top - kSplitter / 2 - 1};
        }
        const RECT left = Pane(kSystemPane);
        return {left.right + kSplitter / 2, Middle(left).y};
    }

    // Whether the condition comes true within the time-out.
    bool Eventually(const std::function<bool()>& condition) {
        try {
            program_.WaitUntil(condition, 5s, "a condition");
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    // A drag as the user makes it, with a wait for the program at each part: it takes the
    // mouse at the press and shows what arrived expects before the release. The caller's
    // checks tell what went wrong; the button is let go in any case.
    void Drag(POINT from, POINT to, const std::function<bool()>& arrived) {
        e2e::PressLeft(from);
        const bool taken = Eventually([&] { return MouseCaptured(); });
        EXPECT_TRUE(taken) << "the program did not take the mouse at " << from.x << "," << from.y;
        if (taken) {
            e2e::MoveInSteps(from, to);
            Eventually(arrived);
        }
        e2e::ReleaseLeft(taken ? to : from);
        EXPECT_TRUE(Eventually([&] { return !MouseCaptured(); })) << "the program kept the mouse";
    }

    // A splitter dragged by a distance, and the sizes it gives.
    struct DragStep {
        const char* what;
        Splitter splitter;
        POINT by;
        PaneSizes expected;
    };

    // Drags a splitter; the sizes of the panes afterwards.
    PaneSizes DragSplitter(Splitter splitter, POINT to, const PaneSizes& expected) {
        Drag(Grip(splitter), to, [&] { return Sizes() == expected; });
        return Sizes();
    }

    PaneSizes DragSplitterBy(Splitter splitter, POINT by, const PaneSizes& expected) {
        const POINT from = Grip(splitter);
        return DragSplitter(splitter, {from.x + by.x, from.y + by.y}, expected);
    }

    // The frame's lower right corner, dragged as the user sizes the window; its new size.
    SIZE DragFrameCorner(POINT by) {
        const RECT before = ScreenRectOf(program_.MainWindow());
        const SIZE expected{Width(before) + by.x, Height(before) + by.y};
        const auto size = [this] {
            const RECT now = ScreenRectOf(program_.MainWindow());
            return SIZE{Width(now), Height(now)};
        };
        const POINT corner{before.right - 2, before.bottom - 2};
        Drag(corner, {corner.x + by.x, corner.y + by.y},
             [&] { return size().cx == expected.cx && size().cy == expected.cy; });
        return size();
    }

    // The panes fill the free rectangle as the layout places them, whatever their sizes.
    void ExpectPanesPlaced() const {
        const RECT free = FreeRectangle();
        const RECT system = Pane(kSystemPane);
        const RECT values = Pane(kValuesPane);
        const RECT chart = Pane(kChartPane);
        EXPECT_EQ(chart.left, free.left);
        EXPECT_EQ(chart.right, free.right);
        EXPECT_EQ(chart.bottom, free.bottom);
        EXPECT_EQ(system.left, free.left);
        EXPECT_EQ(system.top, free.top);
        EXPECT_EQ(system.bottom, chart.top - kSplitter);
        EXPECT_EQ(values.left, system.right + kSplitter);
        EXPECT_EQ(values.top, free.top);
        EXPECT_EQ(values.bottom, system.bottom);
        EXPECT_EQ(values.right, free.right);
        for (const RECT& pane : {system, values}) {
            EXPECT_GE(Width(pane), kMinimumPane);
        }
        EXPECT_GE(Height(chart), kMinimumPane);
        EXPECT_GE(Height(system), kMinimumPane);
    }

    // The main window's client area once two pictures a moment apart agree.
    e2e::ScreenPixels SettledPicture() {
        RECT client{};
        GetClientRect(program_.MainWindow(), &client);
        MapWindowPoints(program_.MainWindow(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        e2e::ScreenPixels shown = e2e::CaptureScreen(client);
        Eventually([&] {
            std::this_thread::sleep_for(200ms);
            e2e::ScreenPixels again = e2e::CaptureScreen(client);
            const bool settled = again.pixels == shown.pixels;
            shown = std::move(again);
            return settled;
        });
        return shown;
    }

    bool MouseCaptured() const {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof(thread);
        GetGUIThreadInfo(GetWindowThreadProcessId(program_.MainWindow(), nullptr), &thread);
        return thread.hwndCapture != nullptr;
    }

    e2e::ProgramFolder folder_ = e2e::MakeProgramFolder(L"splitters", true, true);
    DiagDriver program_{folder_, L""};
};

TEST_F(PaneSplitters, DraggingASplitterResizesItsPane) {
    const int chart = ChartAtStart();
    ASSERT_EQ(Sizes(), Expected(300, chart));
    ExpectPanesPlaced();
    const DragStep cases[] = {
        {"system wider", Splitter::SystemRight, {100, 0}, Expected(400, chart)},
        {"chart higher", Splitter::ChartTop, {0, -80}, Expected(400, chart + 80)},
        {"system narrower, along with a sideways wobble", Splitter::SystemRight, {-150, 40}, Expected(250, chart + 80)},
        {"chart lower", Splitter::ChartTop, {30, 50}, Expected(250, chart + 30)},
    };
    for (const DragStep& step : cases) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(DragSplitterBy(step.splitter, step.by, step.expected), step.expected);
        ExpectPanesPlaced();
    }
}

TEST_F(PaneSplitters, PanesKeepTheirMinimumSize) {
    const RECT free = FreeRectangle();
    const RECT window = ScreenRectOf(program_.MainWindow());
    const int chartRoom = Height(free) - kSplitter - kMinimumPane;
    const int chart = ChartAtStart();
    struct Case {
        const char* what;
        Splitter splitter;
        POINT to;  // far past the frame's edges: the mouse stays with the splitter
        PaneSizes expected;
    };
    const Case cases[] = {
        {"system to the left edge",
         Splitter::SystemRight,
         {window.left - 40, Middle(window).y},
         Expected(kMinimumPane, chart)},
        {"chart to the bottom",
         Splitter::ChartTop,
         {Middle(window).x, window.bottom + 40},
         Expected(kMinimumPane, kMinimumPane)},
        {"chart to the top",
         Splitter::ChartTop,
         {Middle(window).x, window.top - 40},
         Expected(kMinimumPane, chartRoom)},
        {"system to the right edge",
         Splitter::SystemRight,
         {window.right + 40, Middle(window).y},
         Expected(Width(free) - kSplitter - kMinimumPane, chartRoom)},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(DragSplitter(step.splitter, step.to, step.expected), step.expected);
        ExpectPanesPlaced();
    }
}

TEST_F(PaneSplitters, FrameResizeKeepsTheLayoutRules) {
    const int chart = ChartAtStart() + 30;
    ASSERT_EQ(DragSplitterBy(Splitter::SystemRight, {200, 0}, Expected(500, ChartAtStart())),
              Expected(500, ChartAtStart()));
    ASSERT_EQ(DragSplitterBy(Splitter::ChartTop, {0, -30}, Expected(500, chart)), Expected(500, chart));

    const RECT before = ScreenRectOf(program_.MainWindow());
    const SIZE smaller = DragFrameCorner({-300, -150});
    ASSERT_EQ(smaller.cx, Width(before) - 300);
    ASSERT_EQ(smaller.cy, Height(before) - 150);
    // The system pane and the chart keep their sizes; the values pane gives way.
    EXPECT_EQ(Sizes(), Expected(500, chart));
    ExpectPanesPlaced();

    // Back to the first size: the panes have the sizes the user gave them again.
    const SIZE larger = DragFrameCorner({300, 150});
    ASSERT_EQ(larger.cx, Width(before));
    EXPECT_EQ(Sizes(), Expected(500, chart));
    ExpectPanesPlaced();
}

// A drag moves windows over what others showed: every part the move uncovers is painted
// anew, so the frame shows what a repaint of the whole frame shows.
TEST_F(PaneSplitters, WhatADragUncoversIsPaintedAnew) {
    const int chart = ChartAtStart();
    const DragStep cases[] = {
        {"chart higher", Splitter::ChartTop, {0, -80}, Expected(300, chart + 80)},
        {"chart lower", Splitter::ChartTop, {0, 120}, Expected(300, chart - 40)},
        {"system wider", Splitter::SystemRight, {100, 0}, Expected(400, chart - 40)},
        {"system narrower", Splitter::SystemRight, {-150, 0}, Expected(250, chart - 40)},
    };
    for (const DragStep& step : cases) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(DragSplitterBy(step.splitter, step.by, step.expected), step.expected);
        const e2e::ScreenPixels shown = SettledPicture();
        RedrawWindow(program_.MainWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        const e2e::ScreenPixels repainted = SettledPicture();
        ASSERT_EQ(shown.pixels.size(), repainted.pixels.size());
        int differing = 0;
        POINT first{-1, -1};
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                if (shown.At(x, y) != repainted.At(x, y) && differing++ == 0) {
                    first = {x, y};
                }
            }
        }
        EXPECT_EQ(differing, 0) << "pixels unlike the repainted frame, the first at " << first.x << "," << first.y
                                << " of the client area";
    }
}

// Until the user drags the chart's splitter, the chart keeps its share of the height.
TEST_F(PaneSplitters, TheChartKeepsItsShareUntilTheUserSizesIt) {
    const SIZE smaller = DragFrameCorner({-200, -200});
    ASSERT_GT(smaller.cy, 0);
    EXPECT_EQ(Sizes(), Expected(300, ChartAtStart()));
    ExpectPanesPlaced();
}

}  // namespace
