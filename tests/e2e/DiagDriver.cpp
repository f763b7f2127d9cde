/*
 * Starts tarvexdiag.exe in a prepared folder, then works and reads its windows from another
 * process through window messages, memory placed in the program and pictures of the screen. The
 * constructor starts the process; WaitForWindow then fills main_, on which the control lookups and
 * posted commands rest. Control finds a child window by its id, Ask sends it a message with a time
 * limit, and a RemoteBuffer carries the structures that a message merely points to. WaitUntil is
 * the shared polling loop and can answer message boxes on the way; their texts gather until
 * TakeMessages hands them out. The destructor ends a program that still runs.
 */
#include "DiagDriver.h"

#include "RemoteBuffer.h"
#include "base/win32/AnsiText.h"
#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"
#include "ui/win32/ControlIds.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

namespace e2e {

namespace {

using namespace std::chrono_literals;

constexpr auto kPoll = 50ms;
// How long a control of the program may take to answer a message of the driver, even on a busy machine.
constexpr UINT kAnswerMs = 15000;
// How long a screenshot may take to show the painted window.
constexpr auto kPaintPatience = 10s;
// Pictures that a poll ran through, taken again before the screenshot fails.
constexpr int kRetakesForPolls = 5;
// Walks of the tree that the program changed under them before the reading fails.
constexpr int kTreeWalks = 20;
// In a shared buffer the structure lies at the start and the text from byte 512 on, so neither
// overwrites the other. Such a buffer takes 512 + 512 * 2 = 1536 bytes.
constexpr std::size_t kTextOffset = 512;
constexpr int kTextLength = 512;

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

// The image id behind a list index: the program loads every icon file, in table order.
int ImageIdAt(int index) {
    // An index outside the table, such as -1, answers 0 instead of reading past the table.
    if (index < 0 || index >= static_cast<int>(diag::kIconFiles.size())) {
        return 0;
    }
    return diag::kIconFiles[static_cast<std::size_t>(index)].imageId;
}

struct BoxSearch {
    DWORD processId;
    std::vector<HWND> boxes;
};

BOOL CALLBACK CollectMessageBox(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<BoxSearch*>(context);
    // #32770 is the system's class for dialog boxes in general, so a visible dialog of the program
    // that keeps this class is gathered like a message box.
    if (ProcessOf(window) == search->processId && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
        search->boxes.push_back(window);
    }
    return TRUE;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindControl(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ControlSearch*>(context);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        // FALSE ends the enumeration at the first match. The enumerating function's own result is
        // not used: found stays null when nothing matched.
        return FALSE;
    }
    return TRUE;
}

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    // A reference to the caller's string: the search must not outlive it.
    const std::wstring& caption;  // empty: any
    HWND except;
    HWND found;
};

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    if (window != search->except && ProcessOf(window) == search->processId && IsWindowVisible(window) &&
        ClassOf(window) == search->className && (search->caption.empty() || WindowText(window) == search->caption)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

void CopyOrFail(const std::wstring& from, const std::wstring& to) {
    // FALSE lets the copy replace a file left by an earlier run.
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) {
        throw std::runtime_error("cannot copy " + Narrow(from));
    }
}

bool UniformlyBlack(const ScreenPixels& shot) {
    // A single pixel of another colour is enough to pass. The comparison with 0 relies on
    // CaptureScreen having cleared the top byte of each pixel.
    return std::all_of(shot.pixels.begin(), shot.pixels.end(), [](std::uint32_t pixel) { return pixel == 0; });
}

// Lets the window paint what changed just now (that happens when its queue runs empty), or,
// whole, all of it anew.
void LetPaint(HWND window, bool whole) {
    DWORD_PTR ignored = 0;
    // The empty message returns once the window's thread takes messages again; after 5 s the
    // redraw is asked for regardless.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    // Without the invalidating flags, RDW_UPDATENOW paints just the parts that are already marked
    // as invalid.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_UPDATENOW | RDW_ALLCHILDREN | (whole ? RDW_INVALIDATE | RDW_ERASE | RDW_FRAME : 0));
    std::this_thread::sleep_for(200ms);
}

}  // namespace

std::string Narrow(const std::wstring& text) { return diag::AnsiFromWide(text); }

// Answers an empty text when the clipboard cannot be opened or holds no text.
std::wstring ClipboardText() {
    std::wstring text;
    if (OpenClipboard(nullptr)) {
        // The handle stays the clipboard's: it is unlocked but not freed, and the text is copied
        // before the clipboard closes.
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return text;
}

// A program that hangs makes this throw with the name of the request, instead of blocking the
// driver for good. An answer of 0 is no failure here; callers check it where the message gives it
// a meaning.
LRESULT Ask(HWND control, UINT message, WPARAM wParam, LPARAM lParam, const char* what) {
    if (control == nullptr) {
        throw std::runtime_error(std::string(what) + ": the program has no such control");
    }
    DWORD_PTR answer = 0;
    // The return value tells whether the message was answered at all; what the control answered is
    // in answer.
    if (SendMessageTimeoutW(control, message, wParam, lParam, SMTO_BLOCK, kAnswerMs, &answer) == 0) {
        // Read before anything else is called, since a later call could overwrite the error code.
        const DWORD error = GetLastError();
        throw std::runtime_error(std::string(what) + ": " +
                                 (!IsWindow(control) ? "the control is gone"
                                  : error == ERROR_TIMEOUT
                                      ? "no answer within " + std::to_string(kAnswerMs / 1000) + " s"
                                      : "the message failed (error " + std::to_string(error) + ")"));
    }
    return static_cast<LRESULT>(answer);
}

std::wstring BinaryFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Cuts off the file name together with the separator before it, so callers add their own
    // backslash.
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// The folder is kept between runs, so a file that is not wanted has to be deleted, not just left
// uncopied.
ProgramFolder MakeProgramFolder(const std::wstring& name, bool withLibrary, bool withIcons) {
    const std::wstring binaries = BinaryFolder();
    const std::wstring root = binaries + L"\\..\\e2e";
    ProgramFolder folder{root + L"\\" + name, withLibrary, withIcons};
    // The results are not checked, since the folders may exist already. If one could not be made,
    // the copy into it throws.
    CreateDirectoryW(root.c_str(), nullptr);
    CreateDirectoryW(folder.path.c_str(), nullptr);
    CopyOrFail(binaries + L"\\tarvexdiag.exe", folder.path + L"\\tarvexdiag.exe");
    const std::wstring library = folder.path + L"\\Tarvex.dll";
    if (withLibrary) {
        CopyOrFail(binaries + L"\\Tarvex.dll", library);
    } else {
        DeleteFileW(library.c_str());
    }
    const std::wstring icons = folder.path + L"\\Icons";
    CreateDirectoryW(icons.c_str(), nullptr);
    for (const diag::IconFile& file : diag::kIconFiles) {
        const std::wstring fileName = L"\\" + diag::WideFromAnsi(file.fileName);
        if (withIcons) {
            CopyOrFail(std::wstring(binaries).append(L"\\Icons").append(fileName), icons + fileName);
        } else {
            DeleteFileW((icons + fileName).c_str());
        }
    }
    if (!withIcons) {
        // RemoveDirectoryW removes empty folders only, so it has to come after the deletions
        // above.
        RemoveDirectoryW(icons.c_str());
    }
    return folder;
}

void WriteTextFile(const std::wstring& path, const std::string& text) {
    std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
    file << text;
    // A stream that did not open fails the write as well, so this check notices that too.
    if (!file) {
        throw std::runtime_error("cannot write " + Narrow(path));
    }
}

// Copies what the screen shows, so a window lying over the rectangle is in the picture too. The
// pixels come out as 0x00RRGGBB, the top row first.
ScreenPixels CaptureScreen(const RECT& rect) {
    ScreenPixels shot{rect.right - rect.left, rect.bottom - rect.top, {}};
    if (shot.width <= 0 || shot.height <= 0) {
        throw std::runtime_error("a screen capture of an empty rectangle");
    }
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        throw std::runtime_error("screen capture: GetDC of the screen failed");
    }
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, shot.width, shot.height);
    // Holds the name of the first call that failed. The later steps are then skipped, but the
    // clean-up below still runs before the exception is thrown.
    const char* failed = memory == nullptr   ? "CreateCompatibleDC"
                         : bitmap == nullptr ? "CreateCompatibleBitmap"
                                             : nullptr;
    if (failed == nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (!BitBlt(memory, 0, 0, shot.width, shot.height, screen, rect.left, rect.top, SRCCOPY)) {
            failed = "BitBlt";
        }
        // GetDIBits wants a bitmap that is not selected into a device context, so the old one goes
        // back first.
        SelectObject(memory, old);
    }
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = shot.width;
    info.biHeight = -shot.height;  // top-down
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    shot.pixels.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
    // GetDIBits answers the number of rows it copied; anything but the full height counts as a
    // failure.
    if (failed == nullptr && GetDIBits(memory, bitmap, 0, static_cast<UINT>(shot.height), shot.pixels.data(),
                                       reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != shot.height) {
        failed = "GetDIBits";
    }
    for (std::uint32_t& pixel : shot.pixels) {
        // The top byte of a 32-bit BI_RGB pixel carries no colour and may hold anything.
        pixel &= 0xffffff;
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (memory != nullptr) {
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    if (failed != nullptr) {
        throw std::runtime_error(std::string("screen capture: ") + failed + " failed");
    }
    return shot;
}

// Takes pictures until one is not wholly black. The time is checked after each attempt, so even a
// patience of 0 gives one.
ScreenPixels CaptureWindow(HWND window, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    std::string fault;
    do {
        // fault is empty in the first round only: after a failed picture the whole window is
        // painted anew.
        LetPaint(window, !fault.empty());
        RECT bounds{};
        // Thrown outside the try block below, so a window that has gone ends the attempts at once.
        if (!GetWindowRect(window, &bounds)) {
            throw std::runtime_error("screen capture: the window is gone");
        }
        // A maximised frame's borders hang off the screen; the screen holds no pixels there.
        RECT screen{};
        GetWindowRect(GetDesktopWindow(), &screen);
        // On a 1920 by 1080 screen, a frame from (-8, -8) to (1928, 1048) becomes (0, 0) to (1920,
        // 1048). A window wholly off the screen leaves an empty rectangle, which CaptureScreen
        // refuses, and that becomes the fault.
        IntersectRect(&bounds, &bounds, &screen);
        try {
            ScreenPixels shot = CaptureScreen(bounds);
            if (!UniformlyBlack(shot)) {
                return shot;
            }
            fault = "it stayed black";
        } catch (const std::runtime_error& error) {
            fault = error.what();
        }
    } while (std::chrono::steady_clock::now() < end);
    throw std::runtime_error("no picture of the window within " +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(patience).count()) +
                             " s: " + fault);
}

// A file that cannot be opened reads as no lines, just like an empty one.
std::vector<std::string> ReadTextLines(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // The binary mode keeps the carriage return of a CRLF ending; without this, lines would
        // compare unequal to the same text with LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

DiagDriver::DiagDriver(const ProgramFolder& folder, const std::wstring& scenario, const std::wstring& arguments) {
    // The new process inherits the environment, so this must come before its start. An empty
    // scenario removes the variable, lest one from an earlier driver stay in force.
    SetEnvironmentVariableW(L"TARVEX_SIM_SCENARIO", scenario.empty() ? nullptr : scenario.c_str());
    std::wstring commandLine =
        L"\"" + folder.path + L"\\tarvexdiag.exe\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into the command line, so it gets the string's own buffer. The
    // quotes keep a path with spaces in one piece.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.path.c_str(), &startup,
                        &process_)) {
        throw std::runtime_error("cannot start tarvexdiag.exe");
    }
}

DiagDriver::~DiagDriver() {
    // A wait of 0 ms only asks for the state: WAIT_TIMEOUT means that the program still runs.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        // TerminateProcess does not wait for the end. Waiting here lets the program release its
        // files before a next test copies over them.
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

void DiagDriver::CloseMessageBoxes() {
    BoxSearch search{process_.dwProcessId, {}};
    EnumWindows(CollectMessageBox, reinterpret_cast<LPARAM>(&search));
    // Boxes already answered but perhaps not yet gone. Without this set, the next poll would find
    // such a box again and record its text twice. It is shared by all drivers of the process.
    static std::set<HWND> closing;
    for (HWND box : search.boxes) {
        if (closing.insert(box).second) {
            messages_.push_back(WindowText(GetDlgItem(box, 0xFFFF)));
            // Posted, not sent, so the driver does not wait while the box closes.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    // Windows may give the handle of a closed window to a new one, whose message would then be
    // skipped.
    std::erase_if(closing, [](HWND box) { return !IsWindow(box); });
}

// Looks for open boxes first, so that one shown just now is included; the stored texts are empty
// afterwards.
std::vector<std::wstring> DiagDriver::TakeMessages() {
    CloseMessageBoxes();
    return std::exchange(messages_, {});
}

// Asks condition about every 50 ms, at least once even with a time-out of 0. The condition may
// have effects of its own, as WaitForWindow's has.
void DiagDriver::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout, const char* what,
                           Boxes boxes) {
    const auto end = Clock::now() + timeout;
    while (true) {
        // Answered before the condition is asked, since an open modal box could hold up the very
        // thing waited for.
        if (boxes == Boxes::Close) {
            CloseMessageBoxes();
        }
        // Both looked at before the condition: a program that ends, or a deadline that passes,
        // while the condition is asked may just have given what it waits for (the end, say).
        const bool late = Clock::now() > end;
        const bool ended = WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
        if (condition()) {
            return;
        }
        // Checked before the deadline, so that an early end is reported with its exit code and not
        // as a time-out.
        if (ended) {
            DWORD code = 0;
            GetExitCodeProcess(process_.hProcess, &code);
            throw std::runtime_error("the program ended (exit code " + std::to_string(code) + ") while waiting for " +
                                     what);
        }
        if (late) {
            throw std::runtime_error(std::string("timed out waiting for ") + what);
        }
        std::this_thread::sleep_for(kPoll);
    }
}

HWND DiagDriver::FindMainWindow() const {
    for (HWND window = FindWindowExW(nullptr, nullptr, L"TarvexDiagMain", nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, L"TarvexDiagMain", nullptr)) {
        // Other instances of the program may have a window of this class too; the process id picks
        // out the driver's own.
        if (ProcessOf(window) == process_.dwProcessId) {
            return window;
        }
    }
    return nullptr;
}

void DiagDriver::WaitForWindow() {
    WaitUntil(
        [this] {
            main_ = FindMainWindow();
            // WaitForInputIdle answers 0 once the program has finished starting up and waits for
            // input. main_ is looked up anew in each round.
            return main_ != nullptr && IsWindowVisible(main_) && WaitForInputIdle(process_.hProcess, 0) == 0;
        },
        20s, "the main window");
}

void DiagDriver::WaitForStateText(const std::wstring& text) {
    // While there is no status bar yet, StatusPaneText answers an empty text, so waiting for a
    // non-empty one simply goes on.
    WaitUntil([this, &text] { return StatusPaneText(0) == text; }, 40s, "the state text");
}

HWND DiagDriver::Control(int id) const {
    ControlSearch search{id, nullptr};
    // Searches children at every depth. With a null main_ it would go through the desktop's
    // top-level windows instead, so WaitForWindow has to come first.
    EnumChildWindows(main_, FindControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// except passes over one window the caller already knows, so that another of the same class can be
// found.
HWND VisibleWindowOf(DWORD processId, const wchar_t* className, const std::wstring& caption, HWND except) {
    WindowSearch search{processId, className, caption, except, nullptr};
    EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND DiagDriver::ProgramWindow(const wchar_t* className, const std::wstring& caption) const {
    return VisibleWindowOf(process_.dwProcessId, className, caption);
}

std::wstring DiagDriver::Caption() const { return WindowText(main_); }

std::wstring ControlText(HWND control) {
    // The text may change between asking its length and reading it: read until it fits.
    for (std::size_t room = 4096;; room *= 2) {
        std::wstring text(room, L'\0');
        // The system itself carries the text of WM_GETTEXT between processes, so no RemoteBuffer
        // is needed here.
        const auto length = static_cast<std::size_t>(
            Ask(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), "a control's text"));
        // A text that fills the buffer may have been cut off: with room for 4096, an answer of
        // 4095 leads to another reading with 8192, while 4094 is taken as complete.
        if (length + 1 < room) {
            text.resize(length);
            return text;
        }
    }
}

std::wstring DiagDriver::ValueListText() const {
    HWND list = Control(diag::kFlatEdit1Id);
    return list == nullptr ? std::wstring() : ControlText(list);
}

bool DiagDriver::TreeHasImages() const {
    return Ask(Control(IDC_TREEVIEW1), TVM_GETIMAGELIST, TVSIL_NORMAL, 0, "the tree's image list") != 0;
}

namespace {

// A node that the tree listed and refused a moment later: the program changed its tree while
// the driver walked it, node by node (a scan rebuilds it).
struct TreeChanged : std::runtime_error {
    // A type of its own, so that WalkUnchanged repeats a walk for this reason alone.
    TreeChanged() : std::runtime_error("the tree refused TVM_GETITEM for a node it listed") {}
};

// What walk reads of the tree, from a walk that no change of the tree ran through.
template <typename Walk>
auto WalkUnchanged(Walk walk) {
    // Other errors, such as a time-out in Ask, pass through at once. The 20th broken walk throws.
    // walk must start its result afresh in each call, since a broken one leaves it half filled.
    for (int walks = 1;; ++walks) {
        try {
            return walk();
        } catch (const TreeChanged& changed) {
            if (walks == kTreeWalks) {
                throw std::runtime_error(std::string(changed.what()) + ", in each of " + std::to_string(walks) +
                                         " walks");
            }
            std::this_thread::sleep_for(kPoll);
        }
    }
}

HTREEITEM NextItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(
        Ask(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item), "the tree's next node"));
}

// The node's text and what mask asks for more, through memory in the program.
TVITEMW ReadItem(HWND tree, RemoteBuffer& buffer, HTREEITEM item, UINT mask, std::wstring& text) {
    TVITEMW query{};
    query.mask = TVIF_HANDLE | TVIF_TEXT | mask;
    query.hItem = item;
    query.stateMask = TVIS_EXPANDED;
    // An address in the program's memory, not in this process: the tree writes the text there.
    query.pszText = reinterpret_cast<wchar_t*>(buffer.AddressAt(kTextOffset));
    query.cchTextMax = kTextLength;
    buffer.Write(&query, sizeof(query));
    if (Ask(tree, TVM_GETITEMW, 0, buffer.Address(), "a node of the tree") == FALSE) {
        throw TreeChanged();
    }
    wchar_t read[kTextLength] = L"";
    buffer.Read(read, sizeof(read), kTextOffset);
    // Ends the text even if it filled all 512 characters.
    read[kTextLength - 1] = L'\0';
    text = read;
    // The pszText in this answer still points into the program and must not be followed here; the
    // text comes back through the parameter.
    return buffer.ReadAs<TVITEMW>();
}

}  // namespace

std::vector<TreeNode> DiagDriver::ReadTree() const {
    HWND tree = Control(IDC_TREEVIEW1);
    const bool images = TreeHasImages();
    RemoteBuffer buffer(tree, kTextOffset + kTextLength * sizeof(wchar_t));
    return WalkUnchanged([&] {
        // Asked within the walk, so that a repeated walk compares with the selection of that
        // moment.
        const HTREEITEM caret = NextItem(tree, TVGN_CARET, nullptr);
        std::vector<TreeNode> nodes;
        // Lists each parent before its children: a root A with a child B, followed by a root C,
        // gives the depths 0, 1, 0.
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
            for (; item != nullptr; item = NextItem(tree, TVGN_NEXT, item)) {
                TreeNode node;
                const TVITEMW answer = ReadItem(tree, buffer, item, TVIF_IMAGE | TVIF_STATE | TVIF_CHILDREN, node.text);
                node.depth = depth;
                node.imageId = images ? ImageIdAt(answer.iImage) : 0;
                node.expanded = (answer.state & TVIS_EXPANDED) != 0;
                node.selected = item == caret;
                node.hasChildren = answer.cChildren != 0;
                nodes.push_back(node);
                walk(NextItem(tree, TVGN_CHILD, item), depth + 1);
            }
        };
        walk(NextItem(tree, TVGN_ROOT, nullptr), 0);
        return nodes;
    });
}

// Searches depth first, folded nodes included, and takes the first node with exactly this text
// when several have it. The handle holds only until the program rebuilds its tree.
HTREEITEM DiagDriver::FindNode(HWND tree, const std::wstring& text) const {
    RemoteBuffer buffer(tree, kTextOffset + kTextLength * sizeof(wchar_t));
    std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM item) -> HTREEITEM {
        for (; item != nullptr; item = NextItem(tree, TVGN_NEXT, item)) {
            std::wstring found;
            ReadItem(tree, buffer, item, 0, found);
            if (text == found) {
                return item;
            }
            if (HTREEITEM inside = find(NextItem(tree, TVGN_CHILD, item))) {
                return inside;
            }
        }
        return nullptr;
    };
    HTREEITEM item = WalkUnchanged([&] { return find(NextItem(tree, TVGN_ROOT, nullptr)); });
    if (item == nullptr) {
        throw std::runtime_error("no node " + Narrow(text));
    }
    return item;
}

void DiagDriver::SelectNode(const std::wstring& text) {
    HWND tree = Control(IDC_TREEVIEW1);
    Ask(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindNode(tree, text)), "the node's selection");
}

void DiagDriver::ExpandAll() {
    HWND tree = Control(IDC_TREEVIEW1);
    std::function<void(HTREEITEM)> expand = [&](HTREEITEM item) {
        for (; item != nullptr; item = NextItem(tree, TVGN_NEXT, item)) {
            // Unfolded before its children are asked for, so that children added on unfolding are
            // walked too. The answer is not checked, since a node without children has nothing to
            // unfold.
            Ask(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item), "a node's unfolding");
            expand(NextItem(tree, TVGN_CHILD, item));
        }
    };
    expand(NextItem(tree, TVGN_ROOT, nullptr));
}

void DiagDriver::ExpandNode(const std::wstring& text) {
    HWND tree = Control(IDC_TREEVIEW1);
    Ask(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FindNode(tree, text)), "the node's unfolding");
}

RECT DiagDriver::NodeScreenRect(const std::wstring& text) const {
    HWND tree = Control(IDC_TREEVIEW1);
    const HTREEITEM item = FindNode(tree, text);
    // The tree gives no rectangle for a node hidden in a folded parent, so the node is brought
    // into view first.
    Ask(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item), "the node's scrolling into view");
    RemoteBuffer buffer(tree, sizeof(RECT));
    // The item's handle goes in where the rectangle comes out.
    buffer.Write(&item, sizeof(item));  // NOLINT(bugprone-sizeof-expression): the handle itself
    // TRUE asks for the rectangle of the text alone, not of the whole row.
    if (Ask(tree, TVM_GETITEMRECT, TRUE, buffer.Address(), "the node's place") == FALSE) {
        throw std::runtime_error("the tree has no place for the node " + Narrow(text));
    }
    auto bounds = buffer.ReadAs<RECT>();
    // Converts the rectangle's two corners, as two points, from the tree's coordinates to the
    // screen's.
    MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

std::vector<ToolbarButton> DiagDriver::ReadToolbar() const {
    HWND bar = Control(IDC_COMMANDBAR);
    const bool images = Ask(bar, TB_GETIMAGELIST, 0, 0, "the command bar's image list") != 0;
    RemoteBuffer buffer(bar, kTextOffset + kTextLength * sizeof(wchar_t));
    RemoteBuffer place(bar, sizeof(RECT));
    const auto count = static_cast<int>(Ask(bar, TB_BUTTONCOUNT, 0, 0, "the command bar's button count"));
    std::vector<ToolbarButton> buttons;
    for (int index = 0; index < count; ++index) {
        if (Ask(bar, TB_GETBUTTON, static_cast<WPARAM>(index), buffer.Address(), "a command bar button") == FALSE) {
            throw std::runtime_error("the command bar refused TB_GETBUTTON " + std::to_string(index));
        }
        const auto button = buffer.ReadAs<TBBUTTON>();
        ToolbarButton read;
        // A separator keeps the default values except for its place. It is still listed, so
        // positions in the result match those in the bar.
        if ((button.fsStyle & BTNS_SEP) == 0) {
            // TB_GETSTATE and TB_GETBUTTONTEXTW go by command id, while TB_GETBUTTON and
            // TB_GETITEMRECT go by position.
            const auto id = static_cast<WPARAM>(button.idCommand);
            read.id = button.idCommand;
            read.enabled = (Ask(bar, TB_GETSTATE, id, 0, "a button's state") & TBSTATE_ENABLED) != 0;
            read.hasPicture = images && button.iBitmap != I_IMAGENONE;
            if (Ask(bar, TB_GETBUTTONTEXTW, id, buffer.AddressAt(kTextOffset), "a button's caption") < 0) {
                throw std::runtime_error("the command bar has no caption for button " + std::to_string(id));
            }
            wchar_t caption[kTextLength] = L"";
            buffer.Read(caption, sizeof(caption), kTextOffset);
            caption[kTextLength - 1] = L'\0';
            read.caption = caption;
        }
        // A hidden button has no rectangle; its place then keeps the initial value.
        if (SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), place.Address())) {
            read.place = place.ReadAs<RECT>();
            MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&read.place), 2);
        }
        buttons.push_back(read);
    }
    return buttons;
}

// The right edge of each pane in the bar's own coordinates; -1 stands for a last pane that reaches
// to the bar's end.
std::vector<int> DiagDriver::StatusPaneEdges() const {
    HWND bar = Control(IDC_STATUSBAR);
    RemoteBuffer buffer(bar, 16 * sizeof(int));
    const auto count = static_cast<int>(Ask(bar, SB_GETPARTS, 16, buffer.Address(), "the status bar's panes"));
    std::vector<int> edges(static_cast<std::size_t>(std::max(count, 0)));
    buffer.Read(edges.data(), edges.size() * sizeof(int));
    return edges;
}

std::wstring DiagDriver::StatusPaneText(int pane) const {
    HWND bar = Control(IDC_STATUSBAR);
    // Answers an empty text instead of letting Ask throw, so that a wait can begin before the bar
    // exists.
    if (bar == nullptr) {
        return {};
    }
    RemoteBuffer buffer(bar, kTextLength * sizeof(wchar_t));
    Ask(bar, SB_GETTEXTW, static_cast<WPARAM>(pane), buffer.Address(), "a status pane's text");
    wchar_t text[kTextLength] = L"";
    buffer.Read(text, sizeof(text));
    text[kTextLength - 1] = L'\0';
    return text;
}

// The client area between the command bar and the status bar, in screen coordinates.
RECT DiagDriver::FreeScreenRectangle() const {
    RECT free{};
    GetClientRect(main_, &free);
    MapWindowPoints(main_, nullptr, reinterpret_cast<POINT*>(&free), 2);
    RECT bar{};
    RECT status{};
    GetWindowRect(Control(IDC_COMMANDBAR), &bar);
    GetWindowRect(Control(IDC_STATUSBAR), &status);
    free.top = bar.bottom;
    free.bottom = status.top;
    return free;
}

RECT DiagDriver::ClientRectOf(int id) const {
    RECT bounds{};
    GetWindowRect(Control(id), &bounds);
    MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void DiagDriver::Click(int commandId) {
    // Posted, so this returns at once even if the command opens a modal dialog; callers must wait
    // for the effect. BN_CLICKED is 0, so only the bar's handle in lParam tells this from
    // ChooseMenuItem.
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(commandId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(IDC_COMMANDBAR)));
}

void DiagDriver::ChooseMenuItem(int commandId) { PostMessageW(main_, WM_COMMAND, MAKEWPARAM(commandId, 0), 0); }

void DiagDriver::OpenMenuByAccessKey(wchar_t letter) {
    // Posted because the program stays in the menu's own loop until the menu closes; a sent
    // message would not return before that.
    PostMessageW(main_, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(towlower(letter)));
}

// Two Escapes: the first closes the open menu, the second leaves the menu bar.
void DiagDriver::LeaveMenu() {
    // The menu's own loop takes the keys of the thread, whichever window they are for.
    for (int level = 0; level < 2; ++level) {
        PostMessageW(main_, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(main_, WM_KEYUP, VK_ESCAPE, 0);
    }
}

DWORD DiagDriver::Close() {
    PostMessageW(main_, WM_CLOSE, 0, 0);
    // WaitUntil asks the condition before it complains of an ended program, so the end counts as
    // success here.
    WaitUntil([this] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }, 20s, "the end");
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

// A picture counts only if the value list reads the same before and after it; otherwise it might
// mix old and new values.
void DiagDriver::SaveScreenshot(const std::wstring& path) const {
    ScreenPixels shot;
    for (int retake = 0;; ++retake) {
        const std::wstring before = ValueListText();
        shot = CaptureWindow(main_, kPaintPatience);
        const std::wstring after = ValueListText();
        if (after == before) {
            break;
        }
        // retake counts from 0, so the failure comes after six pictures.
        if (retake == kRetakesForPolls) {
            throw std::runtime_error("a poll ran through each of " + std::to_string(retake + 1) + " pictures");
        }
        // Right after a poll the next is furthest away: the picture is taken then.
        const auto end = Clock::now() + 3s;
        // Waits for the next change of the list, but no longer than 3 s; the short sleep lets the
        // new picture start soon after it.
        while (ValueListText() == after && Clock::now() < end) {
            std::this_thread::sleep_for(2ms);
        }
    }
    // A 24-bit bottom-up BMP, its rows padded to four bytes.
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = shot.width;
    info.biHeight = shot.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Rounds up to a multiple of four: a width of 5 gives 15 bytes of colour and a stride of (15 +
    // 3) & ~3 = 16.
    const int stride = (shot.width * 3 + 3) & ~3;
    std::string pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(shot.height), '\0');
    for (int y = 0; y < shot.height; ++y) {
        // The file begins with the bottom row: at a height of 40, row 0 of the picture goes to row
        // 39.
        char* row = pixels.data() + static_cast<std::size_t>(shot.height - 1 - y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.At(x, y);
            // The file wants blue, green, red, and blue is the pixel's lowest byte.
            row[3 * x] = static_cast<char>(pixel & 0xff);
            row[3 * x + 1] = static_cast<char>((pixel >> 8) & 0xff);
            row[3 * x + 2] = static_cast<char>((pixel >> 16) & 0xff);
        }
    }

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // 14 + 40 = 54 bytes of headers come before the pixels. A picture of 5 by 2 makes a file of 54
    // + 2 * 16 = 86 bytes.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes += pixels;
    // WriteTextFile opens the file in binary mode, so the bytes of the picture go out unchanged.
    WriteTextFile(path, bytes);
}

}  // namespace e2e
