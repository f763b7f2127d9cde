// Recording stand-ins for the core's views: the busy pointer, the tree control and the
// shell's state rule as the core reaches it.
#pragma once

#include "core/BusyPointer.h"
#include "core/ControlStateView.h"
#include "core/SystemTreeView.h"

#include <string>
#include <vector>

namespace fake {

struct BusyPointer : diag::BusyPointerView {
    std::vector<bool> changes;
    void SetBusyPointer(bool busy) override { changes.push_back(busy); }
};

struct TreeControl : diag::SystemTreeView {
    std::vector<std::string> events;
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

// What the core asks of the shell's state rule: how often to update, and the texts shown.
struct ControlState : diag::ControlStateView {
    int updates = 0;
    std::vector<std::string> statusTexts;
    void UpdateControlState() override { ++updates; }
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
};

}  // namespace fake
