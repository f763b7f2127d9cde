/*
 * Defines the shared buffers that Tarvex_GetValues fills and Main_UpdateChart draws from.
 */
#include "device/ValueBuffer.h"

namespace diag {

std::array<float, kValueBufferSize> ValueBuffer{};
std::array<std::uint8_t, kValueBufferSize> ValueStatusBuffer{};
std::size_t ValueBufferCount = 0;

}  // namespace diag
