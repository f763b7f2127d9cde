/*
 * Defines the shared set-up state and a StateReset whose function restores its defaults.
 */
#include "config/ConfigState.h"

#include "base/ProgramState.h"

namespace diag {

ConfigState TheConfigState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {
const StateReset reset{[] { TheConfigState = {}; }};
}  // namespace

}  // namespace diag
