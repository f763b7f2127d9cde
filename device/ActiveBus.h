// The bus that the device calls without a bus argument address (Tarvex_MeasureOnOff,
// Tarvex_GetBusState): set by the scan and the bring-up; -1 while there is none.
#pragma once

#include <cstdint>

namespace diag {

// A member of TheDeviceState (device/DeviceState.h).
extern std::int16_t& ActiveBus;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
