// Puts data on the clipboard, in one format, in place of what it held.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace diag {

// The bytes, as the format has them (their parts in order); false with fault set when it cannot.
bool PutOnClipboard(HWND owner, UINT format, std::initializer_list<std::string_view> parts, std::string& fault);

}  // namespace diag
