// The bus's measure rate and buffer size nodes, rewritten after the bring-up or the
// bus dialog wrote them to the device.
#pragma once

#include <cstdint>

namespace diag {

// Rewrites the measure rate and buffer size nodes of bus ActiveBus, sets MeasureRateHz.
void Main_UpdateBusConfig(std::int32_t rateCode, std::int32_t bufferSize);

}  // namespace diag
