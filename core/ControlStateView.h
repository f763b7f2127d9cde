// Seam to the command bar's state rule, which lives with the windows' shell above
// the core: the scan ends with it, and the set-up logic writes the state pane.
#pragma once

#include <string>

namespace diag {

class ControlStateView {
public:
    virtual ~ControlStateView() = default;
    // CXUpdateControlState: the commands and the state text of the active bus's state.
    virtual void UpdateControlState() = 0;
    // CXSetStatusText: " State: " + text into the state pane.
    virtual void SetStatusText(const std::string& text) = 0;
};

// Without a view both do nothing.
void Main_SetControlStateView(ControlStateView* view);
void Main_UpdateControlState();
void Main_SetStatusText(const std::string& text);

}  // namespace diag
