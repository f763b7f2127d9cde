// The device call layer: the only code that calls Tarvex.dll. Each wrapper shows a
// nonzero library code to the user at once and answers a count, the result code,
// or a flag that is true on failure.
#pragma once

#include "device/TarvexLibrary.h"

#include <cstdint>
#include <string>

namespace diag {

std::int16_t Tarvex_FindBusSystems();
bool Tarvex_Init(std::int32_t bus, const std::string& netName);
void Tarvex_Exit(std::int32_t bus);
std::int16_t Tarvex_GetNoModules(std::int32_t bus);
bool Tarvex_GetModuleInformation(std::int32_t bus, std::int32_t module, tarvex::ModuleInf& record);
bool Tarvex_GetChannelInformation(std::int32_t bus, std::int32_t module, std::int32_t channel,
                                  tarvex::ChannelInf& record);
bool Tarvex_SetModuleConfiguration(std::int32_t bus, std::int32_t module, std::int32_t supply, std::int32_t filter);
// Result codes: the library's code, 0 on success; kNoLibraryAnswer when the call
// itself could not be made.
inline constexpr std::int32_t kNoLibraryAnswer = -1;
std::int32_t Tarvex_SetMeasureRate(std::int32_t bus, std::int32_t rate);
std::int32_t Tarvex_SetMaxValsInBuffer(std::int32_t bus, std::int32_t values);
bool Tarvex_SetActiveForMeasurement(std::int32_t bus, std::int32_t module, std::int32_t channel, bool active);
// Switches measurement on or off, as the bus state says; true on failure.
bool Tarvex_MeasureOnOff();
// The same read the right way round: true when the bus switched.
inline bool MeasurementSwitched() { return !Tarvex_MeasureOnOff(); }
// The value calls also hand the library's code to a caller that asks (result not null):
// the polls tell a module that stopped answering from the others.
std::int16_t Tarvex_GetValueCount(std::int32_t bus, std::int32_t module, std::int32_t channel,
                                  std::int32_t* result = nullptr);
// Fetches at most kValueBufferSize values into ValueBuffer and sets ValueBufferCount
// to what it fetched; a nonzero code is reported and leaves ValueBufferCount 0.
void Tarvex_GetValues(std::int32_t bus, std::int32_t module, std::int32_t channel, std::int32_t count,
                      std::int32_t* result = nullptr);
std::int32_t Tarvex_GetBusState();
std::int32_t Tarvex_SetSensorType(std::int32_t bus, std::int32_t module, std::int32_t channel, std::int32_t type);
std::int32_t Tarvex_SetKFactorResistor(std::int32_t bus, std::int32_t module, std::int32_t channel, float kFactor);
// The module's own filter and shunt; no dialog writes them, a set-up file does.
std::int32_t Tarvex_SetFilterFrequency(std::int32_t bus, std::int32_t module, float frequency);
std::int32_t Tarvex_SetShuntValue(std::int32_t bus, std::int32_t module, float value);
bool Tarvex_GetCanBusPower(std::int32_t bus);
void Tarvex_SetCanBusPower(std::int32_t bus);

}  // namespace diag
