#include "ui/MainWindowLayout.h"

namespace diag {

namespace {
constexpr std::int32_t kClientAreaBottomMargin = 50;
}  // namespace

std::optional<Placement> ClientAreaPlacement(const Rect& freeRectangle) {
    const std::int32_t height = freeRectangle.bottom - freeRectangle.top - kClientAreaBottomMargin;
    if (height <= 0) {
        return std::nullopt;
    }
    return Placement{freeRectangle.left, freeRectangle.top, freeRectangle.right - freeRectangle.left, height};
}

}  // namespace diag
