/*
 * Records the selection before throwing, so a failed one is logged too.
 */
#include "FakeCoreViews.h"

#include "base/RuntimeFailure.h"

namespace fake {

void TreeControl::SelectionChanged(diag::NodeId node) {
    events.push_back("selected " + std::to_string(node));
    if (failSelection) {
        throw diag::RuntimeFailure{"Selection failed", 5};
    }
}

}  // namespace fake
