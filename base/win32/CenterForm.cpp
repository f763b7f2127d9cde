/*
 * Centers a window on the primary screen, using its whole frame including borders.
 */
#include "base/win32/CenterForm.h"

#include "base/CenteredPosition.h"

namespace diag {

void Utils_CenterForm(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const Point corner = CenteredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                          frame.right - frame.left, frame.bottom - frame.top);
    // The casts drop half pixels (560.5 becomes 560); SWP_NOSIZE makes the zero sizes ignored.
    SetWindowPos(window, nullptr, static_cast<int>(corner.x), static_cast<int>(corner.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace diag
