// The model that crosses the program's procedures: the system tree and the
// measure rate it shows, members of TheCoreState (core/CoreState.h). The other globals of the program live with the
// layer that owns them: ActiveBus with the device calls (device/ActiveBus.h), ActiveModule with the module dialog
// (config/ModuleConfig.h), the chart's channel with the chart (measure/Chart.h).
#pragma once

#include "core/SystemTree.h"

namespace diag {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern SystemTree& TheSystemTree;
extern float& MeasureRateHz;  // measure rate of the active bus in Hz; 0 until known
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
