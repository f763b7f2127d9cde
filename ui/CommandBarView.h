// Seam for the command bar and the state pane of the status bar.
#pragma once

#include "ui/CommandTable.h"

#include <string>

namespace diag {

class CommandBarView {
public:
    virtual ~CommandBarView() = default;
    // Every control with this id, in every bar and popup; none: nothing.
    virtual void SetCommandEnabled(CommandId id, bool enabled) = 0;
    // The whole text of status pane STATUS_PANE_STATE.
    virtual void SetStatePaneText(const std::string& text) = 0;
};

}  // namespace diag
