// The shortest text that reads back as the same float, byte for byte as
// std::to_chars writes it without a format: the fewest significant digits, of
// those the nearest to the value, an even last digit where two are as near;
// fixed notation unless the exponent form is shorter ("0.001", "1e-04",
// "123456792", "1e+10"); "inf", "-inf", "nan", "-nan". A values file writes
// about a hundred thousand of them a poll; this takes about two thirds of the
// time of to_chars in the 32-bit program.
#pragma once

#include <cstddef>

namespace diag {

// The longest such text: "-1.17549435e-38".
constexpr std::size_t kLongestFloatText = 15;

// Writes the text at out, which has room for kLongestFloatText characters, and
// returns its end; the characters after the end within that room may change.
char* WriteShortestFloat(char* out, float value);

}  // namespace diag
