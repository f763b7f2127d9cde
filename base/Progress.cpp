#include "base/Progress.h"

#include "base/BaseState.h"

#include <chrono>
#include <thread>

namespace diag {

namespace {

void Sleep(std::uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

void Main_SetProgressView(ProgressView* view) { TheBaseState.progressView = view; }

void Main_ProgressReset(std::int32_t steps) {
    ProgressView* const progressView = TheBaseState.progressView;
    if (progressView == nullptr) {
        return;
    }
    progressView->SetMaximum(steps);
    progressView->SetMinimum(0);
    progressView->SetValue(0);
}

void Main_ProgressStep() {
    ProgressView* const progressView = TheBaseState.progressView;
    if (progressView == nullptr) {
        return;
    }
    progressView->SetValue(progressView->Value() + 1);
    progressView->PumpMessages();
}

void Main_SetPause(std::function<void(std::uint32_t milliseconds)> newPause) {
    TheBaseState.pause = std::move(newPause);
}

void Main_Pause(std::uint32_t milliseconds) {
    if (TheBaseState.pause) {
        TheBaseState.pause(milliseconds);
    } else {
        Sleep(milliseconds);
    }
}

}  // namespace diag
