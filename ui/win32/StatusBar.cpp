#include "ui/win32/StatusBar.h"

#include "base/RuntimeFailure.h"
#include "base/win32/AnsiText.h"
#include "base/win32/UiFont.h"
#include "base/win32/WindowDpi.h"
#include "ui/win32/PlainWindow.h"

#include <commctrl.h>

#include <algorithm>

namespace diag {

namespace {

constexpr int kStatePart = 0;
constexpr int kProgressPart = 1;
constexpr int kRecordingPart = 2;
constexpr int kRecordingPaneWidth = 280;  // at 96 DPI
constexpr int kTextMargins = 8;           // at 96 DPI, both sides together
constexpr wchar_t kEllipsis[] = L"\u2026";

void Require(bool done) {
    if (!done) {
        throw ObjectNotSet();
    }
}

bool SetStatePaneWidth(HWND bar, int width) {
    // Each entry is a pane's right edge, and -1 runs to the end of the bar: a width of 300 gives 0
    // to 300 and 300 to the end.
    const int edges[] = {width, -1};
    return SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges)) != 0;
}

}  // namespace

void StatusBar::Create(HWND parent, int id, int hostId, int progressId) {
    bar_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
    progressHost_ = CreatePlainWindow(bar_, hostId, L"picProgressbar", COLOR_BTNFACE);
    progress_.Create(progressHost_, progressId);
}

void StatusBar::Show() {
    Require(bar_ != nullptr);
    ShowWindow(bar_, SW_SHOW);
}

void StatusBar::AddStatePane(const std::wstring& text, int width) {
    stateWidth_ = width;
    Require(SetStatePaneWidth(bar_, stateWidth_));
    SetStateText(text);
}

void StatusBar::SetDpi(HFONT font, int stateWidth) {
    SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (stateWidth_ != 0) {
        stateWidth_ = stateWidth;
        // This sets the bar back to two panes; Layout below puts the recording pane back if its
        // text is not empty.
        SetStatePaneWidth(bar_, stateWidth_);
    }
    Layout();
}

void StatusBar::AddProgressPane() {
    Require(progressHost_ != nullptr);
    progressPane_ = true;
    Layout();
}

void StatusBar::SetStateText(const std::wstring& text) {
    SendMessageW(bar_, SB_SETTEXTW, kStatePart, reinterpret_cast<LPARAM>(text.c_str()));
}

void StatusBar::SetRecordingText(const ElidableText& text) {
    const bool paneChanges = text.Empty() != recordingText_.Empty();
    recordingText_ = text;
    if (paneChanges) {
        Layout();
    } else if (!text.Empty()) {
        ShowRecordingText();
    }
}

void StatusBar::ShowRecordingText() {
    RECT pane{};
    SendMessageW(bar_, SB_GETRECT, kRecordingPart, reinterpret_cast<LPARAM>(&pane));
    // The size grip covers the pane's right end; the text keeps off the pane's borders.
    const int room = pane.right - pane.left - GetSystemMetrics(SM_CXVSCROLL) - ScaledForWindow(bar_, kTextMargins);
    HDC dc = GetDC(bar_);
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar_, WM_GETFONT, 0, 0)));
    const auto fits = [dc, room](const std::wstring& text) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent.cx <= room;
    };
    const std::wstring shown = ElidedInTheMiddle(WideFromAnsi(recordingText_.before), WideFromAnsi(recordingText_.part),
                                                 WideFromAnsi(recordingText_.after), std::wstring(kEllipsis), fits);
    SelectObject(dc, oldFont);
    ReleaseDC(bar_, dc);
    SendMessageW(bar_, SB_SETTEXTW, kRecordingPart, reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::PlaceRecordingPane() {
    if (stateWidth_ == 0 || (recordingText_.Empty() && !recordingPane_)) {
        return;  // the panes are not made yet, or as they were made
    }
    recordingPane_ = !recordingText_.Empty();
    RECT bar{};
    GetClientRect(bar_, &bar);
    const int recordingLeft =
        std::max(stateWidth_, static_cast<int>(bar.right) - ScaledForWindow(bar_, kRecordingPaneWidth));
    const int withRecording[] = {stateWidth_, recordingLeft, -1};
    const int withoutRecording[] = {stateWidth_, -1};
    if (recordingText_.Empty()) {
        SendMessageW(bar_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(withoutRecording));
    } else {
        SendMessageW(bar_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(withRecording));
        ShowRecordingText();
    }
}

void StatusBar::Layout() {
    // On WM_SIZE the status bar fits itself to its parent. This goes first because the pane edges
    // below are worked out from the bar's new width.
    SendMessageW(bar_, WM_SIZE, 0, 0);
    PlaceRecordingPane();
    RECT pane{};
    if (!progressPane_ || !SendMessageW(bar_, SB_GETRECT, kProgressPart, reinterpret_cast<LPARAM>(&pane))) {
        return;
    }
    // Keep clear of the size grip at the right end.
    const int right = pane.right - GetSystemMetrics(SM_CXVSCROLL);
    // The host is inset by 2 on each side. For a pane from 300 to 1000 and a scroll bar width of
    // 17, right is 983 and the host runs from 302 to 981.
    MoveWindow(progressHost_, pane.left + 2, pane.top + 2, right - pane.left - 4, pane.bottom - pane.top - 4, TRUE);
    RECT host{};
    GetClientRect(progressHost_, &host);
    MoveWindow(progress_.Handle(), 0, 0, host.right, host.bottom, TRUE);
}

int StatusBar::Height() const {
    RECT bounds{};
    // Its own visibility: the first layout runs before the frame is shown.
    const bool shown = bar_ != nullptr && (GetWindowLongW(bar_, GWL_STYLE) & WS_VISIBLE) != 0;
    if (!shown || !GetWindowRect(bar_, &bounds)) {
        return 0;
    }
    return bounds.bottom - bounds.top;
}

}  // namespace diag
