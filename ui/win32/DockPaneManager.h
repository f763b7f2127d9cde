// CXDockingPaneManager: places the three panes in the free client rectangle
// (System at the left, Measurement values right of it, Chart along the bottom)
// and lets the user drag the splitters between them.
#pragma once

#include "ui/MainWindowLayout.h"
#include "ui/PaneLayout.h"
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
    // The sizes the user gave follow the new DPI; the caller lays out again.
    void SetDpi(unsigned dpi);

    // Splitters, in the parent's client coordinates.
    bool CursorAt(POINT point) const;  // sets the sizing cursor over a splitter
    bool BeginDrag(HWND parent, POINT point);
    bool Dragging() const { return dragging_ != Splitter::None; }
    void Drag(POINT point);
    bool EndDrag();

private:
    enum class Splitter { None, SystemRight, ChartTop };
    Splitter SplitterAt(POINT point) const;

    std::array<DockPane, 3> panes_;  // by pane id - 1
    unsigned dpi_ = kDesignDpi;
    WantedPaneSizes wanted_ = PaneSizesAtCreation(kDesignDpi);  // as the user wants them
    PanePlaces shown_;                                          // as the free rectangle allows them
    RECT free_{};
    Splitter dragging_ = Splitter::None;
    POINT grab_{};               // where the drag began
    std::int32_t grabSize_ = 0;  // the size it changes, as it was then
};

}  // namespace diag
