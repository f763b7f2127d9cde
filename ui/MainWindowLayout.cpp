/*
 * Computes the main window's sizes and positions from plain rectangles and the DPI value, without
 * touching a window.
 */
#include "ui/MainWindowLayout.h"

#include "base/DpiScale.h"

#include <algorithm>

namespace diag {

namespace {
constexpr std::int32_t kClientAreaBottomMargin = 50;
constexpr std::int32_t kWorkAreaShare = 80;  // per cent

// Takes 80 per cent of the work area, raised to the scaled minimum but never beyond the work area:
// with a minimum of 900, 1000 gives 900 and 700 gives 700.
std::int32_t OpeningExtent(std::int32_t work, std::int32_t minimumAt96, unsigned dpi) {
    const std::int32_t share = static_cast<std::int32_t>(static_cast<long long>(work) * kWorkAreaShare / 100);
    return std::max<std::int32_t>(0, std::min(work, std::max(share, ScaledForDpi(minimumAt96, dpi))));
}

}  // namespace

Size OpeningFrameSize(const Size& workArea, unsigned dpi) {
    return {OpeningExtent(workArea.width, kMinimumFrameWidth, dpi),
            OpeningExtent(workArea.height, kMinimumFrameHeight, dpi)};
}

Size MinimumFrameSize(const Size& workArea, unsigned dpi) {
    return {std::max<std::int32_t>(0, std::min(workArea.width, ScaledForDpi(kMinimumFrameWidth, dpi))),
            std::max<std::int32_t>(0, std::min(workArea.height, ScaledForDpi(kMinimumFrameHeight, dpi)))};
}

Rect MovedIntoWorkArea(const Rect& frame, const Rect& workArea) {
    const auto shift = [](std::int32_t low, std::int32_t high, std::int32_t workLow, std::int32_t workHigh) {
        // A frame from 900 to 1100 in a work area of 0 to 1000 moves by -100. If it is larger than
        // the work area, max lets the left or top edge win.
        return std::max(workLow - low, std::min<std::int32_t>(0, workHigh - high));
    };
    const std::int32_t dx = shift(frame.left, frame.right, workArea.left, workArea.right);
    const std::int32_t dy = shift(frame.top, frame.bottom, workArea.top, workArea.bottom);
    return {frame.left + dx, frame.top + dy, frame.right + dx, frame.bottom + dy};
}

std::optional<Placement> ClientAreaPlacement(const Rect& freeRectangle) {
    const std::int32_t height = freeRectangle.bottom - freeRectangle.top - kClientAreaBottomMargin;
    // A free height of 50 or less leaves nothing after the margin, so there is no placement.
    if (height <= 0) {
        return std::nullopt;
    }
    return Placement{freeRectangle.left, freeRectangle.top, freeRectangle.right - freeRectangle.left, height};
}

}  // namespace diag
