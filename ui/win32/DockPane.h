// A titled pane of the main window that hosts one working window under its
// caption strip. No close or auto-hide button.
#pragma once

#include "base/DpiScale.h"
#include "base/win32/WindowBase.h"

#include <windows.h>

namespace diag {

class DockPane final : public WindowBase {
public:
    // The pane's window text is its title; the hosted window becomes its child.
    // Null when the pane cannot be made.
    HWND Create(HWND parent, int id, const wchar_t* title, HWND hosted);
    HWND Handle() const { return window_; }
    // Caption height and font for the DPI; the hosted window moves under the caption.
    void SetDpi(unsigned dpi);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    RECT CaptionRect() const;
    void Form_Paint();
    void Form_Resize();
    LRESULT Form_SetText(WPARAM wParam, LPARAM lParam);

    int CaptionHeight() const;

    HWND hosted_ = nullptr;
    unsigned dpi_ = kDesignDpi;
};

}  // namespace diag
