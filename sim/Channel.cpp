/*
 * Holds one channel's settings and, during a run, turns a number of produced samples into values
 * and status bytes. beginRun fixes the record and signal in a sample source beside a new buffer;
 * valueCount and takeValues work on that run until endRun drops it. The caller passes in how many
 * samples exist, so nothing here reads a clock.
 */
#include "sim/Channel.h"

#include "sim/CodeTables.h"
#include "sim/ScenarioDefaults.h"
#include "sim/SettingRanges.h"

namespace tarvex::sim {
Channel::Channel(const ChannelSetup& setup, u32 moduleIndex, u32 channelIndex)
    : info_(setup.info), signal_(setup.signal) {
    // The channel's own position replaces whatever indices the setup's record carried.
    info_.ModuleIdx = static_cast<std::int32_t>(moduleIndex);
    info_.ChannelIdx = static_cast<std::int32_t>(channelIndex);
}

u32 Channel::setKFactor(float kFactor) { return assignInRange(info_.KFactor, kFactor, kKFactorRange); }

u32 Channel::setBridgeFactor(float factor) { return assignInRange(info_.BridgeFactor, factor, kBridgeFactorRange); }

u32 Channel::setZeroValue(float zero) { return assignInRange(info_.ZeroValue, zero, kZeroValueRange); }

u32 Channel::setSensorType(u32 code) {
    const SensorType* sensor = findSensorType(code);
    // An unknown code leaves the record as it was.
    if (!sensor)
        return ER_ValueOutOfRange;
    applySensorType(info_, *sensor);
    return ER_Ok;
}

u32 Channel::setZero() {
    if (info_.SetZeroLocked)
        return ER_NotPossible;
    info_.ZeroValue = static_cast<float>(zeroReading(makeSampleSource(info_, signal_, 0, 0, 0)));
    return ER_Ok;
}

void Channel::beginRun(u32 busIndex, u32 capacity, const std::vector<SampleFault>& faults) {
    // Dropping the old run first means an inactive channel ends up without one and reports 0
    // values.
    run_.reset();
    if (!info_.ActiveForMeasurement)
        return;
    std::vector<SampleRange> lost;
    std::vector<SampleFault> readingFaults;
    // Lost samples are the buffer's business; the other effects change a reading when it is taken.
    for (const SampleFault& fault : faults) {
        if (fault.effect == SampleEffect::Lost)
            lost.push_back(fault.samples);
        else
            readingFaults.push_back(fault);
    }
    const auto module = static_cast<u32>(info_.ModuleIdx);
    const auto channel = static_cast<u32>(info_.ChannelIdx);
    run_.emplace(Run{makeSampleSource(info_, signal_, busIndex, module, channel),
                     SampleBuffer(capacity, std::move(lost)), std::move(readingFaults)});
}

std::uint64_t Channel::valueCount(std::uint64_t produced) { return run_ ? run_->buffer.count(produced) : 0; }

u32 Channel::takeValues(std::uint64_t produced, double rateHz, float* values, u8* statuses, u32 count) {
    // Without a run valueCount is 0, so a positive count fails here and a zero count returns
    // below, before run_ is dereferenced.
    if (count > valueCount(produced))
        return ER_ValueOutOfRange;
    if (count == 0)
        return ER_Ok;
    u32 i = 0;
    const bool measuredOnly = run_->readingFaults.empty();
    run_->buffer.take(produced, count, [&](std::uint64_t n, bool lostBefore) {
        const Reading reading = measuredOnly ? Reading{sampleValue(run_->source, n, rateHz), false}
                                             : readingOf(run_->source, n, rateHz, run_->readingFaults);
        values[i] = reading.value;
        statuses[i] = statusByte(n, lostBefore, reading.rangeMark);
        ++i;
    });
    return ER_Ok;
}

}  // namespace tarvex::sim
