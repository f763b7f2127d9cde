// Switching measurement on and off.
#pragma once

namespace diag {

void Main_MeasureOn();
void Main_MeasureOff();

}  // namespace diag
