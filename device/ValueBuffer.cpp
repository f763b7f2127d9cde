#include "device/ValueBuffer.h"

namespace diag {

std::array<float, kValueBufferSize> ValueBuffer{};

}  // namespace diag
