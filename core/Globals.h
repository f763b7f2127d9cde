// The state that crosses the program's procedures: the system tree and the
// global indices beside it.
#pragma once

#include "core/SystemTree.h"

#include <cstdint>

namespace diag {

extern SystemTree TheSystemTree;

extern std::int16_t ActiveBus;     // bus that device calls address after a bring-up; -1: none
extern std::int16_t ActiveModule;  // module the module dialog works on; -1: none
extern float MeasureRateHz;        // measure rate of the active bus in Hz; 0 until known

}  // namespace diag
