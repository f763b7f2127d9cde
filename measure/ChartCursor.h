// The read-out cursor's look-up: the point of a trace nearest a time.
#pragma once

#include "measure/ChartTrace.h"

#include <cstddef>

namespace diag {

// The index of the point whose time is nearest, the oldest of those as near;
// kNoPoint without points or for a time that is no number. Times are taken as
// not falling.
std::size_t NearestPoint(const ChartTrace& trace, double seconds);

}  // namespace diag
