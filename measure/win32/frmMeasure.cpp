#include "measure/win32/frmMeasure.h"

#include "base/win32/AnsiText.h"
#include "base/win32/UiFont.h"
#include "base/win32/WindowClass.h"
#include "measure/Measurement.h"

namespace diag {

namespace {

constexpr double kFlatEditPoints = 8.25;

FrmMeasure theWindow;

}  // namespace

HWND FrmMeasure::Create(HWND parent) {
    static const bool registered = RegisterWindowClass(kValueListWindowClass, &FrmMeasure::WindowProc, COLOR_WINDOW);
    if (!registered) {
        return nullptr;
    }
    return CreateWindowExW(0, kValueListWindowClass, L"frmMeasure", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void FrmMeasure::SetText(const std::string& text) { flatEdit1View_.SetText(WideFromAnsi(text)); }

void FrmMeasure::Form_Load(HWND window) {
    window_ = window;
    font_ = CreatePointFont(kFlatEditPoints);
    flatEdit1_ = flatEdit1View_.Create(window, kFlatEdit1Id, font_);
    timer_ = std::make_unique<Timer1>(window);
    Main_SetValueListView(this);
    Main_SetPollTimerView(timer_.get());
}

void FrmMeasure::Form_Resize() {
    RECT client{};
    if (flatEdit1_ != nullptr && GetClientRect(window_, &client)) {
        MoveWindow(flatEdit1_, 0, 0, client.right, client.bottom, TRUE);
    }
}

void FrmMeasure::Form_Unload() {
    Main_SetValueListView(nullptr);
    Main_SetPollTimerView(nullptr);
    KillTimer(window_, kTimer1Id);
    timer_.reset();
    if (font_ != nullptr) {
        DeleteObject(font_);
        font_ = nullptr;
    }
    flatEdit1View_.Release();
    flatEdit1_ = nullptr;
    window_ = nullptr;
}

LRESULT CALLBACK FrmMeasure::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT timerInterval = RegisterWindowMessageW(kTimer1IntervalMessage);
    if (message == timerInterval) {
        return theWindow.timer_ ? theWindow.timer_->IntervalMs() : 0;
    }
    switch (message) {
    case WM_CREATE:
        theWindow.Form_Load(window);
        return 0;
    case WM_SIZE:
        theWindow.Form_Resize();
        return 0;
    case WM_TIMER:
        if (wParam == kTimer1Id) {
            Timer1_Timer();
        }
        return 0;
    case WM_DESTROY:
        theWindow.Form_Unload();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace diag
