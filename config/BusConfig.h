// Bus configuration: the write-back of measure rate and buffer size into the tree.
#pragma once

#include <cstdint>

namespace diag {

// Rewrites the measure rate and buffer size nodes of bus ActiveBus, sets MeasureRateHz.
void Main_UpdateBusConfig(std::int32_t rateCode, std::int32_t bufferSize);

// Shows frmBusConfig modally, owned by the main window.
void frmBusConfig_ShowModal();

}  // namespace diag
