#include "measure/MeasureClock.h"

#include <chrono>
#include <utility>

namespace diag {

namespace {

std::function<double()> replacedClock;

}  // namespace

double MeasureWallSeconds() {
    if (replacedClock) {
        return replacedClock();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Main_SetMeasureClock(std::function<double()> wallSeconds) { replacedClock = std::move(wallSeconds); }

}  // namespace diag
