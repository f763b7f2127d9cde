// The library as a process sees it: the scenario and trace named by the
// environment (read once, on the first call), a steady clock, one simulator.
#pragma once

#include "sim/Simulator.h"
#include "sim/Trace.h"

#include <string>

namespace tarvex::sim {

// TARVEX_SIM_SCENARIO: scenario file (unset or empty: the built-in scenario).
// TARVEX_SIM_TRACE: trace file, "-" or "stderr" (unset or empty: no trace).
Simulator& processSimulator();
// Null when tracing is off.
CallTrace* processTrace();

// On Windows a Unix path (as a test under Wine passes it) names the same file
// through drive Z:, which Wine maps to the root of the Unix file system.
std::string hostPath(std::string path);

}  // namespace tarvex::sim
