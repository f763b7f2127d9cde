/*
 * Hosts the read-only text view and the polling timer in one window. WM_CREATE makes the font and
 * the view and ties the timer to this window, WM_SIZE stretches the view over the client area, and
 * each tick of the timer goes to Timer1_Timer. SetText passes a poll's lines straight to the view.
 */
#include "measure/win32/frmMeasure.h"

#include "base/ModalWindowGuard.h"
#include "base/WaitGuard.h"
#include "base/win32/AnsiText.h"
#include "base/win32/UiFont.h"
#include "measure/Measurement.h"

namespace diag {

namespace {

constexpr double kFlatEditPoints = 8.25;

}  // namespace

HWND FrmMeasure::Create(HWND parent) {
    if (!RegisterBoundClass(kValueListWindowClass, COLOR_WINDOW)) {
        return nullptr;
    }
    return CreateBound(0, kValueListWindowClass, L"frmMeasure", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, parent,
                       nullptr);
}

void FrmMeasure::SetText(const std::string& text) { flatEdit1View_.SetText(text); }

void FrmMeasure::Form_Load() {
    font_ = CreatePointFont(kFlatEditPoints);
    flatEdit1_ = flatEdit1View_.Create(window_, kFlatEdit1Id, font_);
    // This only names the window; no tick comes before SetEnabled(true).
    timer_.SetOwner(window_);
}

void FrmMeasure::Form_Resize() {
    RECT client{};
    if (flatEdit1_ != nullptr && GetClientRect(window_, &client)) {
        MoveWindow(flatEdit1_, 0, 0, client.right, client.bottom, TRUE);
    }
}

void FrmMeasure::Form_Unload() {
    timer_.SetOwner(nullptr);
    if (font_ != nullptr) {
        DeleteObject(font_);
        font_ = nullptr;
    }
    flatEdit1_ = nullptr;
}

LRESULT FrmMeasure::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Windows gives every process the same number for the same string, but only at run time, so
    // these messages cannot be case labels and are compared before the switch.
    static const UINT timerInterval = RegisterWindowMessageW(kTimer1IntervalMessage);
    static const UINT timerMarks = RegisterWindowMessageW(kTimer1MarksMessage);
    if (message == timerInterval) {
        return timer_.IntervalMs();
    }
    if (message == timerMarks) {
        // The marks are separate bits: both at once answer 3.
        return (Main_WaitRunning() ? kTimer1WaitRunningMark : 0) |
               (Main_ModalWindowOpen() ? kTimer1ModalWindowMark : 0);
    }
    switch (message) {
    case WM_CREATE:
        Form_Load();
        return 0;
    case WM_SIZE:
        Form_Resize();
        return 0;
    case WM_TIMER:
        if (wParam == kTimer1Id) {
            Timer1_Timer();
        }
        return 0;
    case WM_DESTROY:
        Form_Unload();
        return 0;
    default:
        return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace diag
