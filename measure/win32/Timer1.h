// Timer1, the polling timer, run as a window timer of the value list window:
// its WM_TIMER ticks arrive on the user-interface thread.
#pragma once

#include "measure/PollTimer.h"

#include <windows.h>

namespace diag {

inline constexpr UINT_PTR kTimer1Id = 1;
// Sent to the value list window by another process (a test driver): answers the interval in
// ms that Timer1 was last started with, 0 while it is off.
inline constexpr wchar_t kTimer1IntervalMessage[] = L"TarvexDiag.Timer1.Interval";
// Sent the same way: answers the marks that a tick looks at before it polls, each as a bit.
inline constexpr wchar_t kTimer1MarksMessage[] = L"TarvexDiag.Timer1.Marks";
inline constexpr LRESULT kTimer1WaitRunningMark = 1;  // a device wait runs
inline constexpr LRESULT kTimer1ModalWindowMark = 2;  // a message box or dialog is open

class Timer1 : public PollTimerView {
public:
    // The window whose WM_TIMER ticks; null (the window went) stops the timer for good.
    void SetOwner(HWND owner);
    void SetEnabled(bool enabled) override;
    void PumpMessages() override;
    UINT IntervalMs() const { return intervalMs_; }

private:
    HWND owner_ = nullptr;
    UINT intervalMs_ = 0;
};

}  // namespace diag
