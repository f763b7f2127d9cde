// The fixed parts of the node texts and the tree's icon ids.
#pragma once

#include "core/SystemTree.h"

namespace diag {

inline constexpr char kBusPrefix[] = "Bus: ";
inline constexpr char kInformationText[] = "Information";
inline constexpr char kMeasureRatePrefix[] = "Measure Rate: ";
inline constexpr char kBufferSizePrefix[] = "Max Values in Buffer: ";
inline constexpr char kModulePrefix[] = "Module: ";
inline constexpr char kChannelPrefix[] = "Channel: ";
inline constexpr char kSerialNoPrefix[] = "Serial No: ";
inline constexpr char kApTypePrefix[] = "AP-Type: ";
inline constexpr char kMeasureUnitPrefix[] = "Measure Unit: ";
inline constexpr char kSupplyVoltagePrefix[] = "IDS Supply Voltage: ";
inline constexpr char kIdsFilterFrequencyPrefix[] = "IDS Filter Frequency: ";
inline constexpr char kSensorTypePrefix[] = "Sensor Type: ";
inline constexpr char kKFactorPrefix[] = "K-Factor: ";
inline constexpr char kEndScalePrefix[] = "End Scale: ";
inline constexpr char kUnknownText[] = "Unknown";

inline constexpr IconId ICON_BUS = 203;
inline constexpr IconId ICON_MODULE = 204;
inline constexpr IconId ICON_INFO = 205;
inline constexpr IconId ICON_ACTIVE = 206;
inline constexpr IconId ICON_INACTIVE = 207;
// A module node whose module stopped answering while measuring; ICON_MODULE again once it answers.
inline constexpr IconId ICON_MODULE_LOST = 214;

}  // namespace diag
