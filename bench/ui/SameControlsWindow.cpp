// The second yardstick of the timing tool: a window program that creates the standard
// controls of tarvexdiag's window in the same arrangement, and nothing of its own: a menu
// bar, the command bar with the same buttons, the status bar with its progress bar, the
// three panes' windows with the system tree (as many nodes as the command line says), a
// multi-line edit for the values, and a plain child for the chart with the time window's
// group box, label and field below it.
#include "AnchorWindow.h"

#include <windows.h>

#include <commctrl.h>

#include <cwchar>
#include <string>

namespace {

// The order matters: AddCommandBar derives each button's image and command number from its place
// here.
constexpr const wchar_t* kButtons[] = {L"Scan",       L"Samplerate",  L"Setup Module", L"Setup Channel",
                                       L"Measure On", L"Measure Off", L"Exit"};

// wWinMain sets this before any child is made, as Child passes it to CreateWindowExW.
HINSTANCE instance = nullptr;

// Makes a visible child at 0,0 with no size; callers that need a place and size follow with
// MoveWindow.
HWND Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent, nullptr,
                           instance, nullptr);
}

// Each popup belongs to the bar once appended, and the bar to the window once set, so destroying
// the window frees them all.
void AddMenuBar(HWND window) {
    HMENU bar = CreateMenu();
    for (const wchar_t* title : {L"&File", L"&Chart", L"&Help"}) {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 1, L"Item");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
    }
    SetMenu(window, bar);
}

HWND AddCommandBar(HWND window) {
    HWND bar = Child(TOOLBARCLASSNAMEW, L"", TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP, window);
    // The toolbar learns the size of TBBUTTON from this message, so it must come before the first
    // button is added.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_LOADIMAGES, IDB_STD_LARGE_COLOR, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    int image = 0;
    for (const wchar_t* caption : kButtons) {
        TBBUTTON button{};
        // The increment falls between the two uses: "Scan" gets image 0 and command 101, "Exit"
        // image 6 and command 107.
        button.iBitmap = image++;
        button.idCommand = 100 + image;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = reinterpret_cast<INT_PTR>(caption);
        SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);
    return bar;
}

HWND AddStatusBar(HWND window) {
    HWND status = Child(STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, window);
    // Right edges of the parts: the first ends at 300, and -1 stretches the second to the end of
    // the bar. The progress bar's host at 305 therefore lies in the second part.
    int parts[] = {300, -1};
    SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"State: No Bus Initialised"));
    HWND host = Child(L"STATIC", L"", 0, status);
    MoveWindow(host, 305, 3, 400, 16, FALSE);
    HWND progress = Child(PROGRESS_CLASSW, L"", PBS_SMOOTH, host);
    MoveWindow(progress, 0, 0, 400, 16, FALSE);
    return status;
}

// Builds a tree of two levels in blocks of 64: one root node followed by up to 63 children. With
// 130 nodes, nodes 0, 64 and 128 are roots with 63, 63 and 1 children. With 0 nodes the tree stays
// empty.
void AddTree(HWND pane, int nodes) {
    HWND tree = Child(WC_TREEVIEWW, L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, pane);
    MoveWindow(tree, 0, 20, 300, 240, FALSE);
    HTREEITEM parent = TVI_ROOT;
    for (int node = 0; node < nodes; ++node) {
        const std::wstring text = L"Node: " + std::to_wstring(node);
        TVINSERTSTRUCTW insert{};
        insert.hParent = node % 64 == 0 ? TVI_ROOT : parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        // The control copies the text during the insert, so the string may end with this pass of
        // the loop. The cast is needed only because the structure's field is not const.
        insert.item.pszText = const_cast<wchar_t*>(text.c_str());
        auto* item =
            reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        // A root's handle is kept as the parent of the nodes up to the next multiple of 64.
        if (node % 64 == 0) {
            parent = item;
        }
    }
}

void MakeChildren(HWND window, int nodes) {
    AddMenuBar(window);
    AddCommandBar(window);
    AddStatusBar(window);
    Child(L"STATIC", L"", 0, window);  // the client area behind the panes
    HWND panes[3];
    // Left, top, right and bottom of each pane; MoveWindow wants sizes, so the second becomes 775
    // wide and 260 high.
    const RECT places[] = {{0, 60, 300, 320}, {305, 60, 1080, 320}, {0, 325, 1080, 680}};
    for (int pane = 0; pane < 3; ++pane) {
        panes[pane] = Child(L"STATIC", L"", WS_CLIPCHILDREN, window, WS_EX_CLIENTEDGE);
        const RECT& place = places[pane];
        MoveWindow(panes[pane], place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    }
    AddTree(Child(L"STATIC", L"", 0, panes[0]), nodes);
    HWND values = Child(L"EDIT", L"", WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL,
                        Child(L"STATIC", L"", 0, panes[1]), WS_EX_CLIENTEDGE);
    MoveWindow(values, 0, 20, 770, 230, FALSE);
    HWND graph = Child(L"STATIC", L"", 0, panes[2]);
    MoveWindow(graph, 0, 20, 1070, 330, FALSE);
    Child(L"STATIC", L"", 0, graph);  // the chart
    HWND group = Child(L"BUTTON", L"x-Axis", BS_GROUPBOX, graph);
    Child(L"STATIC", L"Time window (s)", 0, group);
    Child(L"EDIT", L"10", ES_AUTOHSCROLL, group, WS_EX_CLIENTEDGE);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE thisInstance, HINSTANCE, PWSTR commandLine, int showCommand) {
    instance = thisInstance;
    // Registers the toolbar, status bar, tree and progress bar classes, without which MakeChildren
    // could not create them.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // Reads the leading number of the command line; with no number it is 0, which gives an empty
    // tree.
    const int nodes = static_cast<int>(std::wcstol(commandLine, nullptr, 10));
    return bench::RunAnchorWindow(instance, L"SameControlsWindow", COLOR_BTNFACE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  showCommand, [nodes](HWND window) { MakeChildren(window, nodes); });
}
