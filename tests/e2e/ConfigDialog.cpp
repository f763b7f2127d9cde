/*
 * Works a dialog of another process through window messages. The constructor waits for a visible
 * window with the given caption and keeps its handle; the other methods then reach its controls by
 * id, mostly through Item, which throws when there is none. Reading and setting are sent and have
 * taken effect on return, while clicks and keys are posted, so a caller follows them with
 * WaitClosed or CloseMessageBox. Waits that run out throw.
 */
#include "ConfigDialog.h"

#include "DiagDriver.h"
#include "config/win32/ConfigDialogIds.h"
#include "ui/CommandTable.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = 20s;
constexpr auto kPoll = 50ms;

// Looks at least every 50 ms or so for up to 20 s, because the window opens some time after the
// action that asked for it.
HWND WaitForWindow(DWORD processId, const wchar_t* className, const std::wstring& caption) {
    const auto end = Clock::now() + kTimeout;
    while (Clock::now() < end) {
        if (HWND found = VisibleWindowOf(processId, className, caption)) {
            return found;
        }
        std::this_thread::sleep_for(kPoll);
    }
    throw std::runtime_error("no window of class " + std::string(className, className + wcslen(className)));
}

// GetFocus knows only the calling thread's windows, so the dialog's thread is asked instead. If
// the query fails, the zeroed structure gives a null focus.
HWND FocusOf(HWND dialog) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
    return thread.hwndFocus;
}

}  // namespace

ConfigDialog::ConfigDialog(DWORD processId, const std::wstring& caption)
    : processId_(processId), dialog_(WaitForWindow(processId, L"#32770", caption)) {
    // Let it finish its set-up before we look at it.
    DWORD_PTR ignored = 0;
    // WM_NULL does nothing, but it is answered only once the dialog's thread handles messages
    // again. After 5 s the constructor goes on without an answer.
    SendMessageTimeoutW(dialog_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
}

// A dialog that is hidden but not destroyed counts as closed too.
bool ConfigDialog::IsOpen() const { return IsWindow(dialog_) && IsWindowVisible(dialog_); }

void ConfigDialog::WaitClosed() const {
    const auto end = Clock::now() + kTimeout;
    while (IsOpen()) {
        if (Clock::now() > end) {
            throw std::runtime_error("the dialog stays open");
        }
        std::this_thread::sleep_for(kPoll);
    }
}

HWND ConfigDialog::Item(int controlId) const {
    HWND item = GetDlgItem(dialog_, controlId);
    if (item == nullptr) {
        throw std::runtime_error("the dialog has no control " + std::to_string(controlId));
    }
    return item;
}

// List-box texts of combo boxes are copied across processes by the system.
std::vector<std::wstring> ConfigDialog::Entries(int listId) const {
    const auto count = SendMessageW(Item(listId), CB_GETCOUNT, 0, 0);
    std::vector<std::wstring> entries;
    for (LRESULT index = 0; index < count; ++index) {
        // CB_GETLBTEXT takes no buffer size, so an entry must have fewer than 256 characters.
        wchar_t text[256] = L"";
        SendMessageW(Item(listId), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

// With nothing chosen the result is an empty string, not an error.
std::wstring ConfigDialog::ChosenEntry(int listId) const {
    const auto chosen = SendMessageW(Item(listId), CB_GETCURSEL, 0, 0);
    return chosen == CB_ERR ? std::wstring() : Entries(listId).at(static_cast<std::size_t>(chosen));
}

// The text must match exactly, and the first match wins. CB_SETCURSEL sends the dialog no
// selection-change notice, so code that waits for that notice does not run.
void ConfigDialog::Choose(int listId, const std::wstring& entry) const {
    const std::vector<std::wstring> entries = Entries(listId);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index] == entry) {
            SendMessageW(Item(listId), CB_SETCURSEL, index, 0);
            return;
        }
    }
    throw std::runtime_error("no such entry");
}

bool ConfigDialog::IsEnabled(int controlId) const { return IsWindowEnabled(Item(controlId)) != FALSE; }

// Text beyond 255 characters is cut off, as the buffer also holds the closing zero.
std::wstring ConfigDialog::Text(int controlId) const {
    wchar_t text[256] = L"";
    SendMessageW(Item(controlId), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

void ConfigDialog::SetText(int controlId, const std::wstring& text) const {
    SendMessageW(Item(controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool ConfigDialog::IsChecked(int controlId) const {
    return SendMessageW(Item(controlId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Sets the mark alone: unlike a user's click, BM_SETCHECK sends the dialog no BN_CLICKED.
void ConfigDialog::SetChecked(int controlId, bool checked) const {
    SendMessageW(Item(controlId), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Gives 0 when nothing has the focus or when the focused window is not a direct child of the
// dialog.
int ConfigDialog::FocusedControl() const {
    // A drop-down list box has the focus itself; an edit field too.
    HWND focus = FocusOf(dialog_);
    return focus != nullptr && GetParent(focus) == dialog_ ? GetDlgCtrlID(focus) : 0;
}

// The point is in the dialog's client area, but the pixel is read from the screen, so a window
// lying over the dialog would be read instead. Pending painting is finished first.
COLORREF ConfigDialog::ColourAt(int x, int y) const {
    RedrawWindow(dialog_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    POINT point{x, y};
    ClientToScreen(dialog_, &point);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Posted, because the button's handler may open a message box, and a sent message would not return
// until that box was closed.
void ConfigDialog::ClickButton(int buttonId) const {
    PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(Item(buttonId)));
}

// The dialog's own loop hands keys to the dialog manager, as it does the user's.
void ConfigDialog::PressKey(WORD virtualKey) const {
    HWND focus = FocusOf(dialog_);
    HWND target = focus != nullptr ? focus : dialog_;
    PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
    // The two top bits mark a key that was down and is now released; the 1 is the repeat count.
    PostMessageW(target, WM_KEYUP, virtualKey, 0xC0000001);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(dialog_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
}

// The text is read before OK is posted, since the box and its control are gone afterwards. The
// dialog's own handle goes into the search because a message box has the same window class.
std::wstring ConfigDialog::CloseMessageBox() const {
    const auto end = Clock::now() + kTimeout;
    while (Clock::now() < end) {
        HWND box = VisibleWindowOf(processId_, L"#32770", L"", dialog_);
        // A message box holds its text in a static control with id 0xFFFF.
        if (box != nullptr && GetDlgItem(box, 0xFFFF) != nullptr) {
            wchar_t text[1024] = L"";
            SendDlgItemMessageW(box, 0xFFFF, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return text;
        }
        std::this_thread::sleep_for(kPoll);
    }
    throw std::runtime_error("no message box");
}

// The menu opens with no item marked, so the first Down marks position 0: position 2 takes three
// Downs, then Return.
void ChooseFromPopup(DWORD processId, int position) {
    HWND menu = WaitForWindow(processId, L"#32768", L"");
    for (int step = 0; step <= position; ++step) {
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
    }
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 1);
}

// Bus 0 must be the bus the command acts on, as its caption is the one awaited. Returns once the
// dialog has closed, without waiting for the program's next state.
void ChooseMeasureRate(DiagDriver& program, const std::wstring& rate) {
    DWORD processId = 0;
    GetWindowThreadProcessId(program.MainWindow(), &processId);
    program.Click(diag::CMD_SAMPLERATE);
    const ConfigDialog dialog(processId, L"Bus: 0");
    dialog.Choose(diag::control::CBMeasureRate, rate);
    dialog.ClickButton(diag::control::cmdOK);
    dialog.WaitClosed();
}

}  // namespace e2e
