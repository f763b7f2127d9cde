/*
 * Binds ActiveBus to the member of TheDeviceState, so both names share one value.
 */
#include "device/ActiveBus.h"

#include "device/DeviceState.h"

namespace diag {

std::int16_t& ActiveBus = TheDeviceState.activeBus;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
