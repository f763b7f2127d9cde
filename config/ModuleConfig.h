// Module configuration of the selected module and its write-back into the tree.
#pragma once

#include <cstdint>

namespace diag {

// The module the module dialog works on; -1: none. A member of TheConfigState
// (config/ConfigState.h).
extern std::int16_t& ActiveModule;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Finds the module of the selected node into ActiveModule and shows frmModuleConfig for it.
void Main_SetModuleConfig();

// Rewrites the module's supply voltage and filter frequency nodes from what the device reports.
void Main_UpdateModuleConfig(std::int16_t module);

}  // namespace diag
