/*
 * Counts live guards, so an inner wait's end leaves the outer one marked.
 */
#include "base/WaitGuard.h"

namespace diag {

namespace {
int runningWaits = 0;
}  // namespace

bool Main_WaitRunning() { return runningWaits > 0; }

WaitGuard::WaitGuard() { ++runningWaits; }

WaitGuard::~WaitGuard() { --runningWaits; }

}  // namespace diag
