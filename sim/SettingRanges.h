// What the modules accept for their real-valued settings and buffer sizes; the
// library and the scenario reader check against the same ranges.
#pragma once

#include "device/TarvexLibrary.h"

#include <cmath>
#include <cstdint>

namespace tarvex::sim {

struct RealRange {
    double low;
    double high;
    bool lowExclusive;

    bool contains(double v) const { return std::isfinite(v) && (lowExclusive ? v > low : v >= low) && v <= high; }
};

inline constexpr RealRange kKFactorRange{0, 100, true};
inline constexpr RealRange kBridgeFactorRange{0, 100, true};
inline constexpr RealRange kZeroValueRange{-1e6, 1e6, false};
inline constexpr RealRange kEndScaleRange{-1e6, 1e6, false};
inline constexpr RealRange kFilterFrequencyRange{0, 10000, true};
inline constexpr RealRange kShuntValueRange{-1000, 1000, false};
inline constexpr RealRange kSignalLevelRange{-1e6, 1e6, false};
inline constexpr RealRange kSignalPeriodRange{0, 1e6, true};
inline constexpr RealRange kNoiseRange{0, 1e6, false};

// Writes a setting when the value is acceptable; the result code of the setter.
inline u32 assignInRange(float& field, float value, const RealRange& range) {
    if (!range.contains(value))
        return ER_ValueOutOfRange;
    field = value;
    return ER_Ok;
}

inline constexpr std::uint32_t kMinBufferSize = 1;
inline constexpr std::uint32_t kMaxBufferSize = 100000;

}  // namespace tarvex::sim
