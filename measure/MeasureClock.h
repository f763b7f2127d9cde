// The wall clock in seconds by which the chart and the recording place values
// whose samples the status bytes leave open (dropped values, a new run): a
// steady clock unless replaced (tests set their own).
#pragma once

#include <functional>

namespace diag {

double MeasureWallSeconds();
void Main_SetMeasureClock(std::function<double()> wallSeconds);

}  // namespace diag
