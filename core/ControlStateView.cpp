/*
 * Forwards two calls to the view installed last and drops them while there is none.
 */
#include "core/ControlStateView.h"

namespace diag {

namespace {

// Not owned: the view must stay alive for as long as it is installed.
ControlStateView* controlStateView = nullptr;

}  // namespace

void Main_SetControlStateView(ControlStateView* view) { controlStateView = view; }

void Main_UpdateControlState() {
    if (controlStateView != nullptr) {
        controlStateView->UpdateControlState();
    }
}

void Main_SetStatusText(const std::string& text) {
    if (controlStateView != nullptr) {
        controlStateView->SetStatusText(text);
    }
}

}  // namespace diag
