#include "base/BaseState.h"

#include "base/ProgramState.h"

namespace diag {

BaseState TheBaseState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {
const StateReset reset{[] { TheBaseState = {}; }};
}  // namespace

}  // namespace diag
