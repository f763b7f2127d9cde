// Why a file could not be made or written, in the user's words ("The disk is
// full"), from the system's own error code: GetLastError() on Windows, whose C
// runtime folds many causes into a few errno values, errno elsewhere.
#pragma once

#include <filesystem>
#include <string>

namespace diag {

#ifdef _WIN32
using SystemError = unsigned long;
#else
using SystemError = int;
#endif

enum class FileStep { Create, Write };

// "The disk is full", "Another program has the file open", "The folder no longer
// exists" ...; a cause without words of its own gets the system's text and code.
std::string FileFaultText(SystemError error, const std::filesystem::path& path, FileStep step);

}  // namespace diag
