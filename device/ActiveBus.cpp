#include "device/ActiveBus.h"

namespace diag {

std::int16_t ActiveBus = -1;

}  // namespace diag
