// The program's fonts: the user's message font (Tahoma under Wine), shared by every
// control, and the point-sized fonts of its own windows and dialogs (Verdana).
#pragma once

#include <windows.h>

namespace diag {

HFONT UiFont();
HFONT UiBoldFont();
// The same faces for a window shown at another DPI than the system's; kept for the run.
HFONT UiFontForDpi(unsigned dpi);
HFONT UiBoldFontForDpi(unsigned dpi);

inline constexpr wchar_t kFormFontFace[] = L"Verdana";

// A font of the given size in points on the screen; the caller deletes it.
HFONT CreatePointFont(double points, int weight = FW_NORMAL, const wchar_t* face = kFormFontFace);

}  // namespace diag
