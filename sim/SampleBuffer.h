// A channel's value buffer. Values are worked out from the clock, so the buffer
// only keeps which sample comes next; the samples produced so far are counted by
// the measurement run, less those its module lost while it did not answer. When
// more are there than the buffer holds, the oldest are dropped. A value whose
// sample does not follow the one handed out before it is marked: values were
// lost just before it.
#pragma once

#include "sim/SampleFaults.h"

#include <cstdint>
#include <vector>

namespace tarvex::sim {

class SampleBuffer {
public:
    // `lost`: the ranges of samples that never reach the buffer, in any order.
    SampleBuffer(std::uint32_t capacity, std::vector<SampleRange> lost);

    // Number of buffered values once `produced` samples exist.
    std::uint64_t count(std::uint64_t produced);

    // Removes the `count` oldest values, calling take(sample index, lost before it)
    // for each, oldest first; the caller checked that they exist.
    template <typename Take>
    void take(std::uint64_t produced, std::uint64_t count, Take&& take);

private:
    void dropOverflow(std::uint64_t produced);
    // The first sample from n on that reached the buffer.
    std::uint64_t delivered(std::uint64_t n) const;
    // The samples of first .. end - 1 that reached the buffer.
    std::uint64_t deliveredBetween(std::uint64_t first, std::uint64_t end) const;
    // The sample after `count` delivered ones, counted from the delivered sample `from`.
    std::uint64_t skip(std::uint64_t from, std::uint64_t count) const;

    std::uint32_t capacity_;
    std::vector<SampleRange> lost_;  // sorted, apart
    std::uint64_t next_ = 0;         // no delivered sample before it is buffered
    std::uint64_t expected_ = 0;     // the sample after the last one handed out
};

template <typename Take>
void SampleBuffer::take(std::uint64_t produced, std::uint64_t count, Take&& take) {
    dropOverflow(produced);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t n = lost_.empty() ? next_ : delivered(next_);
        take(n, n != expected_);
        expected_ = n + 1;
        next_ = n + 1;
    }
}

}  // namespace tarvex::sim
