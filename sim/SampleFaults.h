// What the faults in time do to a channel's samples: samples lost while its
// module did not answer, and readings at or beyond the end scale.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvex::sim {

// Samples first .. end - 1 of a run.
struct SampleRange {
    std::uint64_t first;
    std::uint64_t end;

    bool contains(std::uint64_t n) const { return n >= first && n < end; }
};

enum class SampleEffect { Lost, OverRange, UnderRange, SensorBreak };

struct SampleFault {
    SampleRange samples;
    SampleEffect effect;
};

}  // namespace tarvex::sim
