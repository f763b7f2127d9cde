#include "ui/win32/frmMain.h"

#include "base/ErrorReporter.h"
#include "base/win32/AnsiText.h"
#include "base/win32/CenterForm.h"
#include "core/Globals.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/MeasureWindows.h"
#include "ui/CommandDispatch.h"
#include "ui/MainWindowLayout.h"
#include "ui/MenuCommands.h"
#include "ui/StartUp.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/IconFileSet.h"
#include "ui/win32/PlainWindow.h"

#include <windowsx.h>

namespace diag {

namespace {

constexpr wchar_t kMainClass[] = L"TarvexDiagMain";
constexpr int kInitialWidth = 1100;
constexpr int kInitialHeight = 760;
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 480;

// The separator of the user's locale, which the program logic writes its reals with.
std::string LocaleDecimalSeparator() {
    wchar_t separator[8] = L".";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return AnsiFromWide(separator);
}

POINT ClientPoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

FrmMain::~FrmMain() {
    for (HICON icon : {smallIcon_, bigIcon_}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

HWND FrmMain::Create(HINSTANCE) {
    if (!RegisterBoundClass(kMainClass, COLOR_BTNFACE)) {
        return nullptr;
    }
    return CreateBound(0, kMainClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr, nullptr, CW_USEDEFAULT,
                       CW_USEDEFAULT, kInitialWidth, kInitialHeight);
}

LRESULT FrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        Form_Load();
        return 0;
    case WM_SIZE:
        // Showing the window repeats the size it was laid out for at creation.
        if (LOWORD(lParam) != laidOutSize_.cx || HIWORD(lParam) != laidOutSize_.cy) {
            Form_Resize();
        }
        return 0;
    case WM_COMMAND:
        CXCommandBars_Execute(wParam, lParam);
        return 0;
    case WM_INITMENUPOPUP:
        CXUpdateMenuState();  // the chart may have been paused from its own window
        return 0;
    case WM_SETCURSOR:
        if (Form_SetCursor(reinterpret_cast<HWND>(wParam), lParam)) {
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        panes_.BeginDrag(window_, ClientPoint(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (panes_.Dragging()) {
            panes_.Drag(ClientPoint(lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        panes_.EndDrag();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window_) {
            panes_.EndDrag();  // another window took the mouse
        }
        return 0;
    case WM_SETFOCUS:
        // The keyboard works the system tree, and its selection shows in full colour.
        SetFocus(channels_.Tree());
        return 0;
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {kMinimumWidth, kMinimumHeight};
        return 0;
    case WM_CLOSE:
        Form_Close();
        return 0;
    case WM_DESTROY:
        Form_Unload();
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefaultHandling(message, wParam, lParam);
}

void FrmMain::Form_Load() {
    messageBox_ = std::make_unique<ErrorMessageBox>(window_, WideFromAnsi(kMainWindowCaption));
    configDialogs_ = std::make_unique<ConfigDialogWindows>(window_);
    // The windows the seams drive must be there before the scan fills the tree.
    clientArea_ = CreatePlainWindow(window_, IDC_CLIENT_AREA, L"picClientArea", COLOR_APPWORKSPACE);
    channels_.Create(window_);
    statusBar_.Create(window_, IDC_STATUSBAR, IDC_PROGRESS_HOST, IDC_PROGRESSBAR);
    menu_.Attach(window_);
    menuCommands_ = std::make_unique<MenuCommandWindows>(window_, menu_, statusBar_, WideFromAnsi(kMainWindowCaption));

    ProgramSeams seams;
    seams.library = &library_;
    seams.messageBox = messageBox_.get();
    seams.progress = &statusBar_.Progress();
    seams.busyPointer = this;
    seams.tree = &channels_;
    seams.commandBar = this;
    seams.shell = this;
    seams.configDialogs = configDialogs_.get();
    seams.popup = this;
    seams.menu = menuCommands_.get();
    seams.decimalSeparator = LocaleDecimalSeparator();
    Main_FormLoad(seams);
}

void FrmMain::KeepCommandBars() { commandBar_.Create(window_, IDC_COMMANDBAR); }

void FrmMain::CenterForm() { Utils_CenterForm(window_); }

void FrmMain::LoadIcons() {
    const IconFileSet files(ProgramIconFolder());
    smallImages_.Load(files);
    barImages_.Load(files);
    channels_.SetImages(smallImages_);
    smallIcon_ = files.NewIcon(ICON_APP, GetSystemMetrics(SM_CXSMICON));
    bigIcon_ = files.NewIcon(ICON_APP, GetSystemMetrics(SM_CXICON));
    if (smallIcon_ != nullptr) {
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    }
}

void FrmMain::CreatePopups() {
    Utils_RunStep("modCXRibbon", "CXCreatePopups", [this] { channelPopup_.Create(); });
}

void FrmMain::CreateToolbar() {
    if (!barImages_.Empty()) {
        commandBar_.SetImages(barImages_);
    }
    for (const CommandRow& row : kToolbarCommands) {
        Utils_RunStep("modCXRibbon", "CXCreateToolbar",
                      [this, &row] { commandBar_.AddButton(row, barImages_.IndexOf(row.imageId)); });
    }
    commandBar_.Layout();
}

void FrmMain::CreateStatusbar() {
    const char* procedure = "CXCreateStatusbar";
    Utils_RunStep("modCXRibbon", procedure, [this] { statusBar_.Show(); });
    Utils_RunStep("modCXRibbon", procedure,
                  [this] { statusBar_.AddStatePane(WideFromAnsi(kInitialStateText), kStatePaneWidth); });
    Utils_RunStep("modCXRibbon", procedure, [this] { statusBar_.AddProgressPane(); });
}

void FrmMain::InitDockingPaneManager() {
    // The first failing pane ends the set-up: the later panes stay missing.
    try {
        for (const DockPaneRow& row : kDockPanes) {
            HWND hosted = row.id == DOCK_PANE_SYSTEM   ? channels_.Handle()
                          : row.id == DOCK_PANE_VALUES ? (valueList_ = frmMeasure_Create(window_))
                                                       : (chart_ = frmGraph_Create(window_));
            if (hosted == nullptr) {
                throw ObjectNotSet();
            }
            panes_.CreatePane(window_, row, hosted);
        }
    } catch (const RuntimeFailure& failure) {
        Utils_ReportError("modCXRibbon", "CXInitDockingPaneManager", false, failure);
    }
    menuCommands_->SetChart(GetDlgItem(chart_, kPesgo1Id));
    Form_Resize();
}

void FrmMain::SetCaption(const std::string& caption) { SetWindowTextW(window_, WideFromAnsi(caption).c_str()); }

void FrmMain::CloseMainWindow() {
    Form_Unload();
    DestroyWindow(window_);
}

void FrmMain::PostClose() { PostMessageW(window_, WM_CLOSE, 0, 0); }

void FrmMain::UnloadOtherWindows() {
    // The working windows go before the frame; the model, the popup and the menu lose their views.
    TheSystemTree.SetView(nullptr);
    CXSetPopupView(nullptr);
    CXSetMenuCommandView(nullptr);
    for (HWND window : {chart_, valueList_, channels_.Handle()}) {
        if (window != nullptr) {
            DestroyWindow(window);
        }
    }
}

void FrmMain::SetCommandEnabled(CommandId id, bool enabled) {
    commandBar_.SetEnabled(id, enabled);
    channelPopup_.SetEnabled(id, enabled);
}

void FrmMain::SetStatePaneText(const std::string& text) { statusBar_.SetStateText(WideFromAnsi(text)); }

void FrmMain::SetBusyPointer(bool busy) {
    busy_ = busy;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void FrmMain::ShowChannelPopup() { channelPopup_.Show(window_); }

RECT FrmMain::FreeClientRectangle() const {
    RECT free{};
    GetClientRect(window_, &free);
    free.top += commandBar_.Height();
    free.bottom -= statusBar_.Height();
    return free;
}

void FrmMain::Form_Resize() {
    RECT client{};
    GetClientRect(window_, &client);
    laidOutSize_ = {client.right, client.bottom};
    commandBar_.Layout();
    statusBar_.Layout();
    const RECT free = FreeClientRectangle();
    if (const auto placement = ClientAreaPlacement({free.left, free.top, free.right, free.bottom})) {
        // Behind the panes: it only fills what they leave free.
        SetWindowPos(clientArea_, HWND_BOTTOM, placement->left, placement->top, placement->width, placement->height,
                     SWP_NOACTIVATE);
    }
    panes_.Layout(free);
}

void FrmMain::Form_Close() {
    if (Main_FormQueryUnload()) {
        CloseMainWindow();
    }
}

void FrmMain::Form_Unload() {
    if (unloaded_) {
        return;
    }
    unloaded_ = true;
    Main_FormUnload();
}

void FrmMain::CXCommandBars_Execute(WPARAM wParam, LPARAM lParam) {
    // Only the command bar's buttons, the popup's and the menu bar's items and the shortcuts are commands.
    const bool fromCommandBar = reinterpret_cast<HWND>(lParam) == commandBar_.Handle();
    const bool fromMenu = lParam == 0 && HIWORD(wParam) == 0;
    const bool fromShortcut = lParam == 0 && HIWORD(wParam) == 1;
    if (fromCommandBar) {
        diag::CXCommandBars_Execute(LOWORD(wParam));
    } else if (fromMenu || fromShortcut) {
        diag::CXMenu_Execute(LOWORD(wParam));
    }
}

bool FrmMain::Form_SetCursor(HWND under, LPARAM lParam) {
    if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return true;
    }
    if (under != window_ || LOWORD(lParam) != HTCLIENT) {
        return false;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window_, &cursor);
    return panes_.CursorAt(cursor);
}

}  // namespace diag
