// The leading decimal number of a text, with "." as the decimal point.
#pragma once

#include <string>
#include <string_view>

namespace diag {

// 0 when the text does not begin with a number.
double LeadingNumber(std::string_view text);

// The text with the user's decimal separator as ".": its first one, where no "." comes
// before it, so that "2,5" is 2.5 under a decimal comma while "2.5" and "1.234,5" read
// as they always did.
std::string WithDecimalPoint(std::string text, const std::string& separator);

}  // namespace diag
