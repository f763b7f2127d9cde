/*
 * Picks the injected fault that answers a call: rules are tried in the order given, and the first
 * that matches and has uses left wins.
 */
#include "sim/FaultInjector.h"

namespace tarvex::sim {
namespace {

// An unset index matches any call, but a set one does not match a call without that index.
bool matchesIndex(const std::optional<u32>& wanted, const std::optional<u32>& given) {
    return !wanted || (given && *given == *wanted);
}

bool matches(const FaultSetup& fault, std::string_view call, const CallTarget& target) {
    return fault.call == call && matchesIndex(fault.bus, target.bus) && matchesIndex(fault.module, target.module) &&
           matchesIndex(fault.channel, target.channel);
}

}  // namespace

FaultInjector::FaultInjector(std::vector<FaultSetup> faults) {
    rules_.reserve(faults.size());
    for (FaultSetup& fault : faults)
        rules_.push_back(Rule{std::move(fault)});
}

std::optional<InjectedFault> FaultInjector::match(std::string_view call, const CallTarget& target) {
    for (Rule& rule : rules_) {
        if (!matches(rule.setup, call, target))
            continue;
        // A spent rule is passed over, so a later rule can take effect.
        if (rule.setup.times && rule.used >= *rule.setup.times)
            continue;
        ++rule.used;
        return InjectedFault{rule.setup.result, rule.setup.output};
    }
    return std::nullopt;
}

}  // namespace tarvex::sim
