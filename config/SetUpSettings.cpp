/*
 * Translates setting values between text and the number handed to the library, and tells which
 * settings belong to a bus, a module or a channel. A setting is handled as one of four kinds:
 * coded, real within a range, flag, or buffer size. CodesOf and RangeOf decide the first two, and
 * both SettingValueText and ParseSettingValue ask them in the same order, so writing and reading
 * agree on the kind. Parsing yields either a value or a fault text for the user. All tables are
 * constant, so no state is carried between calls.
 */
#include "config/SetUpSettings.h"

#include "config/SettingLists.h"
#include "core/ShortestFloatText.h"
#include "device/CodeTables.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace diag {

namespace {

// The codes equal the list positions 0 to 14. If kMeasureRateCount grows, this list must grow too,
// since missing entries would silently become code 0.
constexpr std::array<std::int32_t, kMeasureRateCount> kMeasureRateCodes{0, 1, 2,  3,  4,  5,  6, 7,
                                                                        8, 9, 10, 11, 12, 13, 14};

// The library's range of a real setting (docs/setup-files.md).
struct RealRange {
    // The upper bound belongs to the range in every case; lowExclusive decides about the lower
    // one. So 0 is refused as a k-factor, while -1000 is accepted as a shunt value. The words
    // repeat the bounds for the user and must change with them.
    double low;
    double high;
    bool lowExclusive;
    const char* words;  // as the refusal names it
};

constexpr RealRange kFilterFrequencyRange{0, 10000, true, "above 0 and at most 10000"};
constexpr RealRange kShuntValueRange{-1000, 1000, false, "from -1000 to 1000"};
constexpr RealRange kKFactorRange{0, 100, true, "above 0 and at most 100"};

// A null answer also tells callers that the setting is not a ranged real, so they go on to the
// other kinds.
const RealRange* RangeOf(Setting setting) {
    switch (setting) {
    case Setting::FilterFrequency:
        return &kFilterFrequencyRange;
    case Setting::ShuntValue:
        return &kShuntValueRange;
    case Setting::KFactor:
        return &kKFactorRange;
    default:
        return nullptr;
    }
}

// A coded setting: its codes and their texts.
struct CodeSet {
    // Points into an array it does not own, with end one past the last code. The arrays used here
    // are constants that last as long as the program.
    const std::int32_t* begin;
    const std::int32_t* end;
    std::string (*text)(std::int32_t);
};

// Takes the codes out of the dialog's rows at compile time, so file and dialogs share one list.
// The supply voltage rows give 10, 18, 11, 13, 14, in row order.
template <std::size_t N>
constexpr std::array<std::int32_t, N> CodesOfRows(const std::array<NumberedCode, N>& rows) {
    std::array<std::int32_t, N> codes{};
    for (std::size_t i = 0; i < N; ++i) {
        codes[i] = rows[i].code;
    }
    return codes;
}

constexpr auto kSupplyVoltageCodes = CodesOfRows(kSupplyVoltageRows);
constexpr auto kFilterFrequencyCodes = CodesOfRows(kFilterFrequencyRows);

template <std::size_t N>
CodeSet CodesIn(const std::array<std::int32_t, N>& codes, std::string (*text)(std::int32_t)) {
    return {codes.data(), codes.data() + N, text};
}

std::optional<CodeSet> CodesOf(Setting setting) {
    switch (setting) {
    case Setting::MeasureRate:
        return CodesIn(kMeasureRateCodes, &Tarvex_MeasureRateText);
    case Setting::SupplyVoltage:
        return CodesIn(kSupplyVoltageCodes, &Tarvex_SupplyVoltageText);
    // The filter frequency codes belong to the ids filter. Setting::FilterFrequency is a plain
    // real and is checked by RangeOf instead.
    case Setting::IdsFilterFrequency:
        return CodesIn(kFilterFrequencyCodes, &Tarvex_FilterFrequencyText);
    case Setting::SensorType:
        return CodesIn(kSensorTypeCodes, &Tarvex_SensorTypeText);
    default:
        return std::nullopt;
    }
}

// The whole text as one number in the file's form: "." as the decimal point, an optional
// exponent, whatever the locale.
std::optional<double> WholeNumber(const std::string& text) {
    double number = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no leading blanks and takes no plus sign, and it stops at the first
    // character that does not fit; comparing stop with end therefore refuses "2.05 V". It does
    // read "inf" and "nan", which the finite check turns away.
    const auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

ParsedValue Refused(std::string fault) { return {std::nullopt, std::move(fault)}; }

ParsedValue ParseCode(const CodeSet& codes, const std::string& text) {
    std::string known;
    for (const std::int32_t* code = codes.begin; code != codes.end; ++code) {
        const std::string codeText = codes.text(*code);
        // The text must match a code's text exactly, including case and blanks. Texts passed on
        // the way are collected, so a refusal can list all the accepted ones.
        if (codeText == text) {
            return {*code, {}};
        }
        known += (known.empty() ? "\"" : ", \"") + codeText + "\"";
    }
    return Refused("\"" + text + "\" is none of " + known);
}

ParsedValue ParseReal(const RealRange& range, const std::string& text) {
    const std::optional<double> number = WholeNumber(text);
    if (!number) {
        return Refused("\"" + text + "\" is no number (\".\" is the decimal point)");
    }
    // The library takes a 32-bit real: the range holds for what it receives.
    const double received = static_cast<float>(*number);
    const bool aboveLow = range.lowExclusive ? received > range.low : received >= range.low;
    if (!std::isfinite(received) || !aboveLow || received > range.high) {
        return Refused(text + " is out of the library's range: " + range.words);
    }
    return {received, {}};
}

ParsedValue ParseBufferSize(const std::string& text) {
    std::int32_t count = 0;
    const char* end = text.data() + text.size();
    // Reading as an integer stops at a point or exponent, so "1000.0" and "1e3" are refused. A
    // number too large for 32 bits sets error and is refused as well.
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (error != std::errc() || stop != end || count < 1 || count > kLargestBufferSize) {
        return Refused("\"" + text + "\" is no whole number from 1 to " + std::to_string(kLargestBufferSize));
    }
    return {static_cast<double>(count), {}};
}

ParsedValue ParseFlag(const std::string& text) {
    if (text == "yes") {
        return {1.0, {}};
    }
    if (text == "no") {
        return {0.0, {}};
    }
    return Refused("\"" + text + "\" is neither \"yes\" nor \"no\"");
}

}  // namespace

const char* SettingKey(Setting setting) {
    switch (setting) {
    case Setting::BufferSize:
        return "buffer size";
    case Setting::MeasureRate:
        return "measure rate";
    case Setting::SupplyVoltage:
        return "supply voltage";
    case Setting::IdsFilterFrequency:
        return "ids filter frequency";
    case Setting::FilterFrequency:
        return "filter frequency";
    case Setting::ShuntValue:
        return "shunt value";
    case Setting::SensorType:
        return "sensor type";
    case Setting::KFactor:
        return "k-factor";
    case Setting::ActiveForMeasurement:
        return "active for measurement";
    }
    return "";
}

std::string SettingValueText(Setting setting, double value) {
    if (const std::optional<CodeSet> codes = CodesOf(setting)) {
        const std::string text = codes->text(static_cast<std::int32_t>(value));
        // A code without a text is shown by its number, such as "code 99", so that it stays
        // visible in plans and results. ParseCode does not accept that form.
        return text.empty() ? "code " + std::to_string(static_cast<std::int32_t>(value)) : text;
    }
    if (RangeOf(setting) != nullptr) {
        char text[kLongestFloatText];
        // The value is narrowed to float first, so the shortest text is "2.05" and not the long
        // decimal expansion of the stored double.
        return std::string(text, WriteShortestFloat(text, static_cast<float>(value)));
    }
    if (setting == Setting::ActiveForMeasurement) {
        return value != 0 ? "yes" : "no";
    }
    // What is left is the buffer size, a whole number.
    return std::to_string(static_cast<std::int64_t>(value));
}

ParsedValue ParseSettingValue(Setting setting, const std::string& text) {
    if (const std::optional<CodeSet> codes = CodesOf(setting)) {
        return ParseCode(*codes, text);
    }
    if (const RealRange* range = RangeOf(setting)) {
        return ParseReal(*range, text);
    }
    if (setting == Setting::ActiveForMeasurement) {
        return ParseFlag(text);
    }
    // Anything not recognised above is read as a buffer size, so a new setting needs an entry in
    // CodesOf or RangeOf, or a branch here and in SettingValueText.
    return ParseBufferSize(text);
}

// The order of this list, and of the two below, is the order in which the dialogs write. The
// returned references stay valid because the lists are static.
const std::vector<Setting>& BusSettings() {
    static const std::vector<Setting> settings{Setting::BufferSize, Setting::MeasureRate};
    return settings;
}

const std::vector<Setting>& ModuleSettings() {
    static const std::vector<Setting> settings{Setting::SupplyVoltage, Setting::IdsFilterFrequency,
                                               Setting::FilterFrequency, Setting::ShuntValue};
    return settings;
}

const std::vector<Setting>& ChannelSettings(std::int32_t amplifierType) {
    // Only the one type with a choosable sensor has its sensor type written, as in the dialog.
    static const std::vector<Setting> choosable{Setting::SensorType, Setting::KFactor, Setting::ActiveForMeasurement};
    static const std::vector<Setting> fixed{Setting::KFactor, Setting::ActiveForMeasurement};
    // Type 5104 gets three settings, with the sensor type first; other types get two.
    return amplifierType == kChoosableSensorAPType ? choosable : fixed;
}

}  // namespace diag
