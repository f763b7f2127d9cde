/*
 * Binds both names to members of TheCoreState; a reset assigns to that object in place, so the
 * references stay valid.
 */
#include "core/Globals.h"

#include "core/CoreState.h"

namespace diag {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
SystemTree& TheSystemTree = TheCoreState.systemTree;
float& MeasureRateHz = TheCoreState.measureRateHz;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
