// The settings a set-up file keeps, each with its key in the file, the values the
// library accepts for it and its text. One table serves the file, the plan and the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace diag {

// In the order the set-up dialogs write them: the bus (buffer size before the rate, as
// at bring-up), then each module, then each of its channels.
enum class Setting {
    BufferSize,
    MeasureRate,
    SupplyVoltage,
    IdsFilterFrequency,
    FilterFrequency,
    ShuntValue,
    SensorType,
    KFactor,
    ActiveForMeasurement,
};

// A value as the library takes it: a code, a count, a 32-bit real or a flag (0 or 1),
// each exact in a double.
struct SettingValue {
    Setting setting;
    double value;

    bool operator==(const SettingValue&) const = default;
};
using Settings = std::vector<SettingValue>;

// The key in the file, "measure rate"; also the setting's name in the plan and the result.
const char* SettingKey(Setting setting);
// "50 Hz", "2.5 V", "DC 10 V", "1000", "2.05", "yes".
std::string SettingValueText(Setting setting, double value);
// The value a text spells, when the library accepts it; why not, otherwise.
struct ParsedValue {
    std::optional<double> value;
    std::string fault;
};
ParsedValue ParseSettingValue(Setting setting, const std::string& text);

// The settings of a bus, of a module of an amplifier type, of a channel of one.
const std::vector<Setting>& BusSettings();
const std::vector<Setting>& ModuleSettings();
const std::vector<Setting>& ChannelSettings(std::int32_t amplifierType);

// The buffer sizes the file accepts: the program fetches at most this many values a poll.
inline constexpr std::int32_t kLargestBufferSize = 10000;

}  // namespace diag
