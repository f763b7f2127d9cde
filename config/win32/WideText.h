// The program's texts are ANSI code-page text; the windows speak UTF-16.
#pragma once

#include <string>

namespace diag {

std::wstring WideFromAnsi(const std::string& text);
std::string AnsiFromWide(const std::wstring& text);

}  // namespace diag
