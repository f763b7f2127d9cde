#include "device/ValueBuffer.h"

namespace diag {

std::array<float, kValueBufferSize> ValueBuffer{};
std::size_t ValueBufferCount = 0;

}  // namespace diag
