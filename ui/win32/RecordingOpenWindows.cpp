/*
 * Asks for a recording and its channels, then shows progress while the caller reads the file.
 * Reading runs on the thread that owns the windows: BeginReading puts up the progress window and
 * disables the owner, the caller then calls ReadingStep repeatedly, and EndReading undoes it all.
 * Messages are handled inside ReadingStep, so a cancel is just a flag that its return value hands
 * to the caller. EndReading has to follow BeginReading after a cancelled or failed read too, or
 * the owner stays disabled.
 */
#include "ui/win32/RecordingOpenWindows.h"

#include "base/DpiScale.h"
#include "base/win32/AnsiText.h"
#include "base/win32/CenterForm.h"
#include "base/win32/MessagePump.h"
#include "base/win32/UiFont.h"
#include "base/win32/WindowDpi.h"
#include "config/win32/ModalDialog.h"
#include "ui/win32/RecordingDialogIds.h"
#include "ui/win32/SaveFileDialog.h"

#include <commctrl.h>

#include <algorithm>

namespace diag {

namespace {

// A fixed range for the bar, because its positions are 32-bit while the byte counts are 64-bit.
constexpr int kProgressSteps = 1000;
constexpr double kFontPoints = 8.25;

std::vector<std::size_t> SelectedItems(HWND list) {
    // LB_GETSELCOUNT answers LB_ERR, which is -1, for a single-selection list; the clamp to 0
    // turns that into an empty choice instead of a huge vector size.
    const auto count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
    std::vector<int> items(static_cast<std::size_t>(std::max<LRESULT>(count, 0)));
    if (!items.empty()) {
        SendMessageW(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
    }
    return {items.begin(), items.end()};
}

}  // namespace

std::optional<std::filesystem::path> RecordingOpenWindows::AskRecordingPath() {
    return AskOpenFile(owner_, SavedFile::Values);
}

std::optional<std::vector<std::size_t>> RecordingOpenWindows::ChooseRecordedChannels(
    const std::vector<std::string>& names, const std::vector<std::size_t>& plotted, std::size_t most) {
    // Stays empty unless confirm accepts a choice, so leaving the dialog in another way returns
    // nullopt.
    std::optional<std::vector<std::size_t>> chosen;
    DialogHandlers handlers;
    handlers.fill = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_RECORDED_CHANNEL_LIST);
        // List positions serve as indices into names, both for plotted and for the result, so the
        // list has to keep the order of adding: a sorting style in the template would mix up the
        // channels.
        for (const std::string& name : names) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromAnsi(name).c_str()));
        }
        for (const std::size_t item : plotted) {
            SendMessageW(list, LB_SETSEL, TRUE, static_cast<LPARAM>(item));
        }
    };
    handlers.confirm = [&](HWND dialog) {
        const std::vector<std::size_t> items = SelectedItems(GetDlgItem(dialog, IDC_RECORDED_CHANNEL_LIST));
        // Both limits are checked before chosen is touched, so a refused choice leaves no trace.
        // With most = 8, nine selected items bring up the warning and false.
        if (items.empty() || items.size() > most) {
            const std::wstring text = items.empty()
                                          ? L"Choose a channel to plot."
                                          : L"The chart plots up to " + std::to_wstring(most) + L" channels; " +
                                                std::to_wstring(items.size()) + L" are chosen.";
            MessageBoxW(dialog, text.c_str(), L"Recorded Channels", MB_OK | MB_ICONWARNING);
            return false;
        }
        // The plotted ones keep their places; the others follow in the file's order.
        std::vector<std::size_t> order;
        // Example: plotted {5, 2} and selected {1, 2, 5} give {5, 2} here, then 1 is appended, so
        // the result is {5, 2, 1}. A plotted channel that was deselected drops out.
        std::copy_if(plotted.begin(), plotted.end(), std::back_inserter(order),
                     [&](std::size_t item) { return std::find(items.begin(), items.end(), item) != items.end(); });
        std::copy_if(items.begin(), items.end(), std::back_inserter(order), [&](std::size_t item) {
            return std::find(plotted.begin(), plotted.end(), item) == plotted.end();
        });
        chosen = order;
        return true;
    };
    RunModalDialog(owner_, IDD_RecordedChannels, "Recorded Channels", handlers);
    return chosen;
}

void RecordingOpenWindows::BeginReading(const std::string& fileName) {
    // Cleared before the early returns below, so a cancel from the previous file cannot stop this
    // one. When the window cannot be made, reading still works, just without progress, and the
    // owner stays enabled.
    cancelled_ = false;
    if (!RegisterBoundClass(kReadingWindowClass, COLOR_BTNFACE)) {
        return;
    }
    const unsigned dpi = WindowDpi(owner_);
    const int width = ScaledForDpi(360, dpi);
    const int height = ScaledForDpi(130, dpi);
    if (CreateBound(WS_EX_DLGMODALFRAME, kReadingWindowClass, L"Open Recording", WS_POPUP | WS_CAPTION, owner_,
                    nullptr) == nullptr) {
        return;
    }
    // The size comes first because CreateControls lays out from the client rectangle and the
    // centring needs the final size.
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CreateControls(fileName);
    Utils_CenterForm(window_);
    EnableWindow(owner_, FALSE);
    ShowWindow(window_, SW_SHOW);
    // Paints now, since no messages are pumped until the first ReadingStep.
    UpdateWindow(window_);
}

void RecordingOpenWindows::CreateControls(const std::string& fileName) {
    const unsigned dpi = WindowDpi(window_);
    RECT client{};
    GetClientRect(window_, &client);
    const int gap = ScaledForDpi(10, dpi);
    const int line = ScaledForDpi(18, dpi);
    const int inner = client.right - 2 * gap;
    font_ = CreatePointFont(kFontPoints);
    // Note the parameter order: left comes last, after the height.
    const auto child = [&](const wchar_t* className, const std::wstring& text, DWORD style, int id, int top, int w,
                           int h, int left) {
        HWND control = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, left, top, w, h,
                                       window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return control;
    };
    child(L"STATIC", L"Reading " + WideFromAnsi(fileName) + L"...", SS_LEFT | SS_ENDELLIPSIS, kReadingTextId, gap,
          inner, line, gap);
    // With a gap of 10 and a line of 18 the bar starts at 10 + 18 + 5 = 33.
    progress_ = child(PROGRESS_CLASSW, L"", 0, kReadingProgressId, gap + line + gap / 2, inner, line, gap);
    SendMessageW(progress_, PBM_SETRANGE32, 0, kProgressSteps);
    const int buttonWidth = ScaledForDpi(90, dpi);
    const int buttonHeight = ScaledForDpi(26, dpi);
    // The id IDCANCEL is what HandleMessage looks for in WM_COMMAND.
    HWND cancel = child(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, client.bottom - gap - buttonHeight,
                        buttonWidth, buttonHeight, client.right - gap - buttonWidth);
    SetFocus(cancel);
}

bool RecordingOpenWindows::ReadingStep(std::uint64_t done, std::uint64_t total) {
    // Multiplying before dividing keeps the fraction: 50 of 200 gives 50 * 1000 / 200 = 250,
    // whereas 50 / 200 alone would be 0. An unknown total of 0 leaves the bar as it is.
    if (progress_ != nullptr && total > 0) {
        SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(done * kProgressSteps / total), 0);
    }
    PumpPendingMessages();  // the "Cancel" click, and the windows' repaints
    // Read after the pump, which may have run HandleMessage and set the flag during this very
    // call.
    return !cancelled_;
}

void RecordingOpenWindows::EndReading() {
    // Enabled before the progress window goes: if the owner were still disabled then, Windows
    // would activate another program's window.
    EnableWindow(owner_, TRUE);
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    progress_ = nullptr;
    // The controls use the font until they are destroyed with their window, so it is deleted after
    // that.
    if (font_ != nullptr) {
        DeleteObject(font_);
        font_ = nullptr;
    }
    SetActiveWindow(owner_);
}

LRESULT RecordingOpenWindows::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || (message == WM_KEYDOWN && wParam == VK_ESCAPE)) {
        cancelled_ = true;
        return 0;
    }
    // Not passed on, because the default handling of WM_CLOSE destroys the window while the read
    // is still running; EndReading removes it.
    if (message == WM_CLOSE) {
        cancelled_ = true;
        return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace diag
