#include "sim/Environment.h"

#include "sim/DefaultScenario.h"
#include "sim/ScenarioReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tarvex::sim {
namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::unique_ptr<CallTrace> openTrace() {
    const std::string target = environmentValue("TARVEX_SIM_TRACE");
    if (target.empty()) return nullptr;
    return CallTrace::open(target == "-" || target == "stderr" ? target : hostPath(target));
}

// A scenario file with a fault offers no bus at all rather than a different
// system from the one the file describes.
Scenario loadScenario(CallTrace* trace) {
    const std::string path = environmentValue("TARVEX_SIM_SCENARIO");
    if (path.empty()) return defaultScenario();
    ScenarioResult result = readScenarioFile(hostPath(path));
    if (auto* scenario = std::get_if<Scenario>(&result)) return std::move(*scenario);
    const std::string message = std::get<ScenarioError>(result).message();
    std::fprintf(stderr, "%s\n", message.c_str());
    if (trace) trace->message(message);
    return Scenario{};
}

class Process {
public:
    Process() : trace_(openTrace()), simulator_(loadScenario(trace_.get()), clock_) {}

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
