// The values of the channel fetched last by Tarvex_GetValues, from index 0 on.
#pragma once

#include <array>
#include <cstddef>

namespace diag {

inline constexpr std::size_t kValueBufferSize = 10001;  // indices 0 to 10000
extern std::array<float, kValueBufferSize> ValueBuffer;
// How many values the last fetch wrote into ValueBuffer; 0 after a failed fetch,
// whatever a failing library left in it.
extern std::size_t ValueBufferCount;

}  // namespace diag
