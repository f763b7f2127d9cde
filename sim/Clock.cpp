/*
 * Reads the standard steady clock, which wall-clock changes do not move.
 */
#include "sim/Clock.h"

#include <chrono>

namespace tarvex::sim {

Micros SteadyClock::now() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tarvex::sim
