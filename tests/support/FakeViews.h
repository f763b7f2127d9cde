// Recording stand-ins for the window side: message box, progress bar, busy
// pointer, tree control, command bar and main-window shell.
#pragma once

#include "base/MessageBoxView.h"
#include "base/ProgressView.h"
#include "core/BusyPointer.h"
#include "core/SystemTreeView.h"
#include "ui/CommandBarView.h"
#include "ui/MainWindowShell.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fake {

// Returns at once instead of waiting for the user, and keeps the texts in the order shown.
struct MessageBox : diag::MessageBoxView {
    std::vector<std::string> shown;
    std::function<void()> whileOpen;  // window events that run inside the box's loop
    void ShowError(const std::string& text) override {
        shown.push_back(text);
        // The text is stored first, so the callback sees its own message as the last one, and a
        // box opened inside it is added after.
        if (whileOpen) {
            whileOpen();
        }
    }
};

// Behaves like a progress bar: values beyond the range leave it unchanged.
struct ProgressBar : diag::ProgressView {
    // A changed limit does not move the current value.
    std::int32_t maximum = 100;
    std::int32_t minimum = 0;
    std::int32_t value = 0;
    int pumps = 0;
    // Lets a test act in the middle of a wait, for instance to close the window or send a command.
    std::function<void()> onPump;  // window events that run inside a wait
    void SetMaximum(std::int32_t m) override { maximum = m; }
    void SetMinimum(std::int32_t m) override { minimum = m; }
    std::int32_t Value() const override { return value; }
    void SetValue(std::int32_t v) override {
        // Dropped, not clamped: with the range 0 to 100, setting 120 after 40 leaves 40. The range
        // must therefore be set before the value.
        if (v >= minimum && v <= maximum) {
            value = v;
        }
    }
    void PumpMessages() override {
        // Counted before the callback, which can use pumps to act at a chosen wait: it sees 1 on
        // the first.
        ++pumps;
        if (onPump) {
            onPump();
        }
    }
};

struct BusyPointer : diag::BusyPointerView {
    // Each request in order, repeats included, so a test can check that every true is followed by
    // a false.
    std::vector<bool> changes;
    void SetBusyPointer(bool busy) override { changes.push_back(busy); }
};

// Writes each notification as a word and the node's id, such as "added 4", so a test can compare
// whole sequences.
struct TreeControl : diag::SystemTreeView {
    std::vector<std::string> events;
    // Open BeginUpdate calls; back at 0 when each has had its EndUpdate.
    int depth = 0;
    bool failSelection = false;  // the control fails to select
    void BeginUpdate() override { events.push_back("begin"), ++depth; }
    void EndUpdate() override { events.push_back("end"), --depth; }
    void Cleared() override { events.push_back("cleared"); }
    void NodeAdded(diag::NodeId node) override { events.push_back("added " + std::to_string(node)); }
    void NodeRemoving(diag::NodeId node) override { events.push_back("removing " + std::to_string(node)); }
    void TextChanged(diag::NodeId node) override { events.push_back("text " + std::to_string(node)); }
    void IconChanged(diag::NodeId node) override { events.push_back("icon " + std::to_string(node)); }
    void ExpandedChanged(diag::NodeId node) override { events.push_back("expanded " + std::to_string(node)); }
    void SelectionChanged(diag::NodeId node) override;
};

struct CommandBar : diag::CommandBarView {
    // Holds the last setting of each command. A command that was not set has no entry, and reading
    // it with [] would add one as false.
    std::map<diag::CommandId, bool> enabled;
    std::string statePane = "Bus State: ";
    void SetCommandEnabled(diag::CommandId id, bool on) override { enabled[id] = on; }
    void SetStatePaneText(const std::string& text) override { statePane = text; }
};

// Each window operation becomes one entry in steps, so a test can check the order of start-up and
// shutdown.
struct Shell : diag::MainWindowShell {
    std::vector<std::string> steps;
    // Compared with the start of the step's name; empty means that no step fails.
    std::string failingStep;  // this step throws
    void Step(const std::string& name);
    void KeepCommandBars() override { Step("KeepCommandBars"); }
    void CenterForm() override { Step("CenterForm"); }
    void LoadIcons() override { Step("LoadIcons"); }
    void CreatePopups() override { Step("CreatePopups"); }
    void CreateToolbar() override { Step("CreateToolbar"); }
    void CreateStatusbar() override { Step("CreateStatusbar"); }
    void InitDockingPaneManager() override { Step("InitDockingPaneManager"); }
    // The caption is part of the entry: "SetCaption Main" for the caption "Main".
    void SetCaption(const std::string& caption) override { Step("SetCaption " + caption); }
    void CloseMainWindow() override { Step("CloseMainWindow"); }
    void PostClose() override { Step("PostClose"); }
    void UnloadOtherWindows() override { Step("UnloadOtherWindows"); }
};

}  // namespace fake
