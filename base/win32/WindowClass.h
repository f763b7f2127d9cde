// Registration of the program's window classes: arrow pointer, a system colour
// as background, and the class styles asked for (CS_DBLCLKS ...).
#pragma once

#include <windows.h>

namespace diag {

bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, int background, UINT style = 0);

}  // namespace diag
