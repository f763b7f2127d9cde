/*
 * Defines the shared device state and a reset that assigns defaults in place, so references to its
 * members stay valid.
 */
#include "device/DeviceState.h"

#include "base/ProgramState.h"

namespace diag {

DeviceState TheDeviceState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {
const StateReset reset{[] { TheDeviceState = {}; }};
}  // namespace

}  // namespace diag
