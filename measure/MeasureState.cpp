/*
 * Holds the one shared MeasureState and hands StateReset a function restoring its defaults.
 */
#include "measure/MeasureState.h"

#include "base/ProgramState.h"

namespace diag {

MeasureState TheMeasureState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {
const StateReset reset{[] { TheMeasureState = {}; }};
}  // namespace

}  // namespace diag
