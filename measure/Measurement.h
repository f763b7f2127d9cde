// Switching measurement on and off, and the polling of the values twice a second.
#pragma once

namespace diag {

void Main_MeasureOn();
void Main_MeasureOff();

// Stops the polling at once ("Measure Off", closing): the timer goes off and a
// poll that runs (waiting in one of its message boxes) asks no further channel.
void Main_StopPolling();

// Timer1's tick: one poll with the timer switched off, then a fresh interval
// unless the polling was stopped meanwhile. A tick that comes while a device wait
// or another poll runs does nothing.
void Timer1_Timer();

// One poll of every active channel of ActiveBus into the value list and the chart.
void Main_UpdateValues();

}  // namespace diag
