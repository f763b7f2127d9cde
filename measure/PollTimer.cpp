#include "measure/PollTimer.h"

namespace diag {

namespace {
PollTimerView* timerView = nullptr;
bool enabled = false;
}  // namespace

void Main_SetPollTimerView(PollTimerView* view) {
    timerView = view;
    enabled = false;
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
