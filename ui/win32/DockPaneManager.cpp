/*
 * Keeps two sets of pane sizes: wanted_, which the user's dragging changes, and shown_, which
 * LayOutPanes works out from it for the free rectangle. Layout moves the panes to shown_, and
 * SplitterAt finds the splitters in the gaps between those places. A drag runs from BeginDrag
 * through Drag to EndDrag, with dragging_ telling whether one is on. Outside a drag, wanted_
 * changes only with the DPI.
 */
#include "ui/win32/DockPaneManager.h"

#include "base/RuntimeFailure.h"
#include "base/win32/AnsiText.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/DockPane.h"

namespace diag {

namespace {

void Place(HWND pane, const Rect& place) {
    MoveWindow(pane, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

}  // namespace

void DockPaneManager::CreatePane(HWND parent, const DockPaneRow& row, HWND hosted) {
    // The range is checked first because the id, less 1, is the index into panes_.
    if (row.id < 1 || row.id > 3 ||
        panes_[row.id - 1].Create(parent, IDC_DOCK_PANE_BASE + row.id, WideFromAnsi(row.title).c_str(), hosted) ==
            nullptr) {
        throw ObjectNotSet();
    }
    // A new pane starts at the design's DPI and has to catch up with the current one.
    panes_[row.id - 1].SetDpi(dpi_);
}

HWND DockPaneManager::Pane(std::int32_t id) const { return id >= 1 && id <= 3 ? panes_[id - 1].Handle() : nullptr; }

void DockPaneManager::SetDpi(unsigned dpi) {
    // Needs the old DPI as well as the new one, so it comes before dpi_ is overwritten.
    wanted_ = RescaledPaneSizes(wanted_, dpi_, dpi);
    dpi_ = dpi;
    for (DockPane& pane : panes_) {
        pane.SetDpi(dpi);
    }
}

void DockPaneManager::Layout(const RECT& freeRectangle) {
    // Kept so that Drag can lay out again without asking the caller for the rectangle.
    free_ = freeRectangle;
    // The sizes the user gave stay as they are; a smaller frame only squeezes what is shown.
    const PanesPresent present{Pane(DOCK_PANE_SYSTEM) != nullptr, Pane(DOCK_PANE_VALUES) != nullptr,
                               Pane(DOCK_PANE_CHART) != nullptr};
    shown_ = LayOutPanes({free_.left, free_.top, free_.right, free_.bottom}, wanted_, present, PaneMetricsForDpi(dpi_),
                         dpi_);
    for (const auto& [id, place] :
         {std::pair{DOCK_PANE_CHART, shown_.chart}, std::pair{DOCK_PANE_SYSTEM, shown_.system},
          std::pair{DOCK_PANE_VALUES, shown_.values}}) {
        if (HWND pane = Pane(id)) {
            Place(pane, place);
        }
    }
}

DockPaneManager::Splitter DockPaneManager::SplitterAt(POINT point) const {
    const int splitter = PaneMetricsForDpi(dpi_).splitter;
    // Without a chart this lies one splitter below the free rectangle, so the splitter beside the
    // system pane reaches down to its bottom edge.
    const int chartTop = Pane(DOCK_PANE_CHART) ? shown_.chart.top : free_.bottom + splitter;
    // The splitter is the gap just above the chart: with a chart top of 400 and a splitter of 4, y
    // from 396 to 399 hits it.
    if (point.y >= chartTop - splitter && point.y < chartTop && point.y >= free_.top) {
        return Splitter::ChartTop;
    }
    if (point.y < free_.top || point.y >= chartTop - splitter) {
        return Splitter::None;
    }
    const int systemRight = shown_.system.right;
    // Needs both panes, as the gap lies between them: with a right edge of 200 and a splitter of
    // 4, x from 200 to 203 hits it.
    if (Pane(DOCK_PANE_SYSTEM) && Pane(DOCK_PANE_VALUES) && point.x >= systemRight &&
        point.x < systemRight + splitter) {
        return Splitter::SystemRight;
    }
    return Splitter::None;
}

bool DockPaneManager::CursorAt(POINT point) const {
    const Splitter splitter = SplitterAt(point);
    if (splitter == Splitter::None) {
        return false;
    }
    SetCursor(LoadCursorW(nullptr, splitter == Splitter::ChartTop ? IDC_SIZENS : IDC_SIZEWE));
    return true;
}

bool DockPaneManager::BeginDrag(HWND parent, POINT point) {
    dragging_ = SplitterAt(point);
    if (dragging_ == Splitter::None) {
        return false;
    }
    grab_ = point;
    // The splitter is where it shows.
    grabSize_ = dragging_ == Splitter::ChartTop ? shown_.chartHeight : shown_.systemWidth;
    // Mouse moves now reach parent even when the pointer leaves it or is over a pane.
    SetCapture(parent);
    return true;
}

void DockPaneManager::Drag(POINT point) {
    if (dragging_ == Splitter::None) {
        return;
    }
    // The chart grows upwards, the system pane to the right; past the limits the pane
    // keeps the size it shows, not the mouse's distance.
    if (dragging_ == Splitter::ChartTop) {
        // Counted from the start of the drag, not from the last move: a height of 150 grabbed at y
        // 400 becomes 170 at y 380.
        wanted_.chartHeight = grabSize_ + grab_.y - point.y;
        Layout(free_);
        wanted_.chartHeight = shown_.chartHeight;
    } else {
        // The sign is the other way round, as x grows in the direction in which this pane does.
        wanted_.systemWidth = grabSize_ + point.x - grab_.x;
        Layout(free_);
        wanted_.systemWidth = shown_.systemWidth;
    }
}

bool DockPaneManager::EndDrag() {
    if (dragging_ == Splitter::None) {
        return false;
    }
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; a call of EndDrag from
    // there finds no drag to end.
    dragging_ = Splitter::None;
    ReleaseCapture();
    return true;
}

}  // namespace diag
