// CXDockingPaneManager: places the three panes in the free client rectangle
// (System at the left, Measurement values right of it, Chart along the bottom)
// and lets the user drag the splitters between them.
#pragma once

#include "ui/MainWindowLayout.h"
#include "ui/win32/DockPane.h"

#include <windows.h>

#include <array>

namespace diag {

class DockPaneManager {
public:
    // Throws RuntimeFailure when the pane cannot be made.
    void CreatePane(HWND parent, const DockPaneRow& row, HWND hosted);
    HWND Pane(std::int32_t id) const;
    void Layout(const RECT& freeRectangle);

    // Splitters, in the parent's client coordinates.
    bool CursorAt(POINT point) const;  // sets the sizing cursor over a splitter
    bool BeginDrag(HWND parent, POINT point);
    bool Dragging() const { return dragging_ != Splitter::None; }
    void Drag(POINT point);
    bool EndDrag();

private:
    enum class Splitter { None, SystemRight, ValuesRight, ChartTop };
    Splitter SplitterAt(POINT point) const;
    static std::int32_t& SizeMovedBy(Splitter splitter, std::array<DockPaneRow, 3>& sizes);

    std::array<DockPane, 3> panes_;                  // by pane id - 1
    std::array<DockPaneRow, 3> sizes_ = kDockPanes;  // as the user wants them
    std::array<DockPaneRow, 3> shown_ = kDockPanes;  // as the free rectangle allows them
    RECT free_{};
    Splitter dragging_ = Splitter::None;
    POINT grab_{};               // where the drag began
    std::int32_t grabSize_ = 0;  // the size it changes, as it was then
};

}  // namespace diag
