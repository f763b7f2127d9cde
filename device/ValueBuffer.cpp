/*
 * Binds the buffer names to members of TheDeviceState, so a write through either name reaches the
 * same storage; the references own nothing.
 */
#include "device/ValueBuffer.h"

#include "device/DeviceState.h"

namespace diag {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::array<float, kValueBufferSize>& ValueBuffer = TheDeviceState.valueBuffer;
std::array<std::uint8_t, kValueBufferSize>& ValueStatusBuffer = TheDeviceState.valueStatusBuffer;
std::size_t& ValueBufferCount = TheDeviceState.valueBufferCount;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
