// Reads a scenario file (the format is described in docs/simulator.md).
#pragma once

#include "sim/Scenario.h"

#include <string>
#include <string_view>
#include <variant>

namespace tarvex::sim {

struct ScenarioError {
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string fault;

    // "tarvex-sim: FILE:LINE: FAULT"
    std::string message() const;
};

using ScenarioResult = std::variant<Scenario, ScenarioError>;

ScenarioResult parseScenario(std::string_view text, const std::string& fileName);
ScenarioResult readScenarioFile(const std::string& path);

}  // namespace tarvex::sim
