/*
 * Holds the one CoreState and registers a reset that assigns a fresh one, which also drops the
 * installed views.
 */
#include "core/CoreState.h"

#include "base/ProgramState.h"

namespace diag {

CoreState TheCoreState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {
const StateReset reset{[] { TheCoreState = {}; }};
}  // namespace

}  // namespace diag
