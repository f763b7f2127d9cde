/*
 * Formats tick labels and the cursor's read-out line. Ticks and the cursor time go through
 * FixedText, which puts in the given separator; curve values go through FourDecimalsText.
 */
#include "measure/ChartTexts.h"

#include "measure/ValueList.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace diag {

namespace {

constexpr int kMostTickDecimals = 6;
constexpr int kTimeDecimals = 3;

// std::to_chars writes "." whatever the C locale: the separator is put in here.
std::string FixedText(double value, int decimals, const std::string& separator) {
    // Holds the longest double in fixed form: sign, 309 digits, point and 6 decimals.
    char printed[400];
    const auto result = std::to_chars(printed, printed + sizeof printed, value, std::chars_format::fixed, decimals);
    std::string text(printed, result.ec == std::errc{} ? result.ptr : printed);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, separator);
    }
    return text;
}

}  // namespace

std::string TickLabel(double value, double step, const std::string& separator) {
    // The step must be above 0 for the logarithm. Step 0.02 gives about -1.7, floored to -2, so 2
    // decimals; step 50 gives -1, clamped to 0.
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step))), 0, kMostTickDecimals);
    // A rounding remainder such as -1e-17 would otherwise print with a minus sign.
    return FixedText(std::abs(value) < step / 1e6 ? 0.0 : value, decimals, separator);
}

std::string CursorReadOut(const ChartModel::CursorReading& reading, const std::vector<std::string>& units,
                          const std::string& separator) {
    std::string line = FixedText(reading.time, kTimeDecimals, separator) + " s";
    for (std::size_t curve = 0; curve < reading.values.size(); ++curve) {
        const float value = reading.values[curve];
        line += ":  " + (std::isfinite(value) ? FourDecimalsText(value, separator) : std::string("-"));
        // A units list shorter than the values leaves the rest without a unit.
        line += curve < units.size() ? units[curve] : std::string();
    }
    return line;
}

}  // namespace diag
