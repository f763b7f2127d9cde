/*
 * Looks at key messages before they are dispatched and moves the focus between the command bar and
 * the panes. PreTranslate lets messages for windows outside the frame pass, gives system keys to
 * OnSystemKey and ordinary key presses to OnKey, which hands them to OnCommandBarKey while the bar
 * has the focus. altAlone_ links the press of Alt to its release, and focusBeforeBar_ keeps the
 * window to return to between FocusCommandBar and LeaveCommandBar. Until Attach has set the frame,
 * every message passes untouched.
 */
#include "ui/win32/KeyboardNavigation.h"

#include <commctrl.h>

namespace diag {

namespace {

// The high bit means the key is down, as of the message being handled rather than this instant.
bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

bool TakesFocus(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

// EnumChildWindows also visits nested windows, so controls inside a child of the pane count too.
// TRUE keeps the enumeration going.
BOOL CALLBACK AddTabStop(HWND child, LPARAM stops) {
    if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0 && TakesFocus(child)) {
        reinterpret_cast<std::vector<HWND>*>(stops)->push_back(child);
    }
    return TRUE;
}

// The pane's windows that Tab stops at, in the order of their creation.
std::vector<HWND> TabStops(HWND pane) {
    std::vector<HWND> stops;
    EnumChildWindows(pane, &AddTabStop, reinterpret_cast<LPARAM>(&stops));
    return stops;
}

// Where the focus goes in a pane: its first tab stop, else its innermost first window
// (the value list's text).
HWND FocusTarget(HWND pane) {
    const std::vector<HWND> stops = TabStops(pane);
    if (!stops.empty()) {
        return stops.front();
    }
    HWND target = pane;
    // Goes down through first children and stops before a hidden or disabled one; a pane without a
    // usable child gets the focus itself.
    for (HWND child = GetWindow(pane, GW_CHILD); child != nullptr && TakesFocus(child);
         child = GetWindow(child, GW_CHILD)) {
        target = child;
    }
    return target;
}

}  // namespace

void KeyboardNavigation::Attach(HWND frame, HWND commandBar, HWND tree) {
    frame_ = frame;
    commandBar_ = commandBar;
    tree_ = tree;
}

void KeyboardNavigation::AddPane(HWND pane) {
    if (pane != nullptr) {
        panes_.push_back(pane);
    }
}

bool KeyboardNavigation::InFrame(HWND window) const {
    return frame_ != nullptr && window != nullptr && (window == frame_ || IsChild(frame_, window));
}

bool KeyboardNavigation::PreTranslate(const MSG& message) {
    if (!InFrame(message.hwnd)) {
        return false;
    }
    switch (message.message) {
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return OnSystemKey(message);
    case WM_KEYDOWN:
        // An ordinary key between Alt's press and release means Alt was not used alone.
        altAlone_ = false;
        return OnKey(message);
    default:
        return false;
    }
}

bool KeyboardNavigation::OnSystemKey(const MSG& message) {
    const bool down = message.message == WM_SYSKEYDOWN;
    if (message.wParam == VK_MENU) {
        // A repeat of the held key changes nothing; its release alone opens the bar.
        if (down) {
            // Bit 30 of lParam is set when the key was already down. The first press therefore
            // sets altAlone_, and a repeat after Alt+X cannot set it again.
            altAlone_ = altAlone_ || (message.lParam & (1 << 30)) == 0;
            return false;
        }
        const bool alone = altAlone_;
        altAlone_ = false;
        if (alone) {
            FocusCommandBar();
        }
        // Taking the release keeps the default window procedure from entering its menu mode as
        // well; after Alt with another key the release goes on.
        return alone;
    }
    altAlone_ = false;
    if (message.wParam != VK_F10) {
        return false;
    }
    // Shift+F10 is the context-menu key for the focused window; F10 alone opens the bar.
    if (down && ShiftDown()) {
        // The position -1 marks a context menu asked for by keyboard, not at a mouse point.
        SendMessageW(message.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(message.hwnd), -1);
    } else if (down) {
        FocusCommandBar();
    }
    // The release of F10 is taken as well as the press, or the default handling would activate the
    // menu.
    return true;
}

bool KeyboardNavigation::OnKey(const MSG& message) {
    if (GetFocus() == commandBar_ && commandBar_ != nullptr) {
        return OnCommandBarKey(message.wParam);
    }
    if (message.wParam == VK_F6) {
        MovePane(ShiftDown());
        return true;
    }
    // Ctrl+Tab is left alone, as is Tab when the focus is in none of the panes.
    if (message.wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
        const int pane = PaneOf(GetFocus());
        if (pane >= 0) {
            MoveInPane(panes_[pane], ShiftDown());
            return true;
        }
    }
    return false;
}

bool KeyboardNavigation::OnCommandBarKey(WPARAM key) {
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        MoveHotButton(-1);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        MoveHotButton(1);
        return true;
    case VK_RETURN:
    case VK_SPACE: {
        // The hot item is an index, -1 for none, whereas TB_ISBUTTONENABLED wants the command id,
        // so the button is fetched in between.
        const int hot = static_cast<int>(SendMessageW(commandBar_, TB_GETHOTITEM, 0, 0));
        TBBUTTON button{};
        if (hot < 0 || !SendMessageW(commandBar_, TB_GETBUTTON, hot, reinterpret_cast<LPARAM>(&button)) ||
            !SendMessageW(commandBar_, TB_ISBUTTONENABLED, button.idCommand, 0)) {
            return true;
        }
        // As a click: the focus goes back first, so that a dialog gives it back there.
        LeaveCommandBar();
        // Posted rather than sent, so the command runs only after this key has been dealt with.
        PostMessageW(frame_, WM_COMMAND, MAKEWPARAM(button.idCommand, BN_CLICKED),
                     reinterpret_cast<LPARAM>(commandBar_));
        return true;
    }
    case VK_ESCAPE:
        LeaveCommandBar();
        return true;
    case VK_TAB:
    case VK_F6:
        LeaveCommandBar();
        return false;
    default:
        return true;  // the bar takes no other key
    }
}

void KeyboardNavigation::FocusCommandBar() {
    // A modal dialog disables its owner; the bar must not take the focus from it.
    if (commandBar_ == nullptr || !IsWindowEnabled(frame_)) {
        return;
    }
    if (GetFocus() == commandBar_) {
        LeaveCommandBar();  // a second F10 gives the focus back, as a menu bar does
        return;
    }
    focusBeforeBar_ = GetFocus();
    SetFocus(commandBar_);
    // With no hot button, MoveHotButton(1) starts before the bar and lands on the first enabled
    // one.
    SendMessageW(commandBar_, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
    MoveHotButton(1);
}

void KeyboardNavigation::LeaveCommandBar() {
    SendMessageW(commandBar_, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
    // The remembered window may have been destroyed, hidden or disabled meanwhile; the tree then
    // takes the focus.
    SetFocus(InFrame(focusBeforeBar_) && TakesFocus(focusBeforeBar_) ? focusBeforeBar_ : tree_);
    focusBeforeBar_ = nullptr;
}

// The next enabled button from the hot one in the step's direction, round the bar.
void KeyboardNavigation::MoveHotButton(int step) {
    const int count = static_cast<int>(SendMessageW(commandBar_, TB_BUTTONCOUNT, 0, 0));
    int index = static_cast<int>(SendMessageW(commandBar_, TB_GETHOTITEM, 0, 0));
    if (index < 0) {
        // Starts just outside the bar, so that the first step reaches button 0 going forwards or
        // the last one going backwards.
        index = step > 0 ? -1 : count;
    }
    for (int tried = 0; tried < count; ++tried) {
        // Adding count keeps the sum from going negative: from 0 a step of -1 among 5 buttons
        // gives 4. At most count tries are made, so a bar with no enabled button ends the loop
        // with the hot item unchanged.
        index = (index + step + count) % count;
        TBBUTTON button{};
        if (SendMessageW(commandBar_, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)) &&
            (button.fsStyle & BTNS_SEP) == 0 && (button.fsState & TBSTATE_ENABLED) != 0) {
            SendMessageW(commandBar_, TB_SETHOTITEM, index, 0);
            return;
        }
    }
}

int KeyboardNavigation::PaneOf(HWND window) const {
    for (std::size_t pane = 0; pane < panes_.size(); ++pane) {
        if (window != nullptr && (window == panes_[pane] || IsChild(panes_[pane], window))) {
            return static_cast<int>(pane);
        }
    }
    return -1;
}

void KeyboardNavigation::MovePane(bool backwards) {
    const auto count = static_cast<int>(panes_.size());
    if (count == 0) {
        return;
    }
    const int current = PaneOf(GetFocus());
    // Going back is adding count - 1: of three panes, 0 leads to 2. With the focus outside the
    // panes, F6 enters the first and Shift+F6 the last.
    const int next = current < 0 ? (backwards ? count - 1 : 0) : (current + (backwards ? count - 1 : 1)) % count;
    SetFocus(FocusTarget(panes_[next]));
}

void KeyboardNavigation::MoveInPane(HWND pane, bool backwards) {
    const std::vector<HWND> stops = TabStops(pane);
    if (stops.empty()) {
        return;
    }
    const auto count = static_cast<int>(stops.size());
    int current = -1;
    for (int index = 0; index < count; ++index) {
        // The focus may be in a window inside a tab stop, which then counts as the current one. If
        // several match, the last is used.
        if (stops[index] == GetFocus() || IsChild(stops[index], GetFocus())) {
            current = index;
        }
    }
    const int next = current < 0 ? 0 : (current + (backwards ? count - 1 : 1)) % count;
    SetFocus(stops[next]);
}

}  // namespace diag
