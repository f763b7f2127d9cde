// Recording stand-ins for the shell's views: the command bar and the main-window shell.
#pragma once

#include "ui/CommandBarView.h"
#include "ui/MainWindowShell.h"

#include <map>
#include <string>
#include <vector>

namespace fake {

// Keeps the latest value per command and for the pane. A command that was never set has no entry
// in enabled, and reading it with [] would add one as false.
struct CommandBar : diag::CommandBarView {
    std::map<diag::CommandId, bool> enabled;
    std::string statePane = "Bus State: ";
    void SetCommandEnabled(diag::CommandId id, bool on) override { enabled[id] = on; }
    void SetStatePaneText(const std::string& text) override { statePane = text; }
};

// Each override hands its own name to Step, so steps holds the order in which the shell was
// called.
struct Shell : diag::MainWindowShell {
    std::vector<std::string> steps;
    // Compared as a prefix: "Create" fails at whichever of CreatePopups, CreateToolbar and
    // CreateStatusbar comes first.
    std::string failingStep;  // this step throws
    void Step(const std::string& name);
    void KeepCommandBars() override { Step("KeepCommandBars"); }
    void CenterForm() override { Step("CenterForm"); }
    void LoadIcons() override { Step("LoadIcons"); }
    void CreatePopups() override { Step("CreatePopups"); }
    void CreateToolbar() override { Step("CreateToolbar"); }
    void CreateStatusbar() override { Step("CreateStatusbar"); }
    void InitDockingPaneManager() override { Step("InitDockingPaneManager"); }
    // The caption becomes part of the step: "Demo" is kept as "SetCaption Demo".
    void SetCaption(const std::string& caption) override { Step("SetCaption " + caption); }
    void CloseMainWindow() override { Step("CloseMainWindow"); }
    void PostClose() override { Step("PostClose"); }
    void UnloadOtherWindows() override { Step("UnloadOtherWindows"); }
};

}  // namespace fake
