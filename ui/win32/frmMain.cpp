/*
 * Runs the main window: it creates the frame, builds the controls and panes inside it, lays them
 * out, and turns window messages into calls on the program logic. During WM_CREATE, Form_Load
 * collects the views the logic needs, many of them this object itself, and starts the logic with
 * them; the logic then drives the window through the overridden interface methods. Sizes follow
 * dpi_, which has to be current before any layout or picture loading. Closing asks the logic
 * first, and unloading runs once whichever way the window ends.
 */
#include "ui/win32/frmMain.h"

#include "base/ErrorReporter.h"
#include "base/win32/AnsiText.h"
#include "base/win32/CenterForm.h"
#include "base/win32/SystemFunction.h"
#include "base/win32/UiFont.h"
#include "base/win32/WindowDpi.h"
#include "core/Globals.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/MeasureWindows.h"
#include "ui/CommandDispatch.h"
#include "ui/MainWindowLayout.h"
#include "ui/MenuCommands.h"
#include "ui/OpenRecording.h"
#include "ui/StartUp.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/IconFileSet.h"
#include "ui/win32/MainShortcuts.h"
#include "ui/win32/PlainWindow.h"

#include <shellapi.h>
#include <windowsx.h>

#include <memory>
#include <utility>

namespace diag {

namespace {

constexpr wchar_t kMainClass[] = L"TarvexDiagMain";

// The separator of the user's locale, which the program logic writes its reals with.
std::string LocaleDecimalSeparator() {
    // The buffer starts as a point, so a call that fails without writing still leaves a usable
    // separator.
    wchar_t separator[8] = L".";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return AnsiFromWide(separator);
}

// The signed macros matter: a drag can leave the client area to the left or above, and x = -5
// arrives as the word 65531, which LOWORD would take for a place far to the right.
POINT ClientPoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The work area of the screen the window is on; of the primary screen without a window.
Rect WorkArea(HWND window) {
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless cbSize holds the size of the structure.
    monitor.cbSize = sizeof(monitor);
    RECT work{};
    if (window != nullptr && GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        work = monitor.rcWork;
    } else if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        // Last resort: the whole primary screen, with the part under the taskbar included.
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return {work.left, work.top, work.right, work.bottom};
}

// Right and bottom lie just outside the rectangle, so edges 100 and 900 give a width of 800 with
// no correction by one.
Size SizeOf(const Rect& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace

// The system view shows the program's one system tree.
FrmMain::FrmMain() : channels_(TheSystemTree) {}

FrmMain::~FrmMain() {
    for (HICON icon : {smallIcon_, bigIcon_}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

// WM_CREATE is handled inside CreateBound, so Form_Load, start-up included, has finished by the
// time the handle is returned. Null means the class could not be registered or the window not
// created.
HWND FrmMain::Create(HINSTANCE) {
    if (!RegisterBoundClass(kMainClass, COLOR_BTNFACE)) {
        return nullptr;
    }
    dpi_ = WindowDpi(nullptr);  // the minimum size is asked for before the window exists
    const Size size = OpeningFrameSize(SizeOf(WorkArea(nullptr)), dpi_);
    return CreateBound(0, kMainClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr, nullptr, CW_USEDEFAULT,
                       CW_USEDEFAULT, size.width, size.height);
}

bool FrmMain::PreTranslateMessage(const MSG& message) {
    // The order gives keyboard navigation the first claim; a shortcut is tried only for a message
    // it left alone.
    return keyboard_.PreTranslate(message) || ForwardMainShortcut(window_, message);
}

LRESULT FrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        Form_Load();
        return 0;
    case WM_SIZE:
        Form_Size(lParam);
        return 0;
    case WM_COMMAND:
        Form_Command(wParam, lParam);
        return 0;
    case WM_DROPFILES:
        Form_DropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        CXUpdateMenuState();  // the chart may have been paused from its own window
        return 0;
    case WM_SETCURSOR:
        // TRUE ends the pointer handling here; otherwise the default handling picks the pointer.
        return Form_SetCursor(reinterpret_cast<HWND>(wParam), lParam) ? TRUE : DefaultHandling(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        panes_.BeginDrag(window_, ClientPoint(lParam));
        return 0;
    case WM_MOUSEMOVE:
        Form_MouseMove(lParam);
        return 0;
    case WM_LBUTTONUP:
        // The button can come up without a drag running, so EndDrag has to bear that.
        panes_.EndDrag();
        return 0;
    case WM_CAPTURECHANGED:
        Form_CaptureChanged(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_SETFOCUS:
        SetFocus(channels_.Tree());  // the keyboard works the system tree, its selection in full colour
        return 0;
    case WM_GETMINMAXINFO:
        Form_GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_DPICHANGED:
        // Both words of wParam carry the same DPI; lParam points to the frame rectangle Windows
        // suggests for it.
        Form_DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE:
        Form_Close();
        return 0;
    case WM_DESTROY:
        // Covers a window destroyed by other means than CloseMainWindow; after that method the
        // call returns at once.
        Form_Unload();
        PostQuitMessage(0);
        return 0;
    default:
        return DefaultHandling(message, wParam, lParam);
    }
}

// Showing the window repeats the size it was laid out for at creation.
void FrmMain::Form_Size(LPARAM size) {
    // WM_SIZE packs the client width in the low word and the height in the high word. After a
    // layout for 1000 by 700, another message with 1000 and 700 does nothing. The starting value
    // of -1 matches no word, so the first size is not skipped.
    if (LOWORD(size) != laidOutSize_.cx || HIWORD(size) != laidOutSize_.cy) {
        Form_Resize();
    }
}

void FrmMain::Form_MouseMove(LPARAM at) {
    if (panes_.Dragging()) {
        panes_.Drag(ClientPoint(at));
    }
}

void FrmMain::Form_CaptureChanged(HWND capturing) {
    // The message names the window gaining the capture. It is null after a plain release, which
    // ends the drag too; only the frame taking the capture again keeps it going.
    if (capturing != window_) {
        panes_.EndDrag();  // another window took the mouse
    }
}

void FrmMain::Form_GetMinMaxInfo(MINMAXINFO& limits) const {
    // This can be asked before Form_Load has run, so it relies on Create having set dpi_ and on
    // WorkArea accepting a null window.
    const Size minimum = MinimumFrameSize(SizeOf(WorkArea(window_)), dpi_);
    limits.ptMinTrackSize = {minimum.width, minimum.height};
}

void FrmMain::Form_Load() {
    // The window may have opened on a screen with another DPI than the one Create assumed, so it
    // is read again before anything is sized.
    dpi_ = WindowDpi(window_);
    messageBox_ = std::make_unique<ErrorMessageBox>(window_, WideFromAnsi(kMainWindowCaption));
    configDialogs_ = std::make_unique<ConfigDialogWindows>(window_);
    // The windows the seams drive must be there before the scan fills the tree.
    clientArea_ = CreatePlainWindow(window_, IDC_CLIENT_AREA, L"picClientArea", COLOR_APPWORKSPACE);
    channels_.Create(window_);
    statusBar_.Create(window_, IDC_STATUSBAR, IDC_PROGRESS_HOST, IDC_PROGRESSBAR);
    panes_.SetDpi(dpi_);
    menu_.Attach(window_);
    menuCommands_ = std::make_unique<MenuCommandWindows>(window_, menu_, statusBar_, WideFromAnsi(kMainWindowCaption));

    // The seams carry plain pointers to members and to this object, which therefore have to
    // outlive the logic's use of them. Passing this four times hands over four different
    // interfaces of the frame.
    ProgramSeams seams;
    seams.library = &library_;
    seams.messageBox = messageBox_.get();
    seams.progress = &statusBar_.Progress();
    seams.busyPointer = this;
    seams.tree = &channels_.View();
    seams.commandBar = this;
    seams.shell = this;
    seams.configDialogs = configDialogs_.get();
    seams.popup = this;
    seams.measure = MeasureWindowViews();
    seams.menu = menuCommands_.get();
    seams.decimalSeparator = LocaleDecimalSeparator();
    // The logic may call back into this object before this returns, so the controls and
    // menuCommands_ used by those methods are set up above. The recording and set-up file views
    // below are handed over only afterwards.
    Main_FormLoad(seams);
    recordingOpen_ = std::make_unique<RecordingOpenWindows>(window_);
    Main_SetRecordingOpenView(recordingOpen_.get());
    // What DragAcceptFiles does, without loading the shell's library at start-up.
    SetWindowLongPtrW(window_, GWL_EXSTYLE, GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    setUpFiles_ = std::make_unique<SetUpFileWindows>(window_);
    Main_SetSetUpFileView(setUpFiles_.get());
}

void FrmMain::KeepCommandBars() {
    commandBar_.Create(window_, IDC_COMMANDBAR);
    // Attach takes window handles, so the command bar is created first; the tree already exists
    // from Form_Load.
    keyboard_.Attach(window_, commandBar_.Handle(), channels_.Tree());
}

void FrmMain::CenterForm() { Utils_CenterForm(window_); }

void FrmMain::LoadIcons() { LoadPictures(); }

void FrmMain::CreatePopups() {
    Utils_RunStep("modCXRibbon", "CXCreatePopups", [this] { channelPopup_.Create(); });
}

void FrmMain::CreateToolbar() {
    // Until LoadPictures has run, barImages_ is an empty list, so the icons have to be loaded
    // before this for the buttons to get pictures.
    if (!barImages_->Empty()) {
        commandBar_.SetImages(*barImages_);
    }
    for (const CommandRow& row : kToolbarCommands) {
        Utils_RunStep("modCXRibbon", "CXCreateToolbar",
                      [this, &row] { commandBar_.AddButton(row, barImages_->IndexOf(row.imageId)); });
    }
    // One layout after the last button, when the full set is known.
    commandBar_.Layout();
}

void FrmMain::CreateStatusbar() {
    const char* procedure = "CXCreateStatusbar";
    Utils_RunStep("modCXRibbon", procedure, [this] { statusBar_.Show(); });
    Utils_RunStep("modCXRibbon", procedure, [this] {
        statusBar_.AddStatePane(WideFromAnsi(kInitialStateText), ScaledForDpi(kStatePaneWidth, dpi_));
    });
    Utils_RunStep("modCXRibbon", procedure, [this] { statusBar_.AddProgressPane(); });
}

void FrmMain::InitDockingPaneManager() {
    // The first failing pane ends the set-up: the later panes stay missing.
    try {
        for (const DockPaneRow& row : kDockPanes) {
            // Any id other than the system and values panes creates the chart. The assignments
            // inside the expression keep the new handles for UnloadOtherWindows; the system view
            // was created earlier and is only looked up.
            HWND hosted = row.id == DOCK_PANE_SYSTEM   ? channels_.Handle()
                          : row.id == DOCK_PANE_VALUES ? (valueList_ = frmMeasure_Create(window_))
                                                       : (chart_ = frmGraph_Create(window_));
            if (hosted == nullptr) {
                throw ObjectNotSet();
            }
            panes_.CreatePane(window_, row, hosted);
            // The pane has to be created before it can be looked up here; the keyboard navigation
            // gets the panes in the order of kDockPanes.
            keyboard_.AddPane(panes_.Pane(row.id));
        }
    } catch (const RuntimeFailure& failure) {
        Utils_ReportError("modCXRibbon", "CXInitDockingPaneManager", false, failure);
    }
    // If the set-up ended before the chart was created, chart_ is null, GetDlgItem returns null
    // and the menu commands are given no chart. The layout still runs for the panes that were
    // made.
    menuCommands_->SetChart(GetDlgItem(chart_, kPesgo1Id));
    Form_Resize();
}

void FrmMain::SetCaption(const std::string& caption) { SetWindowTextW(window_, WideFromAnsi(caption).c_str()); }

void FrmMain::CloseMainWindow() {
    // Unloading comes first, while the windows still exist. DestroyWindow then sends WM_DESTROY,
    // whose own Form_Unload finds unloaded_ set, and the quit message is posted there.
    Form_Unload();
    DestroyWindow(window_);
}

// Posted rather than sent: the caller's work finishes first, and the close then passes through
// Form_Close with its question to the logic.
void FrmMain::PostClose() { PostMessageW(window_, WM_CLOSE, 0, 0); }

void FrmMain::UnloadOtherWindows() {
    // The working windows go before the frame; the model, the popup and the menu lose their views.
    TheSystemTree.SetView(nullptr);
    CXSetPopupView(nullptr);
    CXSetMenuCommandView(nullptr);
    Main_SetSetUpFileView(nullptr);
    // The views are detached above so that nothing reaches these windows while they go. A handle
    // is null when its pane was never made.
    for (HWND window : {chart_, valueList_, channels_.Handle()}) {
        if (window != nullptr) {
            DestroyWindow(window);
        }
    }
}

void FrmMain::SetCommandEnabled(CommandId id, bool enabled) {
    // The command bar and the popup are switched together so that the two agree on a command's
    // state.
    commandBar_.SetEnabled(id, enabled);
    channelPopup_.SetEnabled(id, enabled);
}

void FrmMain::SetStatePaneText(const std::string& text) { statusBar_.SetStateText(WideFromAnsi(text)); }

void FrmMain::SetBusyPointer(bool busy) {
    busy_ = busy;
    // WM_SETCURSOR usually comes only with mouse movement, so the pointer is changed at once here;
    // busy_ makes Form_SetCursor keep it while the mouse moves.
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void FrmMain::ShowChannelPopup() {
    POINT place{};
    // A null place tells Show that the popup was not opened from the keyboard.
    channelPopup_.Show(window_, channels_.KeyboardPopupPlace(place) ? &place : nullptr);
}

// What the two bars leave over: with a client height of 800, a command bar of 60 and a status bar
// of 20, it runs from 60 to 780. The bars need their layout first, as Form_Resize does, for the
// heights to be current.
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
    // A client rectangle starts at 0, 0, so right and bottom are its size. Form_Size compares the
    // next WM_SIZE with this.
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
    // A false answer from the logic leaves the window open.
    if (Main_FormQueryUnload()) {
        CloseMainWindow();
    }
}

void FrmMain::Form_Unload() {
    if (unloaded_) {
        return;
    }
    // Set before the call, so that a second unload arriving while Main_FormUnload runs returns at
    // once.
    unloaded_ = true;
    Main_FormUnload();
}

void FrmMain::Form_Command(WPARAM wParam, LPARAM lParam) {
    // Only the command bar's buttons, the popup's and the menu bar's items and the shortcuts are commands.
    const bool fromCommandBar = reinterpret_cast<HWND>(lParam) == commandBar_.Handle();
    // With lParam zero, the high word tells a menu item (0) from a shortcut (1): command 1001 by
    // shortcut arrives as 0x000103E9, and LOWORD gives back 1001. Notifications from other
    // controls carry their window in lParam and are dropped.
    const bool fromMenu = lParam == 0 && HIWORD(wParam) == 0;
    const bool fromShortcut = lParam == 0 && HIWORD(wParam) == 1;
    if (fromCommandBar) {
        diag::CXCommandBars_Execute(LOWORD(wParam));
    } else if (fromMenu || fromShortcut) {
        diag::CXMenu_Execute(LOWORD(wParam));
    }
}

// The first file dropped is opened as a recording.
void FrmMain::Form_DropFiles(HDROP drop) {
    static const auto queryFile = SystemFunction<decltype(&DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
    static const auto finish = SystemFunction<decltype(&DragFinish)>(L"shell32.dll", "DragFinish");
    if (queryFile == nullptr || finish == nullptr) {
        return;
    }
    // The first call returns the length without the terminator, hence the extra place. A path of 8
    // characters gets a buffer of 9, and the second call's result cuts it back to 8. A failed
    // query gives 0 and so an empty path, which is not opened.
    std::wstring path(queryFile(drop, 0, nullptr, 0) + 1, L'\0');
    path.resize(queryFile(drop, 0, path.data(), static_cast<UINT>(path.size())));
    // The path is copied by now, so the drop can be released before the possibly long opening.
    finish(drop);
    if (!path.empty()) {
        Main_OpenRecordingFile(path);
    }
}

void FrmMain::OpenRecordingOfCommandLine() {
    // Argument 0 is the program itself; those after the first are ignored. __wargv is null when
    // the program was started through a narrow entry point.
    if (__argc > 1 && __wargv != nullptr) {
        Main_OpenRecordingFile(__wargv[1]);
    }
}

bool FrmMain::Form_SetCursor(HWND under, LPARAM lParam) {
    // Busy comes first, so the wait pointer wins over the panes' pointers and also shows over
    // child windows that pass the message up.
    if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return true;
    }
    if (under != window_ || LOWORD(lParam) != HTCLIENT) {
        return false;
    }
    // WM_SETCURSOR carries no position, so it is fetched in screen coordinates and converted to
    // the client coordinates that the panes use.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window_, &cursor);
    return panes_.CursorAt(cursor);
}

// Pictures of the sizes for the DPI: the controls take the new lists before the old go.
void FrmMain::LoadPictures() {
    const IconFileSet files(ProgramIconFolder());
    auto treeImages = std::make_unique<IconImageList>(PictureSizeForDpi(kTreePictureSize, dpi_));
    auto barImages = std::make_unique<IconImageList>(PictureSizeForDpi(kCommandBarPictureSize, dpi_));
    treeImages->Load(files);
    barImages->Load(files);
    channels_.SetImages(*treeImages);
    // Without a command bar the list is only stored, and CreateToolbar hands it over later.
    if (commandBar_.Handle() != nullptr && !barImages->Empty()) {
        commandBar_.SetImages(*barImages);
    }
    treeImages_ = std::move(treeImages);
    barImages_ = std::move(barImages);

    HICON smallIcon = files.NewIcon(ICON_APP, ScaledForDpi(kSmallWindowIconSize, dpi_));
    HICON bigIcon = files.NewIcon(ICON_APP, ScaledForDpi(kLargeWindowIconSize, dpi_));
    if (smallIcon != nullptr) {
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    }
    for (HICON icon : {std::exchange(smallIcon_, smallIcon), std::exchange(bigIcon_, bigIcon)}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

void FrmMain::Form_DpiChanged(unsigned dpi, const RECT& suggested) {
    dpi_ = dpi;
    // Controls, pictures and the minimum size have to follow the new DPI before the frame moves,
    // because SetWindowPos can trigger a layout straight away.
    ApplyDpi();
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // A frame that grew to the smallest size for the new DPI stays on its screen.
    RECT frame{};
    GetWindowRect(window_, &frame);
    const Rect kept = MovedIntoWorkArea({frame.left, frame.top, frame.right, frame.bottom}, WorkArea(window_));
    if (kept.left != frame.left || kept.top != frame.top) {
        SetWindowPos(window_, nullptr, kept.left, kept.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Called directly because Form_Size skips an unchanged client size, while the bars' heights
    // may have changed with the DPI.
    Form_Resize();
}

// Fonts, pictures and pixel sizes of the frame's own controls; the panes' windows
// follow their new sizes.
void FrmMain::ApplyDpi() {
    // Reads dpi_, which the caller has to set first.
    commandBar_.SetDpi(dpi_);
    channels_.SetDpi(dpi_);
    panes_.SetDpi(dpi_);
    statusBar_.SetDpi(UiFontForDpi(dpi_), ScaledForDpi(kStatePaneWidth, dpi_));
    LoadPictures();
}

}  // namespace diag
