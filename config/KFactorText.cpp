/*
 * Turns a k-factor into field text and back, where reading trims the text, unifies the decimal
 * separator and accepts only a number that fills the whole text and is finite as a float.
 */
#include "config/KFactorText.h"

#include "core/LeadingNumber.h"
#include "core/RealText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace diag {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string KFactorText(float kFactor) { return RealText(kFactor); }

std::optional<float> ReadKFactor(const std::string& text) {
    std::string number = WithDecimalPoint(Trimmed(text), UserDecimalSeparator());
    // from_chars takes a "-" but no "+" sign.
    if (!number.empty() && number.front() == '+') {
        number.erase(0, 1);
        // Rejects "+", "++5" and "+-5"; the last would otherwise read as -5.
        if (number.empty() || number.front() == '-' || number.front() == '+') {
            return std::nullopt;
        }
    }
    // from_chars reads "." whatever the C locale says; it also takes "inf" and "nan".
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // "1.5x" fails because parsing stops early, empty text because there is no number, and "1e39"
    // because it fits a double but not a float.
    if (error != std::errc() || stop != end || !std::isfinite(value) || !std::isfinite(static_cast<float>(value))) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

}  // namespace diag
