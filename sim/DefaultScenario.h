#pragma once

#include "sim/Scenario.h"

namespace tarvex::sim {

// Two bus systems for demonstrations: bus 0 powered with one module of each
// amplifier type, bus 1 unpowered with two modules.
Scenario defaultScenario();

}  // namespace tarvex::sim
