/*
 * Reads seconds from the function kept in TheMeasureState, or else from std::chrono::steady_clock,
 * whose zero point is arbitrary: use differences between readings.
 */
#include "measure/MeasureClock.h"

#include "measure/MeasureState.h"

#include <chrono>
#include <utility>

namespace diag {

double MeasureWallSeconds() {
    if (TheMeasureState.measureClock) {
        return TheMeasureState.measureClock();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Main_SetMeasureClock(std::function<double()> wallSeconds) {
    TheMeasureState.measureClock = std::move(wallSeconds);
}

}  // namespace diag
