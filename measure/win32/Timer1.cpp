#include "measure/win32/Timer1.h"

#include "base/win32/MessagePump.h"

namespace diag {

void Timer1::SetOwner(HWND owner) {
    if (owner_ != nullptr) {
        KillTimer(owner_, kTimer1Id);
    }
    owner_ = owner;
    intervalMs_ = 0;
}

void Timer1::SetEnabled(bool enabled) {
    // Without its window there is nothing to tick (a null window would make a thread timer).
    if (owner_ == nullptr) {
        return;
    }
    // SetTimer on a running timer starts its interval anew; KillTimer also drops a pending tick.
    intervalMs_ = enabled ? kValuePollIntervalMs : 0;
    if (enabled) {
        SetTimer(owner_, kTimer1Id, intervalMs_, nullptr);
    } else {
        KillTimer(owner_, kTimer1Id);
    }
}

void Timer1::PumpMessages() { PumpPendingMessages(); }

}  // namespace diag
