// The menu bar's commands: run through the dispatcher, enabled by the state rule.
#pragma once

#include "ui/MenuCommandView.h"
#include "ui/MenuTable.h"

#include <cstdint>

namespace diag {

// Also shows the recording in that view (none: nowhere).
void CXSetMenuCommandView(MenuCommandView* view);
MenuCommandView* CXMenuCommandView();

// A menu item (the popup's, the menu bar's) or shortcut: the menu bar's ids go
// to the dispatcher, others as the command bar's execute event takes them;
// failures are passed over.
void CXMenu_Execute(std::int32_t id);

// The dispatcher's share: runs a menu bar command.
void CXRunMenuCommand(CommandId id);

// Enables the menu bar's commands for the bus state (recording needs an
// initialised bus), the recording and the chart's pause. The state rule calls
// it with the state it read; without a state, the last one holds.
void CXUpdateMenuState(std::int32_t busState);
void CXUpdateMenuState();

}  // namespace diag
