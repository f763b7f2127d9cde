// FlatEdit1: a standard multi-line, read-only EDIT, so the user can select and
// copy and accessibility tools read it as an edit. A poll's text goes in with
// the redraw held off, keeping the user's scroll position and selection.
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
    HWND window_ = nullptr;
};

}  // namespace diag
