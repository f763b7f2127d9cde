// Texts of the program logic are ANSI code-page text; windows show UTF-16.
#pragma once

#include <string>

namespace diag {

std::wstring WideFromAnsi(const std::string& text);
std::string AnsiFromWide(const std::wstring& text);

}  // namespace diag
