/*
 * Formats a float by splitting it into sign, significant digits and decimal exponent, then joining
 * these in plain or exponent form. RealText settles NaN, the infinities and zero first, because
 * ToDecimal needs a printed exponent and a nonzero first digit. Both forms take the separator from
 * TheCoreState at the time of the call.
 */
#include "core/RealText.h"

#include "core/CoreState.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace diag {

namespace {

constexpr int kSignificantDigits = 7;
constexpr int kSmallestPlainExponent = -4;  // 0.0001
constexpr int kFirstExponentForm = 7;       // 10000000

struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits, no trailing zeros, first one nonzero
    int exponent = 0;    // of the first digit
};

// Rounds to 7 significant digits; the digits are read from the printed form so
// that the C locale's decimal point does not matter.
Decimal ToDecimal(float value) {
    char printed[32];
    // Printing does the rounding, so a carry is already in the exponent: 2.5 prints as
    // 2.500000E+00, which gives the digits "25" and exponent 0.
    std::snprintf(printed, sizeof printed, "%.*E", kSignificantDigits - 1, static_cast<double>(value));
    Decimal decimal;
    decimal.negative = value < 0;
    const char* exponentMark = std::strchr(printed, 'E');
    for (const char* c = printed; c != exponentMark; ++c) {
        if (std::isdigit(static_cast<unsigned char>(*c))) {
            decimal.digits += *c;
        }
    }
    decimal.exponent = std::atoi(exponentMark + 1);
    decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
    return decimal;
}

std::string WithFraction(const std::string& whole, const std::string& fraction) {
    return fraction.empty() ? whole : whole + TheCoreState.decimalSeparator + fraction;
}

// Digits "25" with exponent -7 become "2.5E-07"; a single digit gets no separator.
std::string ExponentForm(const Decimal& d) {
    char exponent[16];  // room for any int, not only a float's exponents
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return WithFraction(d.digits.substr(0, 1), d.digits.substr(1)) + exponent;
}

std::string PlainForm(const Decimal& d) {
    if (d.exponent < 0) {
        // For 0.05 the exponent is -2, so one zero goes between the separator and the digit 5.
        const std::size_t leadingZeros = static_cast<std::size_t>(-d.exponent) - 1;
        return WithFraction("0", std::string(leadingZeros, '0') + d.digits);
    }
    const std::size_t wholeDigits = static_cast<std::size_t>(d.exponent) + 1;
    std::string whole = d.digits.substr(0, wholeDigits);
    // Puts back the zeros that ToDecimal cut off: 1500 arrives as "15" with exponent 3, needs four
    // whole digits and is filled up to "1500".
    whole.append(wholeDigits - whole.size(), '0');
    return WithFraction(whole, d.digits.size() > wholeDigits ? d.digits.substr(wholeDigits) : "");
}

}  // namespace

void SetDecimalSeparator(const std::string& separator) {
    TheCoreState.decimalSeparator = separator.empty() ? "." : separator;
}

std::string UserDecimalSeparator() { return TheCoreState.decimalSeparator; }

std::string RealText(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (value == 0) {
        return "0";
    }
    const Decimal decimal = ToDecimal(value);
    // Tested on the rounded exponent: 0.0001 has -4 and 9999999 has 6, so both stay plain.
    const bool exponentForm = decimal.exponent < kSmallestPlainExponent || decimal.exponent >= kFirstExponentForm;
    std::string text = decimal.negative ? "-" : "";
    text += exponentForm ? ExponentForm(decimal) : PlainForm(decimal);
    return text;
}

}  // namespace diag
