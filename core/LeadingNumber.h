// The leading decimal number of a text, with "." as the decimal point.
#pragma once

#include <string_view>

namespace diag {

// 0 when the text does not begin with a number.
double LeadingNumber(std::string_view text);

}  // namespace diag
