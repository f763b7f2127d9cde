// The system tree and set-up files: the bus's own settings as the tree shows them
// (the library has no read of them), and the tree rewritten after an apply from what
// the library read back, as after the set-up dialogs.
#pragma once

#include "config/SetUpRun.h"

namespace diag {

// The measure rate and buffer size nodes of the active bus; a setting whose node
// shows no known value is left out.
Settings Main_BusSettingsOfTree();

// Rewrites the active bus's nodes that the run changed: the measure rate and buffer
// size nodes, each read-back module's and channel's property nodes and channel icons,
// expanding what it rewrote.
void Main_ShowAppliedSetUp(const SetUpResult& result, const Settings& busSettings);

}  // namespace diag
