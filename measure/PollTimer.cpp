#include "measure/PollTimer.h"

#include "measure/MeasureState.h"
#include "measure/PollReports.h"

namespace diag {

void Main_SetPollTimerView(PollTimerView* view) {
    // A new timer starts a new program's polling: off, nothing reported yet.
    TheMeasureState.pollTimerView = view;
    TheMeasureState.pollTimerEnabled = false;
    Main_PollReports().Forget();
}

bool Timer1_Enabled() { return TheMeasureState.pollTimerEnabled; }

void Timer1_SetEnabled(bool on) {
    TheMeasureState.pollTimerEnabled = on;
    if (TheMeasureState.pollTimerView != nullptr) {
        TheMeasureState.pollTimerView->SetEnabled(on);
    }
}

void Timer1_PumpMessages() {
    if (TheMeasureState.pollTimerView != nullptr) {
        TheMeasureState.pollTimerView->PumpMessages();
    }
}

}  // namespace diag
