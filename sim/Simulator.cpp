#include "sim/Simulator.h"

#include <algorithm>
#include <cstring>

namespace tarvex::sim {
namespace {

// Leaves module and channel unset, for calls that name a bus and nothing below it.
CallTarget onlyBus(u32 bus) { return {bus, std::nullopt, std::nullopt}; }

}  // namespace

void NumberOutput::leave(const std::optional<u32>& value) const {
    if (!value)
        return;
    if (count_)
        *count_ = *value;
    else if (flag_)
        *flag_ = static_cast<u8>(*value);
}

Simulator::Simulator(const Scenario& scenario, const Clock& clock) : clock_(clock), faults_(scenario.faults) {
    buses_.reserve(scenario.buses.size());
    for (u32 b = 0; b < scenario.buses.size(); ++b)
        buses_.emplace_back(scenario.buses[b], b, scenario.timedFaults);
}

// buses_ stays empty here, so the range check in onBus turns down any bus index.
Simulator::Simulator(UnreadableScenario, const Clock& clock) : clock_(clock), faults_({}), scenarioRead_(false) {}

std::vector<std::string> Simulator::takeFaultMessages() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> messages;
    for (BusSystem& bus : buses_)
        for (std::string& message : bus.takeFaultMessages())
            messages.push_back(std::move(message));
    return messages;
}

// The code of a matching fault, after it left its value in the output.
std::optional<u32> Simulator::injectedFault(std::string_view call, const CallTarget& target, NumberOutput output) {
    const auto fault = faults_.match(call, target);
    if (!fault)
        return std::nullopt;
    output.leave(fault->output);
    return fault->result;
}

template <typename Body>
u32 Simulator::onBus(std::string_view call, const CallTarget& target, Activity activity, bool pointersValid,
                     Body&& body, NumberOutput output) {
    std::lock_guard lock(mutex_);
    if (const auto fault = injectedFault(call, target, output))
        return *fault;
    if (*target.bus >= buses_.size())
        return ER_InvalidBusIndex;
    if (!pointersValid)
        return ER_NotPossible;
    BusSystem& bus = buses_[*target.bus];
    bus.update(clock_.now());
    if (!bus.allows(activity))
        return ER_WrongState;
    return body(bus);
}

// The module is looked up inside the body given to onBus, after the state check. A bad module
// index on a bus in the wrong state therefore gives ER_WrongState.
template <typename Body>
u32 Simulator::onModule(std::string_view call, u32 bus, u32 module, Activity activity, bool pointersValid,
                        Body&& body) {
    return onBus(call, {bus, module, {}}, activity, pointersValid, [&](BusSystem& b) -> u32 {
        Module* m = b.module(module);
        if (!m)
            return ER_InvalidModuleIndex;
        return body(b, *m);
    });
}

template <typename Body>
u32 Simulator::onChannel(std::string_view call, u32 bus, u32 module, u32 channel, Activity activity, bool pointersValid,
                         Body&& body, NumberOutput output) {
    return onBus(
        call, {bus, module, channel}, activity, pointersValid,
        [&](BusSystem& b) -> u32 {
            Module* m = b.module(module);
            if (!m)
                return ER_InvalidModuleIndex;
            Channel* c = m->channel(channel);
            if (!c)
                return ER_InvalidChannelIndex;
            return body(b, *m, *c);
        },
        output);
}

u32 Simulator::FindBusSystems(u32* count) {
    std::lock_guard lock(mutex_);
    if (const auto fault = injectedFault("FindBusSystems", {}, count))
        return *fault;
    if (!scenarioRead_ || !count)
        return ER_NotPossible;
    *count = static_cast<u32>(buses_.size());
    return ER_Ok;
}

u32 Simulator::GetNoNets(u32 bus, u32* count) {
    return onBus(
        "GetNoNets", onlyBus(bus), Activity::Inspect, count != nullptr,
        [&](BusSystem& b) {
            *count = static_cast<u32>(b.nets().size());
            return ER_Ok;
        },
        count);
}

u32 Simulator::GetNoModules(u32 bus, u32* count) {
    return onBus(
        "GetNoModules", onlyBus(bus), Activity::ReadModules, count != nullptr,
        [&](BusSystem& b) {
            *count = static_cast<u32>(b.moduleCount());
            return ER_Ok;
        },
        count);
}

// Copies as much of the name as fits and reports a cut with ER_Overflow. For "abcdef" and length
// 4, three characters and the terminator are written and the result is ER_Overflow; length 7 is
// the smallest that gives ER_Ok.
u32 Simulator::GetNetName(u32 bus, u32 net, char* name, u32 length) {
    return onBus("GetNetName", onlyBus(bus), Activity::Inspect, name != nullptr, [&](BusSystem& b) -> u32 {
        if (net >= b.nets().size())
            return ER_InvalidNetIndex;
        // Must precede length - 1 below, which would wrap around for an unsigned 0. There is no
        // room even for the terminator, so name is left untouched.
        if (length == 0)
            return ER_Overflow;
        const std::string& text = b.nets()[net];
        const std::size_t written = std::min<std::size_t>(text.size(), length - 1);
        std::memcpy(name, text.data(), written);
        name[written] = '\0';
        return written == text.size() ? ER_Ok : ER_Overflow;
    });
}

// The pointer check is passed as true because a null netName is not refused here; it goes on to
// BusSystem::init.
u32 Simulator::Init(u32 bus, const char* netName) {
    return onBus("Init", onlyBus(bus), Activity::Initialise, true, [&](BusSystem& b) { return b.init(netName); });
}

u32 Simulator::Exit(u32 bus) {
    return onBus("Exit", onlyBus(bus), Activity::Inspect, true, [&](BusSystem& b) {
        b.exit();
        return ER_Ok;
    });
}

u32 Simulator::GetBusState(u32 bus, u32* state) {
    return onBus(
        "GetBusState", onlyBus(bus), Activity::Inspect, state != nullptr,
        [&](BusSystem& b) {
            *state = b.state();
            return ER_Ok;
        },
        state);
}

u32 Simulator::GetModuleInformation(u32 bus, u32 module, ModuleInf* info) {
    return onModule("GetModuleInformation", bus, module, Activity::ReadModules, info != nullptr,
                    [&](BusSystem&, Module& m) {
                        *info = m.info();
                        return ER_Ok;
                    });
}

u32 Simulator::GetChannelInformation(u32 bus, u32 module, u32 channel, ChannelInf* info) {
    return onChannel("GetChannelInformation", bus, module, channel, Activity::ReadModules, info != nullptr,
                     [&](BusSystem&, Module&, Channel& c) {
                         *info = c.info();
                         return ER_Ok;
                     });
}

u32 Simulator::GetCanBusPower(u32 bus, u8* on) {
    return onBus(
        "GetCanBusPower", onlyBus(bus), Activity::Inspect, on != nullptr,
        [&](BusSystem& b) {
            *on = b.powered() ? 1 : 0;
            return ER_Ok;
        },
        on);
}

// The flag picks the activity, so switching off is checked under a rule of its own, while
// switching on needs no more than Inspect. A value such as 2 counts as on.
u32 Simulator::SetCanBusPower(u32 bus, u8 on) {
    const Activity activity = on ? Activity::Inspect : Activity::PowerOff;
    return onBus("SetCanBusPower", onlyBus(bus), activity, true, [&](BusSystem& b) {
        b.setPowered(on != 0);
        return ER_Ok;
    });
}

u32 Simulator::SetSupplyVoltage(u32 bus, u32 module, u32 code) {
    return onModule("SetSupplyVoltage", bus, module, Activity::Configure, true,
                    [&](BusSystem&, Module& m) { return m.setSupplyVoltage(code); });
}

u32 Simulator::SetIDSFilterFrequency(u32 bus, u32 module, u32 code) {
    return onModule("SetIDSFilterFrequency", bus, module, Activity::Configure, true,
                    [&](BusSystem&, Module& m) { return m.setIDSFilterFrequency(code); });
}

u32 Simulator::SetFilterFrequency(u32 bus, u32 module, float frequency) {
    return onModule("SetFilterFrequency", bus, module, Activity::Configure, true,
                    [&](BusSystem&, Module& m) { return m.setFilterFrequency(frequency); });
}

u32 Simulator::SetShuntValue(u32 bus, u32 module, float value) {
    return onModule("SetShuntValue", bus, module, Activity::Configure, true,
                    [&](BusSystem&, Module& m) { return m.setShuntValue(value); });
}

// The channel is looked up only to prove that the index exists; what gets stored is its number, on
// the module.
u32 Simulator::SetDoShunt(u32 bus, u32 module, u32 channel) {
    return onChannel("SetDoShunt", bus, module, channel, Activity::Configure, true,
                     [&](BusSystem&, Module& m, Channel&) {
                         m.setShuntChannel(channel);
                         return ER_Ok;
                     });
}

u32 Simulator::SetZero(u32 bus, u32 module, u32 channel) {
    return onChannel("SetZero", bus, module, channel, Activity::Configure, true,
                     [&](BusSystem&, Module&, Channel& c) { return c.setZero(); });
}

u32 Simulator::SetKFactorResistor(u32 bus, u32 module, u32 channel, float kFactor) {
    return onChannel("SetKFactorResistor", bus, module, channel, Activity::Configure, true,
                     [&](BusSystem&, Module&, Channel& c) { return c.setKFactor(kFactor); });
}

u32 Simulator::SetBridgeFactorResistor(u32 bus, u32 module, u32 channel, float factor) {
    return onChannel("SetBridgeFactorResistor", bus, module, channel, Activity::Configure, true,
                     [&](BusSystem&, Module&, Channel& c) { return c.setBridgeFactor(factor); });
}

u32 Simulator::SetZeroValue(u32 bus, u32 module, u32 channel, float zero) {
    return onChannel("SetZeroValue", bus, module, channel, Activity::Configure, true,
                     [&](BusSystem&, Module&, Channel& c) { return c.setZeroValue(zero); });
}

u32 Simulator::SetSensorType(u32 bus, u32 module, u32 channel, u32 code) {
    return onChannel("SetSensorType", bus, module, channel, Activity::Configure, true,
                     [&](BusSystem&, Module&, Channel& c) { return c.setSensorType(code); });
}

// Any nonzero byte counts as active.
u32 Simulator::SetActiveForMeasurement(u32 bus, u32 module, u32 channel, u8 active) {
    return onChannel("SetActiveForMeasurement", bus, module, channel, Activity::Configure, true,
                     [&](BusSystem&, Module&, Channel& c) {
                         c.setActive(active != 0);
                         return ER_Ok;
                     });
}

u32 Simulator::SetZeroSetLocked(u32 bus, u32 module, u32 channel, u8 locked) {
    return onChannel("SetZeroSetLocked", bus, module, channel, Activity::Configure, true,
                     [&](BusSystem&, Module&, Channel& c) {
                         c.setZeroLocked(locked != 0);
                         return ER_Ok;
                     });
}

u32 Simulator::SetMaxValsInBuffer(u32 bus, u32 values) {
    return onBus("SetMaxValsInBuffer", onlyBus(bus), Activity::Configure, true,
                 [&](BusSystem& b) { return b.setBufferSize(values); });
}

u32 Simulator::SetMeasureRate(u32 bus, u32 rate) {
    return onBus("SetMeasureRate", onlyBus(bus), Activity::Configure, true,
                 [&](BusSystem& b) { return b.setMeasureRate(rate); });
}

// Starting and stopping are separate activities, so the bus state can permit one and refuse the
// other. Once allowed, the call returns ER_Ok.
u32 Simulator::Measure(u32 bus, u8 on) {
    const Activity activity = on ? Activity::StartMeasuring : Activity::StopMeasuring;
    return onBus("Measure", onlyBus(bus), activity, true, [&](BusSystem& b) {
        b.measure(on != 0);
        return ER_Ok;
    });
}

u32 Simulator::GetValueCount(u32 bus, u32 module, u32 channel, u32* count) {
    return onChannel(
        "GetValueCount", bus, module, channel, Activity::ReadModules, count != nullptr,
        [&](BusSystem& b, Module&, Channel& c) {
            *count = static_cast<u32>(c.valueCount(b.producedSamples()));
            return ER_Ok;
        },
        count);
}

u32 Simulator::GetValues(u32 bus, u32 module, u32 channel, float* values, u8* statuses, u32 count) {
    // A request for no values may pass null pointers. With count 5, both arrays are needed, and
    // one null among them gives ER_NotPossible.
    const bool pointersValid = count == 0 || (values && statuses);
    return onChannel("GetValues", bus, module, channel, Activity::ReadModules, pointersValid,
                     [&](BusSystem& b, Module&, Channel& c) {
                         // Sample count and rate are read under the same lock and after the same
                         // update, so they belong to the same moment of the run.
                         return c.takeValues(b.producedSamples(), b.runRateHz(), values, statuses, count);
                     });
}

}  // namespace tarvex::sim
