// FlatEdit1: a standard multi-line, read-only EDIT, so the user can select and
// copy and accessibility tools read it as an edit. A poll's text goes in with
// the redraw held off, keeping the user's scroll position and selection.
//
// Laying out a large text costs the EDIT far more than the poll itself, so a
// text goes in at once only when the poll's lines come and the control can be
// seen. The empty text each poll starts with, and any text while the program
// is minimised or hidden, waits: the control takes it before it handles its
// next message, so a reader, a paint or the user always meets the newest text.
#pragma once

#include <windows.h>

#include <string>

namespace diag {

class ValueEdit {
public:
    HWND Create(HWND parent, int id, HFONT font);
    void Release();  // the window is gone
    void SetText(const std::wstring& text);

private:
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    bool CanBeSeen() const;
    void TakePendingText();

    HWND window_ = nullptr;
    std::wstring pendingText_;
    bool pending_ = false;
};

}  // namespace diag
