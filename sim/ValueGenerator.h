// The measured values: a deterministic function of the channel's settings and
// the sample index, so that a sample read late equals the one read on time,
// and a test can recompute every value it receives.
#pragma once

#include "device/TarvexLibrary.h"
#include "sim/Scenario.h"

#include <cstdint>

namespace tarvex::sim {

// Everything a channel's values depend on, taken when measurement starts.
struct SampleSource {
    SignalSetup signal;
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

// Status byte: bits 0-6 the sample index modulo 128, bit 7 set when values were
// dropped just before this one.
inline constexpr u8 kStatusCounterMask = 0x7f;
inline constexpr u8 kStatusGap = 0x80;
u8 statusByte(std::uint64_t n, bool gapBefore);

}  // namespace tarvex::sim
