/*
 * Answers code lookups from constant tables fixed at compile time. Rates are found by position,
 * the other tables by a linear search for the code or name. An unknown key gives null, an empty
 * optional or false, which callers must test before using the result.
 */
#include "sim/CodeTables.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarvex::sim {
namespace {

// The position is the code: code 6 gives 37500, that is 37.5 Hz. Reordering or inserting entries
// changes what existing codes mean.
constexpr std::array<std::int64_t, MR_HERTZ_COUNT_ENTRIES> kRatesMilliHertz = {
    300000, 150000, 100000, 75000, 60000, 50000, 37500, 30000, 25000, 20000, 18750, 10000, 5000, 2000, 1000};

constexpr std::array<u32, 5> kSupplyVoltages = {10, 11, 13, 14, 18};

constexpr std::array<std::pair<u32, float>, 9> kFilterFrequencies = {{
    {907, 0.04f},
    {912, 0.08f},
    {916, 0.15f},
    {922, 0.60f},
    {929, 1.25f},
    {932, 2.50f},
    {935, 5.0f},
    {941, 10.0f},
    {946, 25.0f},
}};

constexpr std::array<SensorType, 5> kSensorTypes = {{
    {353, SensorKind::Bridge, "mV/V", 4.0f, 2.0f, 2.5f},
    {354, SensorKind::Bridge, "mV/V", 2.0f, 2.0f, 2.5f},
    {371, SensorKind::Bridge, "mV/V", 1.0f, 2.0f, 2.5f},
    {372, SensorKind::Bridge, "mV/V", 1.0f, 2.0f, 2.5f},
    {426, SensorKind::Voltage, "V", 1.0f, 1.0f, 10.0f},
}};

// The last two columns are codes themselves: each must exist in kSensorTypes and kSupplyVoltages,
// as 353 and 14 do for the first row.
constexpr std::array<AmplifierType, 4> kAmplifierTypes = {{
    {5102, "RM-210", "RM210", 4, 353, 14},
    {5103, "RM-220", "RM220", 8, 354, 14},
    {5104, "RM-230", "RM230", 6, 372, 14},
    {5105, "RM-240", "RM240", 10, 426, 10},
}};

// Returns a pointer into the table itself, so it stays valid for the whole program when the table
// is static, as here. With duplicate keys the first entry would win.
template <typename Table, typename Match>
auto findIn(const Table& table, Match match) -> decltype(&table[0]) {
    const auto found = std::find_if(table.begin(), table.end(), match);
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::int64_t> measureRateMilliHertz(u32 code) {
    if (code >= kRatesMilliHertz.size())
        return std::nullopt;
    return kRatesMilliHertz[code];
}

bool isSupplyVoltageCode(u32 code) {
    return std::find(kSupplyVoltages.begin(), kSupplyVoltages.end(), code) != kSupplyVoltages.end();
}

std::optional<float> filterFrequencyOfCode(u32 code) {
    const auto* entry = findIn(kFilterFrequencies, [code](const auto& e) { return e.first == code; });
    if (!entry)
        return std::nullopt;
    return entry->second;
}

const SensorType* findSensorType(u32 code) {
    return findIn(kSensorTypes, [code](const SensorType& t) { return t.code == code; });
}

const AmplifierType* findAmplifierType(u32 code) {
    return findIn(kAmplifierTypes, [code](const AmplifierType& t) { return t.code == code; });
}

// Compares the text with the name column, not the serial stem: "RM-210" is found, "RM210" is not.
const AmplifierType* findAmplifierType(std::string_view name) {
    return findIn(kAmplifierTypes, [name](const AmplifierType& t) { return name == t.name; });
}

}  // namespace tarvex::sim
