// Which commands the state of the active bus allows, and the state text.
#pragma once

#include "core/ControlStateView.h"
#include "ui/CommandBarView.h"
#include "ui/CommandTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace diag {

void CXSetCommandBarView(CommandBarView* view);

void CXEnableCommandBarItems(const std::vector<CommandId>& ids);
void CXDisableCommandBarItems(const std::vector<CommandId>& ids);
// Writes " State: " + text into the state pane.
void CXSetStatusText(const std::string& text);

// The commands that a bus state enables besides the never-switched ones.
std::vector<CommandId> CommandsEnabledInState(std::int32_t state);

void CXUpdateControlState();

// The state rule as the core reaches it (Main_UpdateControlState, Main_SetStatusText).
ControlStateView& CXControlState();

}  // namespace diag
