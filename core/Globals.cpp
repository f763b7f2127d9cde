#include "core/Globals.h"

namespace diag {

SystemTree TheSystemTree;

std::int16_t ActiveBus = -1;
std::int16_t ActiveModule = -1;
float MeasureRateHz = 0;

}  // namespace diag
