// The values of the channel fetched last by Tarvex_GetValues, from index 0 on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace diag {

inline constexpr std::size_t kValueBufferSize = 10001;  // indices 0 to 10000
// The design's names of members of TheDeviceState (device/DeviceState.h).
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern std::array<float, kValueBufferSize>& ValueBuffer;
// The status byte the library gave with each of them (its layout:
// device/TarvexLibrary.h): the sample index modulo 64, the range mark, the
// mark of values lost just before this one.
extern std::array<std::uint8_t, kValueBufferSize>& ValueStatusBuffer;
// How many values the last fetch wrote into ValueBuffer; 0 after a failed fetch,
// whatever a failing library left in it.
extern std::size_t& ValueBufferCount;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
