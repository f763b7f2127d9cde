/*
 * Hands out the PollReports in TheMeasureState, reset along with it.
 */
#include "measure/PollReports.h"

#include "measure/MeasureState.h"

namespace diag {

PollReports& Main_PollReports() { return TheMeasureState.pollReports; }

}  // namespace diag
