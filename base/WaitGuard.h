// Marks a device wait. Window events run nested inside a wait; commands and timer
// ticks look here and keep their hands off the tree while one runs.
#pragma once

namespace diag {

bool Main_WaitRunning();

class WaitGuard {
public:
    WaitGuard();
    ~WaitGuard();
    WaitGuard(const WaitGuard&) = delete;
    WaitGuard& operator=(const WaitGuard&) = delete;
};

}  // namespace diag
