// Plain child windows that only host other windows (picClientArea, picProgressbar);
// the mouse goes through them to their parent.
#pragma once

#include <windows.h>

namespace diag {

// background: a system colour index (COLOR_BTNFACE ...).
HWND CreatePlainWindow(HWND parent, int id, const wchar_t* name, int background);

}  // namespace diag
