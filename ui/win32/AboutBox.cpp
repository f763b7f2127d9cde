#include "ui/win32/AboutBox.h"

#include "base/win32/AnsiText.h"
#include "base/win32/CenterForm.h"
#include "base/win32/Clipboard.h"
#include "base/win32/UiFont.h"
#include "base/win32/WindowBase.h"
#include "base/win32/WindowDpi.h"

#include <algorithm>
#include <string_view>

namespace diag {

namespace {

// The design's sizes at 96 DPI, as a message box has them.
constexpr int kMargin = 11;
constexpr int kGap = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonPadding = 16;
// The path's static control shortens a path that only just fits its own width: one more
// pixel, at any DPI, and a path that fits is shown whole.
constexpr int kPathRoom = 1;
constexpr int kWorkAreaShare = 75;  // per cent of the screen's width, at most

// A dialog without controls of its template: the box makes its own.
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE header{DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, 0, 0};
    WORD menu = 0;
    WORD windowClass = 0;
    WCHAR title = 0;
};

class AboutBox final : public WindowBase {
public:
    explicit AboutBox(const AboutText& text) : text_(text) {}
    void Run(HWND owner) {
        static const EmptyDialogTemplate empty;
        RunBoundDialog(empty.header, owner);
    }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_INITDIALOG:
            Form_Load();
            return FALSE;  // the focus is set
        case WM_COMMAND:
            Form_Command(LOWORD(wParam));
            return TRUE;
        default:
            return DefaultHandling(message, wParam, lParam);
        }
    }

    HWND AddControl(const wchar_t* windowClass, const std::wstring& text, DWORD style, int id) {
        HWND control =
            CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return control;
    }

    // The text's size as the box's font draws it, lines broken where the text breaks them.
    SIZE Extent(const std::wstring& text) const {
        HDC dc = GetDC(window_);
        const HGDIOBJ old = SelectObject(dc, font_);
        RECT bounds{};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(window_, dc);
        return {bounds.right, bounds.bottom};
    }

    int Scaled(int pixelsAt96) const { return ScaledForWindow(window_, pixelsAt96); }

    // Three quarters of the width of the screen the box opens on, less its margins and frame.
    int WidestContent() const {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(GetParent(window_), MONITOR_DEFAULTTOPRIMARY), &monitor);
        const int screen = monitor.rcWork.right - monitor.rcWork.left;
        RECT frame{};
        AdjustWindowRectEx(&frame, GetWindowLongW(window_, GWL_STYLE), FALSE, GetWindowLongW(window_, GWL_EXSTYLE));
        return std::max<int>(0, screen * kWorkAreaShare / 100 - 2 * Scaled(kMargin) - (frame.right - frame.left));
    }

    void Form_Load() {
        SetWindowTextW(window_, L"About tarvexdiag");
        font_ = UiFontForDpi(WindowDpi(window_));
        const bool withPath = !text_.libraryPath.empty();
        const Line program = AddLine(text_.program, SS_LEFT, kAboutProgramId);
        const Line label = AddLine(text_.libraryLabel, SS_LEFT, kAboutLibraryLabelId);
        Line path = withPath ? AddLine(text_.libraryPath, SS_LEFT | SS_PATHELLIPSIS, kAboutLibraryPathId) : Line{};
        path.size.cx += withPath ? kPathRoom : 0;
        const Line library = AddLine(text_.library, SS_LEFT, kAboutLibraryId);
        HWND copy =
            withPath ? AddControl(L"BUTTON", L"&Copy Path", WS_TABSTOP | BS_PUSHBUTTON, kAboutCopyPathId) : nullptr;
        HWND ok = AddControl(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);

        const int gap = Scaled(kGap);
        const SIZE button{std::max<LONG>(Scaled(kButtonWidth), Extent(L"&Copy Path").cx + Scaled(kButtonPadding)),
                          std::max<LONG>(Scaled(kButtonHeight), Extent(L"OK").cy + Scaled(kButtonPadding) / 2)};
        const int buttons = copy != nullptr ? 2 * button.cx + gap : button.cx;
        const int width = std::min<int>(
            std::max<LONG>({buttons, program.size.cx, label.size.cx, path.size.cx, library.size.cx}), WidestContent());

        const int margin = Scaled(kMargin);
        int top = margin;
        PlaceLine(program, width, top);
        top += gap;
        PlaceLine(label, width, top);
        PlaceLine(path, width, top);
        PlaceLine(library, width, top);
        top += gap;
        const int right = margin + width;
        MoveWindow(ok, right - button.cx, top, button.cx, button.cy, FALSE);
        if (copy != nullptr) {
            MoveWindow(copy, right - 2 * button.cx - gap, top, button.cx, button.cy, FALSE);
        }
        RECT frame{0, 0, right + margin, top + button.cy + margin};
        AdjustWindowRectEx(&frame, GetWindowLongW(window_, GWL_STYLE), FALSE, GetWindowLongW(window_, GWL_EXSTYLE));
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Utils_CenterForm(window_);
        SetFocus(ok);
    }

    // A static of one or more lines and the size its text needs.
    struct Line {
        HWND control = nullptr;
        SIZE size{};
    };

    Line AddLine(const std::wstring& text, DWORD style, int id) {
        return {AddControl(L"STATIC", text, style | SS_NOPREFIX, id), Extent(text)};
    }

    // Below the lines placed so far, as wide as the box's content.
    void PlaceLine(const Line& line, int width, int& top) const {
        if (line.control != nullptr) {
            MoveWindow(line.control, Scaled(kMargin), top, width, line.size.cy, FALSE);
            top += line.size.cy;
        }
    }

    void Form_Command(int id) {
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(window_, id);
        } else if (id == kAboutCopyPathId) {
            CopyPath();
        }
    }

    void CopyPath() {
        const std::wstring& path = text_.libraryPath;
        const std::string_view bytes(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
        std::string fault;
        if (!PutOnClipboard(window_, CF_UNICODETEXT, {bytes}, fault)) {
            const std::wstring text = L"The path cannot go onto the clipboard: " + WideFromAnsi(fault) + L".";
            MessageBoxW(window_, text.c_str(), L"About tarvexdiag", MB_OK | MB_ICONWARNING);
        }
    }

    const AboutText& text_;
    HFONT font_ = nullptr;  // shared, not ours
};

}  // namespace

void ShowAboutBox(HWND owner, const AboutText& text) {
    AboutBox box(text);
    box.Run(owner);
}

}  // namespace diag
