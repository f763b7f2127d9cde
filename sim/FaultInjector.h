// Injected faults: a chosen call answers a chosen code, optionally only for a
// given bus, module or channel and only for its first N matching calls.
#pragma once

#include "sim/Scenario.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tarvex::sim {

// The indices a call addresses; a call without a module argument has none.
struct CallTarget {
    std::optional<u32> bus;
    std::optional<u32> module;
    std::optional<u32> channel;
};

// What a matching fault makes a call do.
struct InjectedFault {
    u32 result;
    std::optional<u32> output;  // left in the call's number output first
};

class FaultInjector {
public:
    explicit FaultInjector(std::vector<FaultSetup> faults);

    // What the call must do, when a fault with calls left matches it; a match uses up one
    // of its calls.
    std::optional<InjectedFault> match(std::string_view call, const CallTarget& target);

private:
    struct Rule {
        FaultSetup setup;
        std::uint64_t used = 0;
    };
    std::vector<Rule> rules_;
};

}  // namespace tarvex::sim
