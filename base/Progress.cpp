/*
 * Drives an optional progress bar and a replaceable pause for waits; without a view, the progress
 * calls do nothing.
 */
#include "base/Progress.h"

#include <chrono>
#include <thread>

namespace diag {

namespace {

ProgressView* progressView = nullptr;

void Sleep(std::uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

std::function<void(std::uint32_t)> pause = Sleep;

}  // namespace

void Main_SetProgressView(ProgressView* view) { progressView = view; }

void Main_ProgressReset(std::int32_t steps) {
    if (progressView == nullptr) {
        return;
    }
    progressView->SetMaximum(steps);
    progressView->SetMinimum(0);
    progressView->SetValue(0);
}

void Main_ProgressStep() {
    if (progressView == nullptr) {
        return;
    }
    progressView->SetValue(progressView->Value() + 1);
    // Window events run nested in this call, even when the value is beyond the range and the bar
    // stays put.
    progressView->PumpMessages();
}

void Main_SetPause(std::function<void(std::uint32_t milliseconds)> newPause) {
    // An empty function restores the real sleep, as calling an empty std::function would throw.
    pause = newPause ? std::move(newPause) : Sleep;
}

void Main_Pause(std::uint32_t milliseconds) { pause(milliseconds); }

}  // namespace diag
