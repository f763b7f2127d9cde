// One configuration dialog of a running tarvexdiag.exe, worked from this process
// through the standard messages of its controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

class ConfigDialog {
public:
    // Waits for the program's dialog with this caption; throws after the time-out.
    ConfigDialog(DWORD processId, const std::wstring& caption);

    HWND Window() const { return dialog_; }
    bool IsOpen() const;
    // Waits until the dialog has gone; throws after the time-out.
    void WaitClosed() const;

    std::vector<std::wstring> Entries(int listId) const;
    std::wstring ChosenEntry(int listId) const;  // empty when none is chosen
    void Choose(int listId, const std::wstring& entry) const;
    bool IsEnabled(int controlId) const;
    std::wstring Text(int controlId) const;
    void SetText(int controlId, const std::wstring& text) const;
    bool IsChecked(int controlId) const;
    void SetChecked(int controlId, bool checked) const;
    int FocusedControl() const;  // 0 when the focus is elsewhere
    // The colour on the screen at a point of the dialog's client area.
    COLORREF ColourAt(int x, int y) const;

    // As the user does it: a click on a button, or a key in the focused control.
    void ClickButton(int buttonId) const;
    void PressKey(WORD virtualKey) const;
    // Waits for a message box of the program beside the dialog, closes it with
    // "OK" and answers its text.
    std::wstring CloseMessageBox() const;

private:
    HWND Item(int controlId) const;

    DWORD processId_;
    HWND dialog_ = nullptr;
};

class DiagDriver;

// "Samplerate" on the command bar, the rate chosen in the bus dialog of bus 0, "OK".
void ChooseMeasureRate(DiagDriver& program, const std::wstring& rate);

// Waits for the program's popup menu and chooses its item at position (from 0) with the keyboard.
void ChooseFromPopup(DWORD processId, int position);

}  // namespace e2e
