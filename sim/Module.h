// One amplifier module on a bus: its record and its channels.
#pragma once

#include "sim/Channel.h"
#include "sim/Scenario.h"

#include <vector>

namespace tarvex::sim {

class Module {
public:
    Module(const ModuleSetup& setup, u32 moduleIndex);

    const ModuleInf& info() const { return info_; }
    Channel* channel(u32 index) { return index < channels_.size() ? &channels_[index] : nullptr; }
    std::vector<Channel>& channels() { return channels_; }

    u32 setSupplyVoltage(u32 code);
    u32 setIDSFilterFrequency(u32 code);
    u32 setFilterFrequency(float frequency);
    u32 setShuntValue(float value);
    // The caller has checked the channel index.
    void setShuntChannel(u32 channel) { info_.ShuntChannel = static_cast<std::int32_t>(channel); }

private:
    ModuleInf info_;
    std::vector<Channel> channels_;
};

}  // namespace tarvex::sim
