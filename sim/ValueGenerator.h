// The measured values: a deterministic function of the channel's settings and
// the sample index, so that a sample read late equals the one read on time,
// and a test can recompute every value it receives.
#pragma once

#include "device/TarvexLibrary.h"
#include "sim/SampleFaults.h"
#include "sim/Scenario.h"

#include <cstdint>
#include <vector>

namespace tarvex::sim {

// Everything a channel's values depend on, taken when measurement starts.
struct SampleSource {
    SignalSetup signal;
    double endScale = 0.0;
    double gain = 1.0;
    double zeroValue = 0.0;
    std::uint64_t seed = 0;
};

SampleSource makeSampleSource(const ChannelInf& info, const SignalSetup& signal, u32 bus, u32 module, u32 channel);

// Value of sample n, taken n / rateHz seconds after measurement started.
float sampleValue(const SampleSource& source, std::uint64_t n, double rateHz);

// The reading of sample 0 without noise and without the zero value: what
// SetZero takes as the channel's new zero value.
double zeroReading(const SampleSource& source);

// What a channel reads at sample n: the measured value, or what a fault in time
// makes of it (the first that holds the sample, a sensor break before all).
struct Reading {
    float value;
    bool rangeMark;
};
Reading readingOf(const SampleSource& source, std::uint64_t n, double rateHz, const std::vector<SampleFault>& faults);

// A broken sensor drives the input beyond the range: the channel reads this many
// times its end scale, which no reading within the range can be mistaken for.
inline constexpr double kSensorBreakScale = 2.0;

// The status byte (the layout: device/TarvexLibrary.h).
u8 statusByte(std::uint64_t n, bool lostBefore, bool rangeMark);

}  // namespace tarvex::sim
