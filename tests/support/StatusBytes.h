// The status byte the library gives a run's sample (device/TarvexLibrary.h), for
// tests that play the library's part.
#pragma once

#include "device/TarvexLibrary.h"

#include <cstdint>

namespace fake {

inline std::uint8_t StatusOfSample(std::int64_t sample, bool lostBefore = false, bool rangeMark = false) {
    return static_cast<std::uint8_t>(sample % tarvex::kStatusSampleIndexSpan |
                                     (rangeMark ? tarvex::kStatusRangeMark : 0) |
                                     (lostBefore ? tarvex::kStatusGap : 0));
}

}  // namespace fake
