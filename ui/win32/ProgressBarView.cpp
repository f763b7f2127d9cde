/*
 * Wraps a progress control and keeps its own copy of both limits, since the control takes them as
 * a pair. Limits set before Create are remembered and sent once the control exists.
 */
#include "ui/win32/ProgressBarView.h"

#include "base/win32/MessagePump.h"

#include <commctrl.h>

namespace diag {

void ProgressBarView::Create(HWND host, int id) {
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"ProgressBar1", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 0, 0, 0, host,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    ApplyRange();
}

void ProgressBarView::ApplyRange() { SendMessageW(bar_, PBM_SETRANGE32, minimum_, maximum_); }

void ProgressBarView::SetMaximum(std::int32_t maximum) {
    maximum_ = maximum;
    ApplyRange();
}

void ProgressBarView::SetMinimum(std::int32_t minimum) {
    minimum_ = minimum;
    ApplyRange();
}

std::int32_t ProgressBarView::Value() const {
    // Before Create there is no control to ask, so the lower limit stands for "nothing done yet".
    return bar_ == nullptr ? minimum_ : static_cast<std::int32_t>(SendMessageW(bar_, PBM_GETPOS, 0, 0));
}

void ProgressBarView::SetValue(std::int32_t value) {
    // A value outside the limits is dropped, not clamped: with 0 to 100, 120 leaves the bar where
    // it was.
    if (value < minimum_ || value > maximum_) {
        return;
    }
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(value), 0);
    // The bar is all the user sees move during a wait: paint it now.
    UpdateWindow(bar_);
}

void ProgressBarView::PumpMessages() { PumpPendingMessages(); }

}  // namespace diag
