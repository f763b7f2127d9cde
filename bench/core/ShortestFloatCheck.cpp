// Compares the shortest text of every one of the 2^32 float bit patterns with
// what std::to_chars writes, a few minutes' run (the tests take every 997th):
//     build/native/bin/shortest_float_check
//     tools/wine/run.sh build/win32/bin/shortest_float_check.exe
// Prints the first patterns that differ and exits non-zero if any does.
#include "core/ShortestFloatText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main() {
    std::uint64_t differing = 0;
    for (std::uint64_t pattern = 0; pattern <= UINT32_MAX; ++pattern) {
        const auto bits = static_cast<std::uint32_t>(pattern);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        char expected[64];
        char written[diag::kLongestFloatText];
        const char* expectedEnd = std::to_chars(expected, expected + sizeof expected, value).ptr;
        const char* writtenEnd = diag::WriteShortestFloat(written, value);
        const auto length = static_cast<std::size_t>(expectedEnd - expected);
        if (static_cast<std::size_t>(writtenEnd - written) != length || std::memcmp(written, expected, length) != 0) {
            if (++differing <= 20) {
                std::printf("%08lx: %.*s instead of %.*s\n", static_cast<unsigned long>(bits),
                            static_cast<int>(writtenEnd - written), written, static_cast<int>(length), expected);
            }
        }
    }
    std::printf("%llu of 4294967296 float bit patterns differ from std::to_chars\n",
                static_cast<unsigned long long>(differing));
    return differing == 0 ? 0 : 1;
}
