#include "sim/FaultInjector.h"

namespace tarvex::sim {
namespace {

bool matchesIndex(const std::optional<u32>& wanted, const std::optional<u32>& given) {
    return !wanted || (given && *given == *wanted);
}

bool matches(const FaultSpec& fault, std::string_view call, const CallTarget& target) {
    return fault.call == call && matchesIndex(fault.bus, target.bus) && matchesIndex(fault.module, target.module) &&
           matchesIndex(fault.channel, target.channel);
}

}  // namespace

FaultInjector::FaultInjector(std::vector<FaultSpec> faults) {
    rules_.reserve(faults.size());
    for (FaultSpec& fault : faults) rules_.push_back(Rule{std::move(fault)});
}

std::optional<u32> FaultInjector::match(std::string_view call, const CallTarget& target) {
    for (Rule& rule : rules_) {
        if (!matches(rule.spec, call, target)) continue;
        if (rule.spec.times && rule.used >= *rule.spec.times) continue;
        ++rule.used;
        return rule.spec.result;
    }
    return std::nullopt;
}

}  // namespace tarvex::sim
