// Switching measurement on and off, and the poll of the measured values.
#pragma once

namespace diag {

void Main_MeasureOn();
void Main_MeasureOff();

// One poll of all active channels; Timer1_Timer runs it on every tick.
void Main_UpdateValues();

}  // namespace diag
