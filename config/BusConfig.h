// Bus configuration: the bus dialog, whose "OK" writes the measure rate and has the
// tree rewritten (Main_UpdateBusConfig, core/BusConfigNodes.h).
#pragma once

namespace diag {

// Shows frmBusConfig modally, owned by the main window.
void frmBusConfig_ShowModal();

}  // namespace diag
