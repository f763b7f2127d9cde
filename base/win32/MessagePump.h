// Runs the window messages that are waiting, so the window stays alive while
// the program waits for the hardware.
#pragma once

namespace diag {

// Returns when the queue is empty; a WM_QUIT is put back for the main loop.
void PumpPendingMessages();

}  // namespace diag
