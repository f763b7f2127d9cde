// Registration of the program's window classes: arrow pointer, a system colour
// as background.
#pragma once

#include <windows.h>

namespace diag {

bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, int background);

}  // namespace diag
