#include "ui/UiState.h"

#include "base/ProgramState.h"

namespace diag {

UiState TheUiState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {
const StateReset reset{[] { TheUiState = {}; }};
}  // namespace

}  // namespace diag
