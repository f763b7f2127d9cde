/*
 * Keeps one module's record and owns its channels. Setters check a value before storing it, so a
 * refused code leaves the record unchanged.
 */
#include "sim/Module.h"

#include "sim/CodeTables.h"
#include "sim/SettingRanges.h"

namespace tarvex::sim {

Module::Module(const ModuleSetup& setup, u32 moduleIndex) : info_(setup.info) {
    info_.ModuleIdx = static_cast<std::int32_t>(moduleIndex);
    channels_.reserve(setup.channels.size());
    // Channels are numbered by their place in the setup, so the index equals the position in
    // channels_.
    for (u32 c = 0; c < setup.channels.size(); ++c)
        channels_.emplace_back(setup.channels[c], moduleIndex, c);
}

u32 Module::setSupplyVoltage(u32 code) {
    if (!isSupplyVoltageCode(code))
        return ER_ValueOutOfRange;
    info_.IDSSupplyVoltage = static_cast<std::int32_t>(code);
    return ER_Ok;
}

u32 Module::setIDSFilterFrequency(u32 code) {
    const auto frequency = filterFrequencyOfCode(code);
    if (!frequency)
        return ER_ValueOutOfRange;
    // Code and frequency are written together, after the lookup has succeeded, so that they agree.
    info_.IDSFilterFrequency = static_cast<std::int32_t>(code);
    info_.FilterFrequency = *frequency;
    return ER_Ok;
}

u32 Module::setFilterFrequency(float frequency) {
    return assignInRange(info_.FilterFrequency, frequency, kFilterFrequencyRange);
}

u32 Module::setShuntValue(float value) { return assignInRange(info_.ShuntValue, value, kShuntValueRange); }

}  // namespace tarvex::sim
