// Bring-up of the bus selected in the tree, with its modules and channels.
#pragma once

#include <cstdint>

namespace diag {

inline constexpr std::int32_t kBufferSizeAtInit = 1000;
inline constexpr std::int32_t kMeasureRateAtInit = 5;  // 50 Hz
inline constexpr std::int32_t kChannelsPerModule = 10;

void Main_Init();
void Main_GetChannels(std::int32_t module);
void Main_DeleteAllForActiveBus();

}  // namespace diag
