// The simulated library: every entry point as a method, checked and carried
// out on the model under one lock. The C entry points forward here; tests and
// benchmarks use it directly with a clock of their own.
#pragma once

#include "sim/BusSystem.h"
#include "sim/Clock.h"
#include "sim/FaultInjector.h"
#include "sim/Scenario.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::sim {

// The scenario file could not be read: the library offers no bus, and
// FindBusSystems says so with ER_NotPossible.
struct UnreadableScenario {};

// The one number output of a call (a count, a state or a flag), where an injected fault
// may leave a value before the call fails.
class NumberOutput {
public:
    NumberOutput() = default;
    NumberOutput(u32* count) : count_(count) {}  // NOLINT(google-explicit-constructor): passed as the pointer
    NumberOutput(u8* flag) : flag_(flag) {}      // NOLINT(google-explicit-constructor)
    void leave(const std::optional<u32>& value) const;

private:
    u32* count_ = nullptr;
    u8* flag_ = nullptr;
};

class Simulator {
public:
    Simulator(const Scenario& scenario, const Clock& clock);
    Simulator(UnreadableScenario, const Clock& clock);
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

#define TARVEX_SIM_METHOD(name, bytes, params) u32 name params;
    TARVEX_ENTRY_POINTS(TARVEX_SIM_METHOD)
#undef TARVEX_SIM_METHOD

    // The trace messages of the faults in time that the calls so far have met.
    std::vector<std::string> takeFaultMessages();

private:
    // Checks in their fixed order (fault, bus, pointers, state), then runs body.
    template <typename Body>
    u32 onBus(std::string_view call, const CallTarget& target, Activity activity, bool pointersValid, Body&& body,
              NumberOutput output = {});
    template <typename Body>
    u32 onModule(std::string_view call, u32 bus, u32 module, Activity activity, bool pointersValid, Body&& body);
    template <typename Body>
    u32 onChannel(std::string_view call, u32 bus, u32 module, u32 channel, Activity activity, bool pointersValid,
                  Body&& body, NumberOutput output = {});
    std::optional<u32> injectedFault(std::string_view call, const CallTarget& target, NumberOutput output);

    std::mutex mutex_;
    const Clock& clock_;
    std::vector<BusSystem> buses_;
    FaultInjector faults_;
    bool scenarioRead_ = true;
};

}  // namespace tarvex::sim
