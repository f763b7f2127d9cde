#include "measure/Chart.h"

namespace diag {

void Main_SetupChart() {}

}  // namespace diag
