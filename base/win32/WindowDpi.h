// The DPI a window is shown at.
#pragma once

#include "base/DpiScale.h"

#include <windows.h>

namespace diag {

// The system's DPI, fixed for the program's run: read once.
unsigned SystemDpi();

// Per monitor where Windows tells it (Windows 10 1607 and later), else the system's.
unsigned WindowDpi(HWND window);

// `pixelsAt96` for the window's DPI.
int ScaledForWindow(HWND window, int pixelsAt96);

}  // namespace diag
