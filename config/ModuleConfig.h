// Module configuration of the selected module.
#pragma once

namespace diag {

void Main_SetModuleConfig();

}  // namespace diag
