// The 28 entry points of Tarvex.dll: each forwards to the process's simulator
// and, when tracing is on, writes the faults in time it met and its trace line.
#include "device/TarvexLibrary.h"
#include "sim/Environment.h"

#include <string>

namespace tarvex {
namespace {

using sim::processSimulator;

// The simulator call stands in the argument list, so it has already run when this body starts:
// output pointers refer to what the call left behind, and fault messages include those it caused.
// The result goes back to the client unchanged, traced or not.
template <typename... Args>
u32 traced(u32 result, const char* call, const Args&... args) {
    // With tracing off nothing is formatted and the fault messages are not collected.
    if (sim::CallTrace* trace = sim::processTrace()) {
        // A fault that the call met is told before the call's line.
        for (const std::string& message : processSimulator().takeFaultMessages())
            trace->message(message);
        // The fold below adds the arguments from left to right, so the line lists them in the
        // order each entry point passes them.
        sim::TraceLine line(call, result == ER_Ok);
        (line.add(args), ...);
        trace->write(line.finish(result));
    }
    return result;
}

}  // namespace

extern "C" {

// Whichever entry point a client calls first also builds the process's simulator, and with it
// reads the scenario and opens the trace.
u32 TARVEX_CALL FindBusSystems(u32* count) {
    return traced(processSimulator().FindBusSystems(count), "FindBusSystems", count);
}

u32 TARVEX_CALL GetNoNets(u32 bus, u32* count) {
    return traced(processSimulator().GetNoNets(bus, count), "GetNoNets", bus, count);
}

u32 TARVEX_CALL GetNoModules(u32 bus, u32* count) {
    return traced(processSimulator().GetNoModules(bus, count), "GetNoModules", bus, count);
}

u32 TARVEX_CALL GetNetName(u32 bus, u32 net, char* name, u32 length) {
    return traced(processSimulator().GetNetName(bus, net, name, length), "GetNetName", bus, net, name, length);
}

// The trace gets the name as the client passed it, not the net that was picked for it.
u32 TARVEX_CALL Init(u32 bus, const char* netName) {
    return traced(processSimulator().Init(bus, netName), "Init", bus, netName);
}

u32 TARVEX_CALL Exit(u32 bus) { return traced(processSimulator().Exit(bus), "Exit", bus); }

u32 TARVEX_CALL GetBusState(u32 bus, u32* state) {
    return traced(processSimulator().GetBusState(bus, state), "GetBusState", bus, state);
}

u32 TARVEX_CALL GetModuleInformation(u32 bus, u32 module, ModuleInf* info) {
    return traced(processSimulator().GetModuleInformation(bus, module, info), "GetModuleInformation", bus, module,
                  info);
}

u32 TARVEX_CALL GetChannelInformation(u32 bus, u32 module, u32 channel, ChannelInf* info) {
    return traced(processSimulator().GetChannelInformation(bus, module, channel, info), "GetChannelInformation", bus,
                  module, channel, info);
}

u32 TARVEX_CALL GetCanBusPower(u32 bus, u8* on) {
    return traced(processSimulator().GetCanBusPower(bus, on), "GetCanBusPower", bus, on);
}

u32 TARVEX_CALL SetCanBusPower(u32 bus, u8 on) {
    return traced(processSimulator().SetCanBusPower(bus, on), "SetCanBusPower", bus, on);
}

u32 TARVEX_CALL SetSupplyVoltage(u32 bus, u32 module, u32 code) {
    return traced(processSimulator().SetSupplyVoltage(bus, module, code), "SetSupplyVoltage", bus, module, code);
}

// Takes a code, where SetFilterFrequency takes the frequency itself as a float.
u32 TARVEX_CALL SetIDSFilterFrequency(u32 bus, u32 module, u32 code) {
    return traced(processSimulator().SetIDSFilterFrequency(bus, module, code), "SetIDSFilterFrequency", bus, module,
                  code);
}

u32 TARVEX_CALL SetFilterFrequency(u32 bus, u32 module, float frequency) {
    return traced(processSimulator().SetFilterFrequency(bus, module, frequency), "SetFilterFrequency", bus, module,
                  frequency);
}

u32 TARVEX_CALL SetShuntValue(u32 bus, u32 module, float value) {
    return traced(processSimulator().SetShuntValue(bus, module, value), "SetShuntValue", bus, module, value);
}

u32 TARVEX_CALL SetDoShunt(u32 bus, u32 module, u32 channel) {
    return traced(processSimulator().SetDoShunt(bus, module, channel), "SetDoShunt", bus, module, channel);
}

// Takes no value: Channel::setZero works the zero out from the signal and refuses when the channel
// is locked. SetZeroValue is the call that hands over a number.
u32 TARVEX_CALL SetZero(u32 bus, u32 module, u32 channel) {
    return traced(processSimulator().SetZero(bus, module, channel), "SetZero", bus, module, channel);
}

u32 TARVEX_CALL SetKFactorResistor(u32 bus, u32 module, u32 channel, float kFactor) {
    return traced(processSimulator().SetKFactorResistor(bus, module, channel, kFactor), "SetKFactorResistor", bus,
                  module, channel, kFactor);
}

u32 TARVEX_CALL SetBridgeFactorResistor(u32 bus, u32 module, u32 channel, float factor) {
    return traced(processSimulator().SetBridgeFactorResistor(bus, module, channel, factor), "SetBridgeFactorResistor",
                  bus, module, channel, factor);
}

u32 TARVEX_CALL SetZeroValue(u32 bus, u32 module, u32 channel, float zero) {
    return traced(processSimulator().SetZeroValue(bus, module, channel, zero), "SetZeroValue", bus, module, channel,
                  zero);
}

// A sensor type comes with its own unit, bridge factor, K factor and end scale, so a client that
// wants other factors should set them after this call.
u32 TARVEX_CALL SetSensorType(u32 bus, u32 module, u32 channel, u32 code) {
    return traced(processSimulator().SetSensorType(bus, module, channel, code), "SetSensorType", bus, module, channel,
                  code);
}

// Channel::beginRun looks at this flag once, when a run starts: a channel with the flag clear gets
// no buffer and counts no values for that run.
u32 TARVEX_CALL SetActiveForMeasurement(u32 bus, u32 module, u32 channel, u8 active) {
    return traced(processSimulator().SetActiveForMeasurement(bus, module, channel, active), "SetActiveForMeasurement",
                  bus, module, channel, active);
}

// Channel::setZero honours this lock; Channel::setZeroValue does not consult it.
u32 TARVEX_CALL SetZeroSetLocked(u32 bus, u32 module, u32 channel, u8 locked) {
    return traced(processSimulator().SetZeroSetLocked(bus, module, channel, locked), "SetZeroSetLocked", bus, module,
                  channel, locked);
}

u32 TARVEX_CALL SetMaxValsInBuffer(u32 bus, u32 values) {
    return traced(processSimulator().SetMaxValsInBuffer(bus, values), "SetMaxValsInBuffer", bus, values);
}

// The rate is a code from 0 to 14, not a frequency, and the trace shows that code.
u32 TARVEX_CALL SetMeasureRate(u32 bus, u32 rate) {
    return traced(processSimulator().SetMeasureRate(bus, rate), "SetMeasureRate", bus, rate);
}

// One entry point serves for both starting and stopping, so in the trace only the argument tells
// the two apart.
u32 TARVEX_CALL Measure(u32 bus, u8 on) { return traced(processSimulator().Measure(bus, on), "Measure", bus, on); }

// The count is the upper limit for the next GetValues: Channel::takeValues answers
// ER_ValueOutOfRange to a larger request instead of handing over a part.
u32 TARVEX_CALL GetValueCount(u32 bus, u32 module, u32 channel, u32* count) {
    return traced(processSimulator().GetValueCount(bus, module, channel, count), "GetValueCount", bus, module, channel,
                  count);
}

// A bare pointer does not say how many elements it covers, so both arrays are wrapped with the
// count for the trace. Channel::takeValues writes to neither array when it refuses a request,
// which is why the success flag that traced gives the line matters here.
u32 TARVEX_CALL GetValues(u32 bus, u32 module, u32 channel, float* values, u8* statuses, u32 count) {
    return traced(processSimulator().GetValues(bus, module, channel, values, statuses, count), "GetValues", bus, module,
                  channel, sim::ValuesOut{values, count}, sim::StatusesOut{statuses, count}, count);
}

}  // extern "C"
}  // namespace tarvex
