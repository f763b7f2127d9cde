// The frame's keys, looked at before a message is dispatched: F6 and Shift+F6 move
// between the panes, Tab inside a pane's window; F10, or Alt pressed and let go alone,
// puts the focus on the command bar, where the arrow keys move between its enabled
// buttons, Enter or Space runs one and Escape gives the focus back. Alt with a letter
// goes on to the window as usual.
#pragma once

#include <windows.h>

#include <vector>

namespace diag {

class KeyboardNavigation {
public:
    void Attach(HWND frame, HWND commandBar, HWND tree);
    void AddPane(HWND pane);  // in the order F6 visits them
    // True when the message was a key of the navigation: it is not dispatched then.
    bool PreTranslate(const MSG& message);

private:
    bool OnSystemKey(const MSG& message);
    bool OnKey(const MSG& message);
    bool OnCommandBarKey(WPARAM key);
    void FocusCommandBar();
    void LeaveCommandBar();
    void MovePane(bool backwards);
    void MoveInPane(HWND pane, bool backwards);
    int PaneOf(HWND window) const;
    void MoveHotButton(int step);
    bool InFrame(HWND window) const;

    HWND frame_ = nullptr;
    HWND commandBar_ = nullptr;
    HWND tree_ = nullptr;
    std::vector<HWND> panes_;
    HWND focusBeforeBar_ = nullptr;
    bool altAlone_ = false;  // Alt is down and no other key came since
};

}  // namespace diag
