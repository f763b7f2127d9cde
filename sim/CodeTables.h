// The code tables of the amplifier system: measure rates, supply voltages,
// filter frequencies, sensor types and amplifier types.
#pragma once

#include "device/TarvexLibrary.h"

#include <optional>
#include <string_view>

namespace tarvex::sim {

// Measure rate of a code 0..14 in thousandths of a hertz (37.5 Hz is 37500), so
// that sample counts stay exact integers.
std::optional<std::int64_t> measureRateMilliHertz(u32 code);

bool isSupplyVoltageCode(u32 code);

// Frequency in Hz that an IDS filter-frequency code stands for.
std::optional<float> filterFrequencyOfCode(u32 code);

enum class SensorKind { Bridge, Voltage };

struct SensorType {
    u32 code;
    SensorKind kind;
    const char* unit;
    float bridgeFactor;
    float kFactor;
    float endScale;
};

const SensorType* findSensorType(u32 code);

struct AmplifierType {
    u32 code;
    const char* name;        // "RM-210"
    const char* serialStem;  // "RM210"
    u32 channelCount;
    u32 sensorType;
    u32 supplyVoltage;
};

const AmplifierType* findAmplifierType(u32 code);
const AmplifierType* findAmplifierType(std::string_view name);

}  // namespace tarvex::sim
