// Seam for Timer1, the polling timer: the window side runs a real timer and
// calls Timer1_Timer on every tick, on the user-interface thread.
#pragma once

namespace diag {

// Timer1 polls the values of the active channels twice a second.
inline constexpr unsigned kValuePollIntervalMs = 500;

class PollTimerView {
public:
    virtual ~PollTimerView() = default;
    // Enabling starts a fresh interval of kValuePollIntervalMs, also when already enabled.
    virtual void SetEnabled(bool enabled) = 0;
    // Runs every pending window message once, then returns.
    virtual void PumpMessages() = 0;
};

void Main_SetPollTimerView(PollTimerView* view);

// What the program last asked of the timer.
bool Timer1_Enabled();
void Timer1_SetEnabled(bool enabled);
void Timer1_PumpMessages();

}  // namespace diag
