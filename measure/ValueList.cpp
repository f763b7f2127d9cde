/*
 * Builds the text lines for measured values and hands list text to the view registered in
 * TheMeasureState; while none is registered, the text is dropped, not kept for later. Values are
 * rounded on their decimal digits, not in binary arithmetic, so the result follows the digits a
 * user would see. Lines carry no line break, so joining them is left to the caller.
 */
#include "measure/ValueList.h"

#include "measure/MeasureState.h"

#include <charconv>
#include <cmath>

namespace diag {

namespace {

constexpr std::size_t kDecimals = 4;

// Adds one unit in the last place of a string of decimal digits; answers the carry.
bool Increment(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return false;
        }
        *digit = '0';
    }
    // Only nines, now turned to zeros: the caller must carry into the next string or put a 1 in
    // front.
    return true;
}

}  // namespace

void Main_SetValueListView(ValueListView* view) { TheMeasureState.valueListView = view; }

void Main_SetValueListText(const std::string& text) {
    if (TheMeasureState.valueListView != nullptr) {
        TheMeasureState.valueListView->SetText(text);
    }
}

void Main_ClearValueList() { Main_SetValueListText(std::string()); }

std::string FourDecimalsText(float value, const std::string& separator) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    // Shortest fixed form that reads back as the same float: the digits the user would write.
    char printed[64];
    // Without the sign, rounding works on the magnitude; a float's longest text here stays below
    // 64 characters.
    const auto result = std::to_chars(printed, printed + sizeof printed, std::fabs(value), std::chars_format::fixed);
    const std::string_view text(printed, static_cast<std::size_t>(result.ptr - printed));
    const auto point = text.find('.');
    std::string whole(text.substr(0, point));
    std::string fraction(point == text.npos ? "" : text.substr(point + 1));
    const bool roundUp = fraction.size() > kDecimals && fraction[kDecimals] >= '5';
    fraction.resize(kDecimals, '0');
    // The whole part changes only when the fraction overflows: 9.99996 keeps 9999, which becomes
    // 0000, then 9 becomes 0 and gets a 1 in front, giving 10.0000.
    if (roundUp && Increment(fraction) && Increment(whole)) {
        whole = std::string("1").append(whole);
    }
    // A value such as -0.00001 rounds to zero and is shown without its minus.
    const bool zero = whole.find_first_not_of('0') == whole.npos && fraction.find_first_not_of('0') == fraction.npos;
    return (value < 0 && !zero ? "-" : "") + whole + separator + fraction;
}

std::string ValueLine(std::int32_t module, std::int32_t channel, std::int32_t count, float lastValue,
                      const std::string& separator) {
    return ValueLine(module, channel, count, lastValue, RangeState::InRange, separator);
}

std::string ValueLine(std::int32_t module, std::int32_t channel, std::int32_t count, float lastValue, RangeState range,
                      const std::string& separator) {
    return "Module: " + std::to_string(module) + " Channel: " + std::to_string(channel) +
           " Value Count: " + std::to_string(count) + " Last Value: " +
           (range == RangeState::InRange ? FourDecimalsText(lastValue, separator) : RangeStateText(range));
}

}  // namespace diag
