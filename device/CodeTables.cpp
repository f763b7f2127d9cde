/*
 * Turns numeric codes of the device library into display texts. Each public function passes its
 * own constant table and a fallback text to one shared search, so a new code needs only a new row.
 * The fallback differs by table: a fixed phrase, an empty string or the number itself. Only
 * Tarvex_ErrorText does more than look up, as it also reports the text it found.
 */
#include "device/CodeTables.h"

#include "base/ErrorReporter.h"

#include <algorithm>
#include <iterator>

namespace diag {

namespace {

struct CodeText {
    std::int32_t code;
    const char* text;
};

// N is deduced from the table, so rows can be added without keeping a count. The search compares
// codes one by one instead of indexing, because codes may have gaps: in the supply voltage table
// 13 gives "2.5 V", while 12 has no row and gives the fallback. If a code appeared twice, the
// first row would win.
template <std::size_t N>
std::string Lookup(const CodeText (&table)[N], std::int32_t code, const std::string& unknown) {
    const auto row =
        std::find_if(std::begin(table), std::end(table), [code](const CodeText& entry) { return entry.code == code; });
    return row == std::end(table) ? unknown : std::string(row->text);
}

constexpr CodeText kErrorTexts[] = {
    {0, "OK"},
    {1, "Wrong State"},
    {2, "Invalid Net Index"},
    {3, "Invalid Bus Index"},
    {4, "Invalid Module Index"},
    {5, "Invalid Channel Index"},
    {6, "Value Out Of Range"},
    {7, "Not Possible"},
    {8, "Write Not Successful"},
    {9, "Overflow"},
    {10, "Unknown Tarvex Error"},
};

constexpr CodeText kBusStateTexts[] = {
    {0, "Bus Started"},
    {1, "Bus Initializing"},
    {2, "Bus Initialized"},
    {3, "Bus Ready For Measurement"},
    {4, "Bus Measurement Running"},
    {5, "Bus Error"},
};

constexpr CodeText kMeasureRateTexts[] = {
    {0, "300 Hz"},    {1, "150 Hz"},  {2, "100 Hz"}, {3, "75 Hz"}, {4, "60 Hz"},
    {5, "50 Hz"},     {6, "37.5 Hz"}, {7, "30 Hz"},  {8, "25 Hz"}, {9, "20 Hz"},
    {10, "18.75 Hz"}, {11, "10 Hz"},  {12, "5 Hz"},  {13, "2 Hz"}, {14, "1 Hz"},
};

constexpr CodeText kSupplyVoltageTexts[] = {
    {10, "0 V"}, {11, "1 V"}, {13, "2.5 V"}, {14, "5 V"}, {18, "0.5 V"},
};

constexpr CodeText kFilterFrequencyTexts[] = {
    {907, "0.04 Hz"}, {912, "0.08 Hz"}, {916, "0.15 Hz"}, {922, "0.60 Hz"}, {929, "1.25 Hz"},
    {932, "2.50 Hz"}, {935, "5 Hz"},    {941, "10 Hz"},   {946, "25 Hz"},
};

constexpr CodeText kSensorTypeTexts[] = {
    {353, "S/G Fullbridge"},
    {354, "S/G Halfbridge"},
    {371, "S/G Quarterbridge 3-Wire 120 Ohms"},
    {372, "S/G Quarterbridge 3-Wire 350 Ohms"},
    {426, "DC 10 V"},
};

constexpr CodeText kAPTypeTexts[] = {
    {5102, "RM-210"},
    {5103, "RM-220"},
    {5104, "RM-230"},
    {5105, "RM-240"},
};

}  // namespace

std::string Tarvex_ErrorName(std::int32_t code) { return Lookup(kErrorTexts, code, ""); }

// Reports on every call, for code 0 ("OK") as well; a code without a row is reported with an empty
// text.
std::string Tarvex_ErrorText(std::int32_t code) {
    std::string text = Tarvex_ErrorName(code);
    Utils_ReportError("Tarvex", text, false);
    return text;
}

std::string Tarvex_BusStateText(std::int32_t state) { return Lookup(kBusStateTexts, state, "Bus State Unknown"); }

std::string Tarvex_MeasureRateText(std::int32_t rate) { return Lookup(kMeasureRateTexts, rate, "Unknown"); }

std::string Tarvex_SupplyVoltageText(std::int32_t code) { return Lookup(kSupplyVoltageTexts, code, "Unknown"); }

std::string Tarvex_FilterFrequencyText(std::int32_t code) {
    // A code without a row is shown as its number, so 950 gives "950".
    return Lookup(kFilterFrequencyTexts, code, std::to_string(code));
}

std::string Tarvex_SensorTypeText(std::int32_t code) { return Lookup(kSensorTypeTexts, code, ""); }

std::string Tarvex_APTypeText(std::int32_t code) { return Lookup(kAPTypeTexts, code, "Unknown"); }

}  // namespace diag
