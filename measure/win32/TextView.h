// FlatEdit1: a read-only text view of our own. Its cost follows what it shows: a
// new text replaces the lines in place (TextViewModel), and the view paints only
// the lines in view that changed. It keeps what users and tools expect of a
// read-only multi-line edit: scroll bars, the wheel, keyboard scrolling and
// selection, Ctrl+C and a context menu with Copy, the caret as focus mark,
// WM_GETTEXT with the whole text, and the EM_ messages that read and set the
// selection and the scroll position.
//
// The empty text each poll starts with waits until the window's next message, so
// that the poll's lines meet the user's scroll position and selection, and a
// reader, a paint or the user always meets the newest text.
#pragma once

#include "base/win32/WindowBase.h"
#include "measure/TextViewModel.h"

#include <windows.h>

#include <uxtheme.h>

#include <string>
#include <vector>

namespace diag {

class TextView final : public WindowBase {
public:
    HWND Create(HWND parent, int id, HFONT font);
    // ANSI text, lines ending in CR LF.
    void SetText(const std::string& text);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT EditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ReplaceText(std::wstring_view text);
    void TakePendingClear();

    void OnSetFont(HFONT font);
    void OpenTheme();
    void OnNcPaint(HRGN region);
    void OnSize();
    void OnPaint();
    void PaintLine(HDC dc, std::size_t line, const RECT& row, COLORREF text, COLORREF background);
    void PaintSelection(HDC dc, std::size_t line, const RECT& row);
    bool OnKeyDown(WPARAM key);  // false for a key it leaves alone
    void OnMouseDown(LPARAM point, bool extend);
    void OnMouseMove(LPARAM point);
    void OnWheel(int delta, bool sideways);
    void OnScroll(int bar, WORD request);
    void OnContextMenu(LPARAM screenPoint);
    void OnFocus(bool gained);
    void Copy();

    // Repaints what a step of the user changed, from the state before it.
    struct Snapshot {
        std::size_t firstLine;
        int scrollX;
        TextPosition selectionStart;
        TextPosition selectionEnd;
    };
    Snapshot Now() const;
    void ShowChangesSince(const Snapshot& before);
    // The rows of those lines in view, right of fromX (pixels from the lines' start).
    void InvalidateLines(std::size_t first, std::size_t end, int fromX = 0);
    void UpdateScrollBars();
    void UpdateCaret();
    POINT ClientPointOf(TextPosition position);
    POINT TextPoint(LPARAM clientPoint) const;  // from the client area's to the text's top left
    int Margin() const { return margin_; }

    TextViewModel model_;
    HFONT font_ = nullptr;
    HTHEME theme_ = nullptr;
    int margin_ = 1;
    int charWidth_ = 1;  // the font's average, a step of sideways scrolling
    bool focused_ = false;
    bool selecting_ = false;  // the left button is down
    int wheelDelta_ = 0;
    bool pendingClear_ = false;
    SCROLLINFO vertical_{};  // as last set, so that an unchanged bar is not set again
    SCROLLINFO horizontal_{};
    std::wstring wide_;    // the last text, converted; kept for its room
    std::vector<int> dx_;  // the character widths of the line being painted
};

}  // namespace diag
