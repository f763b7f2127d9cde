// Records as a module or channel of a given type comes from the factory.
#pragma once

#include "sim/CodeTables.h"
#include "sim/Scenario.h"

#include <string_view>

namespace tarvex::sim {

void copyRecordText(char (&field)[kRecordTextLength], std::string_view text);

// A channel with the sensor type's unit, factors and end scale and its usual signal.
ChannelSetup defaultChannel(const SensorType& sensor, u32 channelIndex);

// Sets the sensor type with the unit, bridge factor and end scale that belong to it.
void applySensorType(ChannelInf& info, const SensorType& sensor);

SignalSetup defaultSignal(const SensorType& sensor, u32 channelIndex);

// A module with the type's default channels; the serial number follows from
// bus and module index so that every module of a scenario has its own.
ModuleSetup defaultModule(const AmplifierType& type, u32 busIndex, u32 moduleIndex);

BusSetup defaultBus(u32 busIndex);

}  // namespace tarvex::sim
