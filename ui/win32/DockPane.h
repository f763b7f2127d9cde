// A titled pane of the main window that hosts one working window under its
// caption strip. No close or auto-hide button.
#pragma once

#include <windows.h>

namespace diag {

inline constexpr int kPaneCaptionHeight = 22;

// The pane's window text is its title; the hosted window becomes its child.
HWND CreateDockPane(HWND parent, int id, const wchar_t* title, HWND hosted);

}  // namespace diag
