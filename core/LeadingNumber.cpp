#include "core/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace diag {

double LeadingNumber(std::string_view text) {
    double sign = 1;
    // from_chars accepts a minus but no plus, so the sign is taken off here.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    // A second sign is refused; otherwise "--5" would come out as 5.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return 0;
    }
    // from_chars reads "." as the decimal point whatever the C locale says.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Out of range covers both ends and leaves value unset, so the exponent's sign decides:
        // "1e-999" gives 0, "-1e999" negative infinity.
        const std::string_view number(text.data(), static_cast<std::size_t>(end - text.data()));
        const bool tiny = number.find("e-") != number.npos || number.find("E-") != number.npos;
        return tiny ? 0 : sign * std::numeric_limits<double>::infinity();
    }
    if (error != std::errc() || std::isnan(value) || std::isinf(value)) {
        return 0;  // no number, or "nan" / "inf" spelled out
    }
    return sign * value;
}

std::string WithDecimalPoint(std::string text, const std::string& separator) {
    const auto at = text.find(separator);
    if (separator.empty() || separator == "." || at == std::string::npos || text.find('.') < at) {
        return text;
    }
    // Built anew: GCC 12 warns of an overlap that replace() cannot have.
    return text.substr(0, at).append(".").append(text, at + separator.size());
}

}  // namespace diag
