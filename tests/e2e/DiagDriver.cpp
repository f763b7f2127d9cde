#include "DiagDriver.h"

#include "RemoteBuffer.h"
#include "base/win32/AnsiText.h"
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
        return FALSE;
    }
    return TRUE;
}

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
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
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) {
        throw std::runtime_error("cannot copy " + Narrow(from));
    }
}

}  // namespace

std::string Narrow(const std::wstring& text) { return diag::AnsiFromWide(text); }

std::wstring ClipboardText() {
    std::wstring text;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return text;
}

std::wstring BinaryFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

ProgramFolder MakeProgramFolder(const std::wstring& name, bool withLibrary, bool withIcons) {
    const std::wstring binaries = BinaryFolder();
    const std::wstring root = binaries + L"\\..\\e2e";
    ProgramFolder folder{root + L"\\" + name, withLibrary, withIcons};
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
            CopyOrFail(binaries + L"\\Icons" + fileName, icons + fileName);
        } else {
            DeleteFileW((icons + fileName).c_str());
        }
    }
    if (!withIcons) {
        RemoveDirectoryW(icons.c_str());
    }
    return folder;
}

void WriteTextFile(const std::wstring& path, const std::string& text) {
    std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
        throw std::runtime_error("cannot write " + Narrow(path));
    }
}

ScreenPixels CaptureScreen(const RECT& rect) {
    ScreenPixels shot{rect.right - rect.left, rect.bottom - rect.top, {}};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, shot.width, shot.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = shot.width;
    info.biHeight = -shot.height;  // top-down
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    shot.pixels.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(shot.height), shot.pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    for (std::uint32_t& pixel : shot.pixels) {
        pixel &= 0xffffff;
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

std::vector<std::string> ReadTextLines(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

DiagDriver::DiagDriver(const ProgramFolder& folder, const std::wstring& scenario) {
    SetEnvironmentVariableW(L"TARVEX_SIM_SCENARIO", scenario.empty() ? nullptr : scenario.c_str());
    std::wstring commandLine = L"\"" + folder.path + L"\\tarvexdiag.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.path.c_str(), &startup,
                        &process_)) {
        throw std::runtime_error("cannot start tarvexdiag.exe");
    }
}

DiagDriver::~DiagDriver() {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

void DiagDriver::CloseMessageBoxes() {
    BoxSearch search{process_.dwProcessId, {}};
    EnumWindows(CollectMessageBox, reinterpret_cast<LPARAM>(&search));
    static std::set<HWND> closing;
    for (HWND box : search.boxes) {
        if (closing.insert(box).second) {
            messages_.push_back(WindowText(GetDlgItem(box, 0xFFFF)));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    std::erase_if(closing, [](HWND box) { return !IsWindow(box); });
}

std::vector<std::wstring> DiagDriver::TakeMessages() {
    CloseMessageBoxes();
    return std::exchange(messages_, {});
}

void DiagDriver::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout, const char* what,
                           Boxes boxes) {
    const auto end = Clock::now() + timeout;
    while (true) {
        if (boxes == Boxes::Close) {
            CloseMessageBoxes();
        }
        if (condition()) {
            return;
        }
        if (Clock::now() > end) {
            throw std::runtime_error(std::string("timed out waiting for ") + what);
        }
        // The condition may have come true as the program ended (its end, for one).
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0 && !condition()) {
            DWORD code = 0;
            GetExitCodeProcess(process_.hProcess, &code);
            throw std::runtime_error("the program ended (exit code " + std::to_string(code) + ") while waiting for " +
                                     what);
        }
        std::this_thread::sleep_for(kPoll);
    }
}

HWND DiagDriver::FindMainWindow() const {
    for (HWND window = FindWindowExW(nullptr, nullptr, L"TarvexDiagMain", nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, L"TarvexDiagMain", nullptr)) {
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
            return main_ != nullptr && IsWindowVisible(main_) && WaitForInputIdle(process_.hProcess, 0) == 0;
        },
        20s, "the main window");
}

void DiagDriver::WaitForStateText(const std::wstring& text) {
    WaitUntil([this, &text] { return StatusPaneText(0) == text; }, 40s, "the state text");
}

HWND DiagDriver::Control(int id) const {
    ControlSearch search{id, nullptr};
    EnumChildWindows(main_, FindControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND VisibleWindowOf(DWORD processId, const wchar_t* className, const std::wstring& caption, HWND except) {
    WindowSearch search{processId, className, caption, except, nullptr};
    EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND DiagDriver::ProgramWindow(const wchar_t* className, const std::wstring& caption) const {
    return VisibleWindowOf(process_.dwProcessId, className, caption);
}

std::wstring DiagDriver::Caption() const { return WindowText(main_); }

bool DiagDriver::TreeHasImages() const {
    return SendMessageW(Control(IDC_TREEVIEW1), TVM_GETIMAGELIST, TVSIL_NORMAL, 0) != 0;
}

std::vector<TreeNode> DiagDriver::ReadTree() const {
    HWND tree = Control(IDC_TREEVIEW1);
    const bool images = TreeHasImages();
    RemoteBuffer buffer(tree, kTextOffset + kTextLength * sizeof(wchar_t));
    const auto caret = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    std::vector<TreeNode> nodes;
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item != nullptr; item = reinterpret_cast<HTREEITEM>(
                                    SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            TVITEMW query{};
            query.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_STATE | TVIF_CHILDREN;
            query.hItem = item;
            query.stateMask = TVIS_EXPANDED;
            query.pszText = reinterpret_cast<wchar_t*>(buffer.AddressAt(kTextOffset));
            query.cchTextMax = kTextLength;
            buffer.Write(&query, sizeof(query));
            SendMessageW(tree, TVM_GETITEMW, 0, buffer.Address());
            const auto answer = buffer.ReadAs<TVITEMW>();
            wchar_t text[kTextLength] = L"";
            buffer.Read(text, sizeof(text), kTextOffset);
            text[kTextLength - 1] = L'\0';
            TreeNode node;
            node.text = text;
            node.depth = depth;
            node.imageId = images ? ImageIdAt(answer.iImage) : 0;
            node.expanded = (answer.state & TVIS_EXPANDED) != 0;
            node.selected = item == caret;
            node.hasChildren = answer.cChildren != 0;
            nodes.push_back(node);
            walk(reinterpret_cast<HTREEITEM>(
                     SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))),
                 depth + 1);
        }
    };
    walk(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0);
    return nodes;
}

HTREEITEM DiagDriver::FindNode(HWND tree, const std::wstring& text) const {
    RemoteBuffer buffer(tree, kTextOffset + kTextLength * sizeof(wchar_t));
    std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM item) -> HTREEITEM {
        for (; item != nullptr; item = reinterpret_cast<HTREEITEM>(
                                    SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            TVITEMW query{};
            query.mask = TVIF_HANDLE | TVIF_TEXT;
            query.hItem = item;
            query.pszText = reinterpret_cast<wchar_t*>(buffer.AddressAt(kTextOffset));
            query.cchTextMax = kTextLength;
            buffer.Write(&query, sizeof(query));
            SendMessageW(tree, TVM_GETITEMW, 0, buffer.Address());
            wchar_t found[kTextLength] = L"";
            buffer.Read(found, sizeof(found), kTextOffset);
            found[kTextLength - 1] = L'\0';
            if (text == found) {
                return item;
            }
            if (HTREEITEM inside = find(reinterpret_cast<HTREEITEM>(
                    SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))))) {
                return inside;
            }
        }
        return nullptr;
    };
    HTREEITEM item = find(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    if (item == nullptr) {
        throw std::runtime_error("no node " + Narrow(text));
    }
    return item;
}

void DiagDriver::SelectNode(const std::wstring& text) {
    HWND tree = Control(IDC_TREEVIEW1);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FindNode(tree, text)));
}

void DiagDriver::ExpandAll() {
    HWND tree = Control(IDC_TREEVIEW1);
    std::function<void(HTREEITEM)> expand = [&](HTREEITEM item) {
        for (; item != nullptr; item = reinterpret_cast<HTREEITEM>(
                                    SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
            expand(reinterpret_cast<HTREEITEM>(
                SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))));
        }
    };
    expand(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
}

void DiagDriver::ExpandNode(const std::wstring& text) {
    HWND tree = Control(IDC_TREEVIEW1);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FindNode(tree, text)));
}

RECT DiagDriver::NodeScreenRect(const std::wstring& text) const {
    HWND tree = Control(IDC_TREEVIEW1);
    const HTREEITEM item = FindNode(tree, text);
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RemoteBuffer buffer(tree, sizeof(RECT));
    buffer.Write(&item, sizeof(item));  // the item goes in where the rectangle comes out
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, buffer.Address());
    auto bounds = buffer.ReadAs<RECT>();
    MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

std::vector<ToolbarButton> DiagDriver::ReadToolbar() const {
    HWND bar = Control(IDC_COMMANDBAR);
    const bool images = SendMessageW(bar, TB_GETIMAGELIST, 0, 0) != 0;
    RemoteBuffer buffer(bar, kTextOffset + kTextLength * sizeof(wchar_t));
    RemoteBuffer place(bar, sizeof(RECT));
    const auto count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    std::vector<ToolbarButton> buttons;
    for (int index = 0; index < count; ++index) {
        SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index), buffer.Address());
        const auto button = buffer.ReadAs<TBBUTTON>();
        ToolbarButton read;
        if ((button.fsStyle & BTNS_SEP) == 0) {
            read.id = button.idCommand;
            read.enabled =
                (SendMessageW(bar, TB_GETSTATE, static_cast<WPARAM>(button.idCommand), 0) & TBSTATE_ENABLED) != 0;
            read.hasPicture = images && button.iBitmap != I_IMAGENONE;
            SendMessageW(bar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand), buffer.AddressAt(kTextOffset));
            wchar_t caption[kTextLength] = L"";
            buffer.Read(caption, sizeof(caption), kTextOffset);
            caption[kTextLength - 1] = L'\0';
            read.caption = caption;
        }
        if (SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), place.Address())) {
            read.place = place.ReadAs<RECT>();
            MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&read.place), 2);
        }
        buttons.push_back(read);
    }
    return buttons;
}

std::vector<int> DiagDriver::StatusPaneEdges() const {
    HWND bar = Control(IDC_STATUSBAR);
    RemoteBuffer buffer(bar, 16 * sizeof(int));
    const auto count = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 16, buffer.Address()));
    std::vector<int> edges(static_cast<std::size_t>(std::max(count, 0)));
    buffer.Read(edges.data(), edges.size() * sizeof(int));
    return edges;
}

std::wstring DiagDriver::StatusPaneText(int pane) const {
    HWND bar = Control(IDC_STATUSBAR);
    if (bar == nullptr) {
        return {};
    }
    RemoteBuffer buffer(bar, kTextLength * sizeof(wchar_t));
    SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(pane), buffer.Address());
    wchar_t text[kTextLength] = L"";
    buffer.Read(text, sizeof(text));
    text[kTextLength - 1] = L'\0';
    return text;
}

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
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(commandId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(IDC_COMMANDBAR)));
}

void DiagDriver::ChooseMenuItem(int commandId) { PostMessageW(main_, WM_COMMAND, MAKEWPARAM(commandId, 0), 0); }

void DiagDriver::OpenMenuByAccessKey(wchar_t letter) {
    PostMessageW(main_, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(towlower(letter)));
}

void DiagDriver::LeaveMenu() {
    // The menu's own loop takes the keys of the thread, whichever window they are for.
    for (int level = 0; level < 2; ++level) {
        PostMessageW(main_, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(main_, WM_KEYUP, VK_ESCAPE, 0);
    }
}

DWORD DiagDriver::Close() {
    PostMessageW(main_, WM_CLOSE, 0, 0);
    WaitUntil([this] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }, 20s, "the end");
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

void DiagDriver::SaveScreenshot(const std::wstring& path) const {
    // What the program changed just now is painted when its queue runs empty: let it paint first.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    RedrawWindow(main_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::this_thread::sleep_for(200ms);
    RECT bounds{};
    GetWindowRect(main_, &bounds);
    const ScreenPixels shot = CaptureScreen(bounds);
    // A 24-bit bottom-up BMP, its rows padded to four bytes.
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = shot.width;
    info.biHeight = shot.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const int stride = (shot.width * 3 + 3) & ~3;
    std::string pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(shot.height), '\0');
    for (int y = 0; y < shot.height; ++y) {
        char* row = pixels.data() + static_cast<std::size_t>(shot.height - 1 - y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.At(x, y);
            row[3 * x] = static_cast<char>(pixel & 0xff);
            row[3 * x + 1] = static_cast<char>((pixel >> 8) & 0xff);
            row[3 * x + 2] = static_cast<char>((pixel >> 16) & 0xff);
        }
    }

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes += pixels;
    WriteTextFile(path, bytes);
}

}  // namespace e2e
