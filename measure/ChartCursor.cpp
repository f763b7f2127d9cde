/*
 * Looks up the oldest point at or after a time and compares it with the point before.
 */
#include "measure/ChartCursor.h"

#include <cmath>

namespace diag {

std::size_t NearestPoint(const ChartTrace& trace, double seconds) {
    if (trace.empty() || std::isnan(seconds)) {
        return kNoPoint;
    }
    const std::size_t after = trace.FirstAtOrAfter(seconds, 0);
    if (after == 0) {
        return 0;
    }
    const double before = trace[after - 1].time;
    // Midway the older wins: for 2 between points at 1 and 3, 1 < 1 fails.
    if (after < trace.size() && trace[after].time - seconds < seconds - before) {
        return after;
    }
    return trace.FirstAtOrAfter(before, 0);  // the oldest of the points at that time
}

}  // namespace diag
