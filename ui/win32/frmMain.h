// frmMain: the frame with the command bar, the status bar and the three panes;
// the start-up steps, the commands' enabled state and the popup are its part
// of the program.
#pragma once

#include "base/win32/ErrorMessageBox.h"
#include "base/win32/WindowBase.h"
#include "config/win32/ConfigDialogWindows.h"
#include "core/BusyPointer.h"
#include "device/win32/DllLibraryBinder.h"
#include "ui/CommandBarView.h"
#include "ui/MainWindowShell.h"
#include "ui/PictureSizes.h"
#include "ui/SystemView.h"
#include "ui/win32/ChannelPopup.h"
#include "ui/win32/CommandToolbar.h"
#include "ui/win32/DockPaneManager.h"
#include "ui/win32/IconImageList.h"
#include "ui/win32/KeyboardNavigation.h"
#include "ui/win32/MainMenu.h"
#include "ui/win32/MenuCommandWindows.h"
#include "ui/win32/RecordingOpenWindows.h"
#include "ui/win32/SetUpFileWindows.h"
#include "ui/win32/StatusBar.h"
#include "ui/win32/frmChannels.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>

namespace diag {

class FrmMain final : public WindowBase,
                      public MainWindowShell,
                      public CommandBarView,
                      public BusyPointerView,
                      public PopupView {
public:
    FrmMain();
    ~FrmMain() override;
    // Creates the window; its load handler runs start-up and the system scan.
    HWND Create(HINSTANCE instance);
    // The main loop's look at a message before it is dispatched: true when the
    // keyboard navigation took it.
    bool PreTranslateMessage(const MSG& message);
    // "tarvexdiag.exe FILE.csv": the recording in the chart once the window shows.
    void OpenRecordingOfCommandLine();

    // MainWindowShell
    void KeepCommandBars() override;
    void CenterForm() override;
    void LoadIcons() override;
    void CreatePopups() override;
    void CreateToolbar() override;
    void CreateStatusbar() override;
    void InitDockingPaneManager() override;
    void SetCaption(const std::string& caption) override;
    void CloseMainWindow() override;
    void PostClose() override;
    void UnloadOtherWindows() override;
    // CommandBarView
    void SetCommandEnabled(CommandId id, bool enabled) override;
    void SetStatePaneText(const std::string& text) override;
    // BusyPointerView
    void SetBusyPointer(bool busy) override;
    // PopupView
    void ShowChannelPopup() override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Form_Load();
    void Form_Resize();
    void Form_Close();
    void Form_Unload();
    void Form_Command(WPARAM wParam, LPARAM lParam);
    void Form_DropFiles(HDROP drop);
    void Form_Size(LPARAM size);
    void Form_MouseMove(LPARAM at);
    void Form_CaptureChanged(HWND capturing);
    void Form_GetMinMaxInfo(MINMAXINFO& limits) const;
    bool Form_SetCursor(HWND under, LPARAM lParam);
    RECT FreeClientRectangle() const;
    void Form_DpiChanged(unsigned dpi, const RECT& suggested);
    void ApplyDpi();
    void LoadPictures();

    std::unique_ptr<ErrorMessageBox> messageBox_;
    std::unique_ptr<ConfigDialogWindows> configDialogs_;
    DllLibraryBinder library_;
    unsigned dpi_ = kDesignDpi;
    // Empty until the pictures are loaded; replaced whole when the DPI changes.
    std::unique_ptr<IconImageList> treeImages_ = std::make_unique<IconImageList>(kTreePictureSize);
    std::unique_ptr<IconImageList> barImages_ = std::make_unique<IconImageList>(kCommandBarPictureSize);
    CommandToolbar commandBar_;
    ChannelPopup channelPopup_;
    StatusBar statusBar_;
    MainMenu menu_;
    std::unique_ptr<MenuCommandWindows> menuCommands_;
    std::unique_ptr<RecordingOpenWindows> recordingOpen_;
    std::unique_ptr<SetUpFileWindows> setUpFiles_;
    DockPaneManager panes_;
    FrmChannels channels_;
    KeyboardNavigation keyboard_;
    HWND clientArea_ = nullptr;  // picClientArea
    HWND valueList_ = nullptr;   // frmMeasure
    HWND chart_ = nullptr;       // frmGraph
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    bool busy_ = false;
    SIZE laidOutSize_{-1, -1};  // the client size of the last layout
    bool unloaded_ = false;
};

}  // namespace diag
