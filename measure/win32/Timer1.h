// Timer1, the polling timer, run as a window timer of the value list window:
// its WM_TIMER ticks arrive on the user-interface thread.
#pragma once

#include "measure/PollTimer.h"

#include <windows.h>

namespace diag {

inline constexpr UINT_PTR kTimer1Id = 1;

class Timer1 : public PollTimerView {
public:
    explicit Timer1(HWND owner) : owner_(owner) {}
    void SetEnabled(bool enabled) override;
    void PumpMessages() override;

private:
    HWND owner_;
};

}  // namespace diag
