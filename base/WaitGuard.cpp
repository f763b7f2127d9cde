#include "base/WaitGuard.h"

#include "base/BaseState.h"

namespace diag {

bool Main_WaitRunning() { return TheBaseState.runningWaits > 0; }

WaitGuard::WaitGuard() { ++TheBaseState.runningWaits; }

WaitGuard::~WaitGuard() { --TheBaseState.runningWaits; }

}  // namespace diag
