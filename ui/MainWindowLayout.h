// The main window's caption, status-bar panes, docking panes, and the placement
// rules of the window and its client area. Pixel sizes are the design's, at 96 DPI.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace diag {

inline constexpr char kMainWindowCaption[] = "Ostrel DIVODUrudadu System-Check";

inline constexpr std::int32_t STATUS_PANE_STATE = 10000;
inline constexpr std::int32_t STATUS_PANE_PROGRESS = 10010;
inline constexpr std::int32_t kStatePaneWidth = 300;
inline constexpr char kInitialStateText[] = "Bus State: ";
inline constexpr char kStateTextPrefix[] = " State: ";

enum class DockSide { Left, RightOfSystem, Bottom };

struct DockPaneRow {
    std::int32_t id;
    const char* title;
    std::int32_t width;
    std::int32_t height;
    DockSide side;
};

inline constexpr std::int32_t DOCK_PANE_SYSTEM = 1;
inline constexpr std::int32_t DOCK_PANE_VALUES = 2;
inline constexpr std::int32_t DOCK_PANE_CHART = 3;

// Created in this order; none can be closed or switched to auto-hide.
inline constexpr std::array<DockPaneRow, 3> kDockPanes{{
    {DOCK_PANE_SYSTEM, "System", 300, 120, DockSide::Left},
    {DOCK_PANE_VALUES, "Measurement values", 300, 120, DockSide::RightOfSystem},
    {DOCK_PANE_CHART, "Chart", 300, 120, DockSide::Bottom},
}};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct Placement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The smallest frame the user can size it to, at 96 DPI.
inline constexpr std::int32_t kMinimumFrameWidth = 640;
inline constexpr std::int32_t kMinimumFrameHeight = 480;

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The frame's size when it opens: about four fifths of the work area, not less than the
// smallest frame for the DPI, never more than the work area.
Size OpeningFrameSize(const Size& workArea, unsigned dpi);

// The smallest size the user can give the frame: the smallest frame for the DPI, but never
// more than the work area of the screen it is on, so that no part of it need be off-screen.
Size MinimumFrameSize(const Size& workArea, unsigned dpi);

// The frame moved, its size kept, as little as it takes to lie within the work area (its
// left and top edges first where it is larger).
Rect MovedIntoWorkArea(const Rect& frame, const Rect& workArea);

// Where picClientArea goes in the free client rectangle that the bars leave;
// nothing when the rectangle is 50 pixels high or less (it then stays put).
std::optional<Placement> ClientAreaPlacement(const Rect& freeRectangle);

}  // namespace diag
