// The general text form of a 32-bit real: at most 7 significant digits, no
// trailing zeros, the user's decimal separator, exponent form below 0.0001 and
// from 10000000 on (1E-05, 1.234568E+07).
#pragma once

#include <string>

namespace diag {

// The user's decimal separator (ANSI text), which every real the program writes
// uses; "." until set, and for an empty one.
void SetDecimalSeparator(const std::string& separator);
std::string UserDecimalSeparator();

std::string RealText(float value);

}  // namespace diag
