// Utils_CenterForm: a window moved to the middle of the screen, its size kept.
#pragma once

#include <windows.h>

namespace diag {

void Utils_CenterForm(HWND window);

}  // namespace diag
