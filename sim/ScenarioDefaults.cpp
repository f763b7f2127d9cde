/*
 * Fills the records that a module, channel or bus starts from, before a scenario file's keys
 * overwrite single values. defaultModule writes the module record and calls defaultChannel for
 * each channel of the type; that takes the sensor's values from applySensorType and the signal
 * from defaultSignal. Nothing is kept between calls.
 */
#include "sim/ScenarioDefaults.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarvex::sim {

void copyRecordText(char (&field)[kRecordTextLength], std::string_view text) {
    // At most size - 1 bytes are copied over the zeros, so the field ends in a NUL and longer text
    // is cut.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

void applySensorType(ChannelInf& info, const SensorType& sensor) {
    info.IDSSensorType = static_cast<std::int32_t>(sensor.code);
    info.BridgeFactor = sensor.bridgeFactor;
    info.EndScale = sensor.endScale;
    copyRecordText(info.MeasureUnit, sensor.unit);
}

SignalSetup defaultSignal(const SensorType& sensor, u32 channelIndex) {
    SignalSetup signal;
    signal.noise = 0.001 * sensor.endScale;
    if (sensor.kind == SensorKind::Bridge) {
        signal.shape = SignalShape::Sine;
        signal.amplitude = 1.0;
        // Channel 0 gets 4.0 s and channel 3 gets 5.5 s, so the sines of one module drift apart.
        signal.periodSeconds = 4.0 + 0.5 * channelIndex;
    } else if (channelIndex % 2 == 0) {
        signal.shape = SignalShape::Ramp;
        signal.amplitude = 8.0;
        signal.periodSeconds = 5.0;
    } else {
        signal.shape = SignalShape::Square;
        signal.amplitude = 4.0;
        signal.periodSeconds = 2.0;
    }
    return signal;
}

ChannelSetup defaultChannel(const SensorType& sensor, u32 channelIndex) {
    ChannelSetup channel;
    applySensorType(channel.info, sensor);
    channel.info.KFactor = sensor.kFactor;
    channel.info.ZeroValue = 0.0f;
    channel.info.ActiveForMeasurement = 1;
    channel.info.SetZeroLocked = 0;
    channel.signal = defaultSignal(sensor, channelIndex);
    return channel;
}

ModuleSetup defaultModule(const AmplifierType& type, u32 busIndex, u32 moduleIndex) {
    ModuleSetup module;
    ModuleInf& info = module.info;
    info.NodeId = static_cast<std::int32_t>(moduleIndex + 1);
    char serial[kRecordTextLength];
    // Bus 1, module 2 gives 10301 + 1000 + 34 = 11335. Under one stem a number could repeat only
    // for buses 17 apart, which kMaxBuses rules out.
    std::snprintf(serial, sizeof serial, "%s-%05u", type.serialStem, 10301u + 1000u * busIndex + 17u * moduleIndex);
    copyRecordText(info.SerNo, serial);
    copyRecordText(info.RevNo, "HW 2.1 FW 1.07");
    info.APType = static_cast<std::int32_t>(type.code);
    info.DeviceErrorStatus = 0;
    info.ModuleUpToDate = 1;
    info.IDSSupplyVoltage = static_cast<std::int32_t>(type.supplyVoltage);
    info.IDSFilterFrequency = 941;
    // Code and frequency are set as a pair; the dereference relies on 941 being in the code table.
    info.FilterFrequency = *filterFrequencyOfCode(941);
    info.ShuntChannel = 0;
    info.ShuntValue = 1.0f;
    const SensorType& sensor = *findSensorType(type.sensorType);
    for (u32 c = 0; c < type.channelCount; ++c)
        module.channels.push_back(defaultChannel(sensor, c));
    return module;
}

BusSetup defaultBus(u32 busIndex) {
    BusSetup bus;
    bus.nets.push_back("CAN" + std::to_string(busIndex + 1));
    return bus;
}

}  // namespace tarvex::sim
