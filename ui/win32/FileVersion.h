// What a program file's version resource says.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace diag {

// "1.0.0.1"; empty when the file has no version resource.
std::wstring FileVersionText(const std::filesystem::path& file);
// Its "FileDescription"; empty when it has none.
std::wstring FileDescriptionText(const std::filesystem::path& file);
// The path of a module of the program's process (nullptr: the program itself).
std::filesystem::path ModulePath(HMODULE module);

}  // namespace diag
