#include "config/ModuleConfig.h"

namespace diag {

void Main_SetModuleConfig() {}

}  // namespace diag
