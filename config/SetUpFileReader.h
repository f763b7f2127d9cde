// Reads a set-up file (docs/setup-files.md). A file with any fault is refused whole:
// nothing of it is handed on, so that nothing of it reaches the library.
#pragma once

#include "config/BusSetUp.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace diag {

struct SetUpFileError {
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string reason;
    // "FILE, line 3: REASON", or "FILE: REASON" for the file as a whole.
    std::string Message() const;
};

using SetUpFileResult = std::variant<BusSetUp, SetUpFileError>;

inline constexpr std::size_t kLongestSetUpLine = 4096;                  // bytes
inline constexpr std::uintmax_t kLargestSetUpFile = 16u * 1024 * 1024;  // bytes

SetUpFileResult ParseSetUpFile(std::string_view text, const std::string& fileName);
// fileName: how the refusal names the file.
SetUpFileResult ReadSetUpFile(const std::filesystem::path& path, const std::string& fileName);

}  // namespace diag
