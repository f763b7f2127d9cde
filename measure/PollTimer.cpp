#include "measure/PollTimer.h"

#include "measure/PollReports.h"

namespace diag {

namespace {
PollTimerView* timerView = nullptr;
bool enabled = false;
}  // namespace

void Main_SetPollTimerView(PollTimerView* view) {
    // A new timer starts a new program's polling: off, nothing reported yet.
    timerView = view;
    enabled = false;
    Main_PollReports().Forget();
}

bool Timer1_Enabled() { return enabled; }

void Timer1_SetEnabled(bool on) {
    enabled = on;
    if (timerView != nullptr) {
        timerView->SetEnabled(on);
    }
}

void Timer1_PumpMessages() {
    if (timerView != nullptr) {
        timerView->PumpMessages();
    }
}

}  // namespace diag
