// Drives a running tarvexdiag.exe from a separate process, through the standard
// messages of its controls, as a screen reader or UI-automation tool would.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct TreeNode {
    std::wstring text;
    int depth = 0;
    int imageId = 0;  // the image id of its picture, 0 for none
    bool expanded = false;
    bool selected = false;
    bool hasChildren = false;
};

struct ToolbarButton {
    int id = 0;  // 0 for a separator
    std::wstring caption;
    bool enabled = false;
    bool hasPicture = false;
    RECT place{};  // on the screen
};

// A folder with a copy of the program, and what lies beside it.
struct ProgramFolder {
    std::wstring path;  // without a trailing backslash
    bool withLibrary = true;
    bool withIcons = true;
};

// The folder of the driver's own executable (where the build puts every binary).
std::wstring BinaryFolder();
// Makes folder \ name beside the binaries, with the program and what is asked for.
ProgramFolder MakeProgramFolder(const std::wstring& name, bool withLibrary, bool withIcons);
void WriteTextFile(const std::wstring& path, const std::string& text);
// The file's lines without their ends (none when it is missing), e.g. the simulated library's trace.
std::vector<std::string> ReadTextLines(const std::wstring& path);
// What the display shows in a rectangle of the screen, as 0xRRGGBB values, row by row from the top.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// Throws, naming the failed call, when the capture fails.
ScreenPixels CaptureScreen(const RECT& rect);
// The window on the screen once it has painted; a capture that fails or is uniformly black is
// taken again after another paint, and after patience the failure is thrown, never returned.
ScreenPixels CaptureWindow(HWND window, std::chrono::milliseconds patience);

// Sends the message to a control of the program and hands back its answer; throws, naming
// what was asked, when the control is missing or gone or does not answer in time.
LRESULT Ask(HWND control, UINT message, WPARAM wParam, LPARAM lParam, const char* what);
// A control's window text, through WM_GETTEXT (Ask).
std::wstring ControlText(HWND control);

// A visible top-level window of the process of the class (a dialog #32770, the popup menu
// #32768), with the caption (empty: any), other than except. Null when there is none.
HWND VisibleWindowOf(DWORD processId, const wchar_t* className, const std::wstring& caption = L"",
                     HWND except = nullptr);

class DiagDriver {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the program in the folder; scenario: path of a simulator scenario, or empty;
    // arguments: the rest of its command line.
    DiagDriver(const ProgramFolder& folder, const std::wstring& scenario, const std::wstring& arguments = L"");
    ~DiagDriver();  // ends the program if it still runs
    DiagDriver(const DiagDriver&) = delete;
    DiagDriver& operator=(const DiagDriver&) = delete;

    // Waits until the main window is visible and not busy, closing message boxes on the way.
    void WaitForWindow();
    // Waits until the state pane reads text, closing message boxes on the way.
    void WaitForStateText(const std::wstring& text);
    // Waits for condition, closing message boxes unless told to leave them (a dialog of the
    // program is a window of the same class); throws after the time-out.
    enum class Boxes { Close, Leave };
    void WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout, const char* what,
                   Boxes boxes = Boxes::Close);

    // Every message box text seen so far (each box is closed with OK), and forgets them.
    std::vector<std::wstring> TakeMessages();

    HWND MainWindow() const { return main_; }
    HANDLE Process() const { return process_.hProcess; }
    HANDLE MainThread() const { return process_.hThread; }  // the user-interface thread
    HWND Control(int id) const;                             // a descendant of the main window by control id
    // VisibleWindowOf the program.
    HWND ProgramWindow(const wchar_t* className, const std::wstring& caption = L"") const;
    std::wstring Caption() const;
    // The text of the value list ("Measurement values"), empty without one.
    std::wstring ValueListText() const;

    std::vector<TreeNode> ReadTree() const;
    bool TreeHasImages() const;
    void SelectNode(const std::wstring& text);
    // As a click on the node's "+": a folded node's children join the control then.
    void ExpandNode(const std::wstring& text);
    void ExpandAll();
    // Where the node's text shows on the screen, scrolled into view first.
    RECT NodeScreenRect(const std::wstring& text) const;
    std::vector<ToolbarButton> ReadToolbar() const;
    std::vector<int> StatusPaneEdges() const;
    std::wstring StatusPaneText(int pane) const;

    // A control's place in the main window's client area.
    RECT ClientRectOf(int id) const;
    // What the command bar and the status bar leave of the client area, on the screen.
    RECT FreeScreenRectangle() const;
    // As a click on the command bar's button (posted: the program may wait inside).
    void Click(int commandId);
    // As the choice of a menu item, or its shortcut (posted).
    void ChooseMenuItem(int commandId);
    // Opens the menu bar's menu whose access key is the letter, as Alt and the letter do
    // (the system's key-menu command that they turn into, posted).
    void OpenMenuByAccessKey(wchar_t letter);
    // Escape twice, as the user leaves the open menu and the menu bar (posted).
    void LeaveMenu();
    // Asks the window to close and waits for the process to end; its exit code.
    DWORD Close();
    // The main window as a 24-bit BMP file, taken between two polls: a poll empties the
    // value list while it runs.
    void SaveScreenshot(const std::wstring& path) const;

private:
    void CloseMessageBoxes();
    HWND FindMainWindow() const;
    HTREEITEM FindNode(HWND tree, const std::wstring& text) const;  // the first node with text

    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
    std::vector<std::wstring> messages_;
};

std::string Narrow(const std::wstring& text);
// The clipboard's text; empty when it holds none.
std::wstring ClipboardText();

}  // namespace e2e
