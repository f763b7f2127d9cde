#include "sim/Environment.h"

#include "sim/DefaultScenario.h"
#include "sim/ScenarioReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tarvex::sim {
namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::unique_ptr<CallTrace> openTrace() {
    const std::string target = environmentValue("TARVEX_SIM_TRACE");
    if (target.empty())
        return nullptr;
    return CallTrace::open(target == "-" || target == "stderr" ? target : hostPath(target),
                           !environmentValue("TARVEX_SIM_TRACE_TIMES").empty());
}

// Where whoever runs a client can find it: a console, the trace, a debugger.
void tellScenarioError(const ScenarioError& error, CallTrace* trace) {
    const std::string message = error.message();
    std::fprintf(stderr, "%s\n", message.c_str());
    if (trace)
        trace->message(message);
#if defined(_WIN32)
    OutputDebugStringA((message + "\n").c_str());
#endif
}

// A file without a single section (empty, or nothing but comments) is as
// unusable as one that cannot be read.
ScenarioResult readScenario(const std::string& path) {
    ScenarioResult result = readScenarioFile(path);
    if (const auto* scenario = std::get_if<Scenario>(&result);
        scenario && scenario->buses.empty() && scenario->faults.empty()) {
        return ScenarioError{path, 0, "the scenario file describes nothing (no [bus] section)"};
    }
    return result;
}

// The scenario named by the environment; nothing when its file could not be read.
std::optional<Scenario> loadScenario(CallTrace* trace) {
    const std::string path = environmentValue("TARVEX_SIM_SCENARIO");
    if (path.empty())
        return defaultScenario();
    ScenarioResult result = readScenario(hostPath(path));
    if (auto* scenario = std::get_if<Scenario>(&result))
        return std::move(*scenario);
    tellScenarioError(std::get<ScenarioError>(result), trace);
    return std::nullopt;
}

// A scenario file with a fault offers no bus at all rather than a different
// system from the one the file describes, and FindBusSystems fails.
Simulator makeSimulator(CallTrace* trace, const Clock& clock) {
    std::optional<Scenario> scenario = loadScenario(trace);
    if (!scenario)
        return Simulator(UnreadableScenario{}, clock);
    return Simulator(*scenario, clock);
}

class Process {
public:
    Process() : trace_(openTrace()), simulator_(makeSimulator(trace_.get(), clock_)) {}

    Simulator& simulator() { return simulator_; }
    CallTrace* trace() { return trace_.get(); }

private:
    SteadyClock clock_;
    std::unique_ptr<CallTrace> trace_;
    Simulator simulator_;
};

Process& process() {
    static Process instance;
    return instance;
}

}  // namespace

Simulator& processSimulator() { return process().simulator(); }

CallTrace* processTrace() { return process().trace(); }

std::string hostPath(std::string path) {
#if defined(_WIN32)
    if (!path.empty() && path.front() == '/') {
        std::replace(path.begin(), path.end(), '/', '\\');
        path.insert(0, "Z:");
    }
#endif
    return path;
}

}  // namespace tarvex::sim
