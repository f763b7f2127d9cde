/*
 * Passes the core's calls on to the view kept as a plain pointer in TheCoreState. The view must
 * outlive its installation; while the pointer is null, the calls do nothing.
 */
#include "core/ControlStateView.h"

#include "core/CoreState.h"

namespace diag {

void Main_SetControlStateView(ControlStateView* view) { TheCoreState.controlStateView = view; }

void Main_UpdateControlState() {
    ControlStateView* const controlStateView = TheCoreState.controlStateView;
    if (controlStateView != nullptr) {
        controlStateView->UpdateControlState();
    }
}

void Main_SetStatusText(const std::string& text) {
    ControlStateView* const controlStateView = TheCoreState.controlStateView;
    if (controlStateView != nullptr) {
        controlStateView->SetStatusText(text);
    }
}

}  // namespace diag
