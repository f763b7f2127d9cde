// The chart of the channel chosen in the system tree.
#pragma once

namespace diag {

void Main_SetupChart();

}  // namespace diag
