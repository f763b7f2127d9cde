// Seam for what only the main window can do: build its shell at start-up, close
// itself, close the other windows at shutdown.
#pragma once

#include <string>

namespace diag {

// A step that fails throws RuntimeFailure; Main_FormLoad reports it and goes on.
// Steps report failures of their own inner parts themselves (Utils_ReportError).
class MainWindowShell {
public:
    virtual ~MainWindowShell() = default;
    virtual void KeepCommandBars() = 0;
    virtual void CenterForm() = 0;
    virtual void LoadIcons() = 0;  // CXLoadIcons: never reports
    virtual void CreatePopups() = 0;
    virtual void CreateToolbar() = 0;
    virtual void CreateStatusbar() = 0;
    virtual void InitDockingPaneManager() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Unload the main window; its unload handler then calls Main_FormUnload.
    virtual void CloseMainWindow() = 0;
    // Asks for the main window to close once the event that runs now has ended
    // (as the close box does); the close then goes through Main_FormQueryUnload.
    virtual void PostClose() = 0;
    // Unload every other loaded window, the most recently loaded first.
    virtual void UnloadOtherWindows() = 0;
};

}  // namespace diag
