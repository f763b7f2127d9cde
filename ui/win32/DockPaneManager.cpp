#include "ui/win32/DockPaneManager.h"

#include "base/RuntimeFailure.h"
#include "base/win32/AnsiText.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/DockPane.h"

#include <algorithm>

namespace diag {

namespace {

constexpr int kSplitterWidth = 5;
constexpr int kMinimumPaneSize = 60;

// A size that leaves the minimum of the room to what lies beyond the splitter.
int Clamp(int value, int room) { return std::max(kMinimumPaneSize, std::min(value, room - kMinimumPaneSize)); }

}  // namespace

void DockPaneManager::CreatePane(HWND parent, const DockPaneRow& row, HWND hosted) {
    if (row.id < 1 || row.id > 3 ||
        panes_[row.id - 1].Create(parent, IDC_DOCK_PANE_BASE + row.id, WideFromAnsi(row.title).c_str(), hosted) ==
            nullptr) {
        throw ObjectNotSet();
    }
}

HWND DockPaneManager::Pane(std::int32_t id) const { return id >= 1 && id <= 3 ? panes_[id - 1].Handle() : nullptr; }

void DockPaneManager::Layout(const RECT& freeRectangle) {
    free_ = freeRectangle;
    const int width = static_cast<int>(free_.right - free_.left);
    const int height = static_cast<int>(free_.bottom - free_.top);
    // The sizes the user gave stay as they are; a smaller frame only squeezes what is shown.
    shown_ = sizes_;
    DockPaneRow& system = shown_[DOCK_PANE_SYSTEM - 1];
    DockPaneRow& values = shown_[DOCK_PANE_VALUES - 1];
    DockPaneRow& chart = shown_[DOCK_PANE_CHART - 1];

    int upperBottom = free_.bottom;
    if (HWND pane = Pane(DOCK_PANE_CHART)) {
        chart.height = Clamp(chart.height, height - kSplitterWidth);
        MoveWindow(pane, free_.left, free_.bottom - chart.height, width, chart.height, TRUE);
        upperBottom = free_.bottom - chart.height - kSplitterWidth;
    }
    const int upperHeight = std::max(0, upperBottom - static_cast<int>(free_.top));
    int left = free_.left;
    if (HWND pane = Pane(DOCK_PANE_SYSTEM)) {
        // The values pane right of it keeps its own minimum and the one beyond it.
        system.width = Clamp(system.width, width - kSplitterWidth - kMinimumPaneSize);
        MoveWindow(pane, left, free_.top, system.width, upperHeight, TRUE);
        left += system.width + kSplitterWidth;
    }
    if (HWND pane = Pane(DOCK_PANE_VALUES)) {
        values.width = Clamp(values.width, free_.right - left);
        MoveWindow(pane, left, free_.top, values.width, upperHeight, TRUE);
    }
}

DockPaneManager::Splitter DockPaneManager::SplitterAt(POINT point) const {
    const DockPaneRow& system = shown_[DOCK_PANE_SYSTEM - 1];
    const DockPaneRow& values = shown_[DOCK_PANE_VALUES - 1];
    const DockPaneRow& chart = shown_[DOCK_PANE_CHART - 1];
    const int chartTop = Pane(DOCK_PANE_CHART) ? free_.bottom - chart.height : free_.bottom + kSplitterWidth;
    if (point.y >= chartTop - kSplitterWidth && point.y < chartTop && point.y >= free_.top) {
        return Splitter::ChartTop;
    }
    if (point.y < free_.top || point.y >= chartTop - kSplitterWidth) {
        return Splitter::None;
    }
    const int systemRight = free_.left + system.width;
    if (Pane(DOCK_PANE_SYSTEM) && point.x >= systemRight && point.x < systemRight + kSplitterWidth) {
        return Splitter::SystemRight;
    }
    const int valuesRight = systemRight + kSplitterWidth + values.width;
    if (Pane(DOCK_PANE_VALUES) && point.x >= valuesRight && point.x < valuesRight + kSplitterWidth) {
        return Splitter::ValuesRight;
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

std::int32_t& DockPaneManager::SizeMovedBy(Splitter splitter, std::array<DockPaneRow, 3>& sizes) {
    switch (splitter) {
    case Splitter::ValuesRight:
        return sizes[DOCK_PANE_VALUES - 1].width;
    case Splitter::ChartTop:
        return sizes[DOCK_PANE_CHART - 1].height;
    default:
        return sizes[DOCK_PANE_SYSTEM - 1].width;
    }
}

bool DockPaneManager::BeginDrag(HWND parent, POINT point) {
    dragging_ = SplitterAt(point);
    if (dragging_ == Splitter::None) {
        return false;
    }
    grab_ = point;
    grabSize_ = SizeMovedBy(dragging_, shown_);  // the splitter is where it shows
    SetCapture(parent);
    return true;
}

void DockPaneManager::Drag(POINT point) {
    if (dragging_ == Splitter::None) {
        return;
    }
    // The chart grows upwards, the others to the right.
    const int moved = dragging_ == Splitter::ChartTop ? grab_.y - point.y : point.x - grab_.x;
    SizeMovedBy(dragging_, sizes_) = grabSize_ + moved;
    Layout(free_);
    // Past the limits the pane keeps the size it shows, not the mouse's distance.
    SizeMovedBy(dragging_, sizes_) = SizeMovedBy(dragging_, shown_);
}

bool DockPaneManager::EndDrag() {
    if (dragging_ == Splitter::None) {
        return false;
    }
    dragging_ = Splitter::None;
    ReleaseCapture();
    return true;
}

}  // namespace diag
