// Switching measurement on and off, and the polling of the values twice a second.
#pragma once

namespace diag {

void Main_MeasureOn();
void Main_MeasureOff();

// Timer1's tick: one poll with the timer switched off, then a fresh interval.
// A tick that comes while a device wait runs does nothing.
void Timer1_Timer();

// One poll of every active channel of ActiveBus into the value list and the chart.
void Main_UpdateValues();

}  // namespace diag
