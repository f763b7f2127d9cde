// A channel's value buffer. Values are worked out from the clock, so the buffer
// only keeps which sample comes next; the samples produced so far are counted by
// the measurement run. When more are produced than the buffer holds, the oldest
// are dropped and the next value handed out is marked.
#pragma once

#include <cstdint>

namespace tarvex::sim {

class SampleBuffer {
public:
    explicit SampleBuffer(std::uint32_t capacity) : capacity_(capacity) {}

    // Number of buffered values once `produced` samples exist.
    std::uint64_t count(std::uint64_t produced);

    struct Taken {
        std::uint64_t first;  // sample index of the oldest value handed out
        bool gapBefore;       // values were dropped just before it
    };
    // Removes the `count` oldest values; the caller checked that they exist.
    Taken take(std::uint64_t produced, std::uint64_t count);

private:
    void dropOverflow(std::uint64_t produced);

    std::uint32_t capacity_;
    std::uint64_t next_ = 0;
    bool gap_ = false;
};

}  // namespace tarvex::sim
