// One amplifier channel: its record, the signal of its sensor and, once
// measurement has started, its value buffer.
#pragma once

#include "sim/SampleBuffer.h"
#include "sim/Scenario.h"
#include "sim/ValueGenerator.h"

#include <optional>
#include <vector>

namespace tarvex::sim {

class Channel {
public:
    Channel(const ChannelSetup& setup, u32 moduleIndex, u32 channelIndex);

    const ChannelInf& info() const { return info_; }

    u32 setKFactor(float kFactor);
    u32 setBridgeFactor(float factor);
    u32 setZeroValue(float zero);
    u32 setSensorType(u32 code);
    void setActive(bool active) { info_.ActiveForMeasurement = active ? 1 : 0; }
    void setZeroLocked(bool locked) { info_.SetZeroLocked = locked ? 1 : 0; }
    // Zero balance: the present reading becomes the zero value.
    u32 setZero();

    // A channel that takes part gets an empty buffer and keeps the settings it
    // has now for the whole run; `faults` are what the faults in time do to its samples.
    void beginRun(u32 busIndex, u32 capacity, const std::vector<SampleFault>& faults);
    void endRun() { run_.reset(); }

    std::uint64_t valueCount(std::uint64_t produced);
    u32 takeValues(std::uint64_t produced, double rateHz, float* values, u8* statuses, u32 count);

private:
    struct Run {
        SampleSource source;
        SampleBuffer buffer;
        std::vector<SampleFault> readingFaults;  // the faults that change readings, in scenario order
    };

    ChannelInf info_;
    SignalSetup signal_;
    std::optional<Run> run_;
};

}  // namespace tarvex::sim
