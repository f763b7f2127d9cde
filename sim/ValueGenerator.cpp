#include "sim/ValueGenerator.h"

#include "sim/CodeTables.h"

#include <cmath>

namespace tarvex::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Unsigned arithmetic wraps, so the result is the same on every platform.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Uniform in [-1, 1), the same for the same seed and sample.
double noiseUnit(std::uint64_t seed, std::uint64_t n) {
    // The shift keeps 53 bits, which a double holds exactly. Dividing by 2^52 gives [0, 2), and
    // subtracting 1 centres it.
    return static_cast<double>(mix(seed ^ mix(n)) >> 11) / 4503599627370496.0 - 1.0;
}

double shapeAt(const SignalSetup& signal, double t) {
    // A period of 0 gives phase 0 instead of a division by zero.
    const double phase = signal.periodSeconds > 0 ? t / signal.periodSeconds : 0.0;
    const double fraction = phase - std::floor(phase);
    switch (signal.shape) {
    case SignalShape::Sine:
        return signal.offset + signal.amplitude * std::sin(2 * kPi * fraction);
    case SignalShape::Ramp:
        return signal.offset + signal.amplitude * fraction;
    case SignalShape::Square:
        return signal.offset + (fraction < 0.5 ? signal.amplitude : -signal.amplitude);
    case SignalShape::Constant:
        return signal.offset;
    }
    return signal.offset;
}

// A bridge reads in proportion to k-factor and bridge factor (1 for k = 2 in a
// full bridge); a voltage input scales by its k-factor alone.
double gainOf(const ChannelInf& info) {
    // An unknown sensor code is treated as a bridge: k = 2 with bridge factor 2 gives 0.5.
    const SensorType* sensor = findSensorType(static_cast<u32>(info.IDSSensorType));
    if (sensor && sensor->kind == SensorKind::Voltage)
        return info.KFactor;
    return info.KFactor / 2.0 * info.BridgeFactor / 4.0;
}

}  // namespace

SampleSource makeSampleSource(const ChannelInf& info, const SignalSetup& signal, u32 bus, u32 module, u32 channel) {
    SampleSource source;
    source.signal = signal;
    source.gain = gainOf(info);
    source.zeroValue = info.ZeroValue;
    source.endScale = std::fabs(info.EndScale);
    source.seed = mix((std::uint64_t{bus} << 40) ^ (std::uint64_t{module} << 20) ^ channel);
    return source;
}

float sampleValue(const SampleSource& source, std::uint64_t n, double rateHz) {
    const double t = static_cast<double>(n) / rateHz;
    // Noise is added after the gain and is not scaled by it.
    const double noise = source.signal.noise * noiseUnit(source.seed, n);
    return static_cast<float>(source.gain * shapeAt(source.signal, t) + noise - source.zeroValue);
}

double zeroReading(const SampleSource& source) { return source.gain * shapeAt(source.signal, 0.0); }

Reading readingOf(const SampleSource& source, std::uint64_t n, double rateHz, const std::vector<SampleFault>& faults) {
    const SampleFault* first = nullptr;
    for (const SampleFault& fault : faults) {
        if (!fault.samples.contains(n))
            continue;
        if (fault.effect == SampleEffect::SensorBreak || !first)
            first = &fault;
        if (fault.effect == SampleEffect::SensorBreak)
            break;
    }
    if (!first)
        return {sampleValue(source, n, rateHz), false};
    switch (first->effect) {
    case SampleEffect::SensorBreak:
        return {static_cast<float>(kSensorBreakScale * source.endScale), true};
    case SampleEffect::UnderRange:
        return {static_cast<float>(-source.endScale), true};
    default:
        return {static_cast<float>(source.endScale), true};
    }
}

u8 statusByte(std::uint64_t n, bool lostBefore, bool rangeMark) {
    return static_cast<u8>((n & kStatusSampleIndex) | (rangeMark ? kStatusRangeMark : 0) |
                           (lostBefore ? kStatusGap : 0));
}

}  // namespace tarvex::sim
