#include "sim/SampleBuffer.h"

#include <algorithm>

namespace tarvex::sim {

SampleBuffer::SampleBuffer(std::uint32_t capacity, std::vector<SampleRange> lost) : capacity_(capacity) {
    std::sort(lost.begin(), lost.end(), [](const SampleRange& a, const SampleRange& b) { return a.first < b.first; });
    for (const SampleRange& range : lost) {
        if (range.first >= range.end)
            continue;
        if (!lost_.empty() && range.first <= lost_.back().end)
            lost_.back().end = std::max(lost_.back().end, range.end);
        else
            lost_.push_back(range);
    }
}

std::uint64_t SampleBuffer::delivered(std::uint64_t n) const {
    for (const SampleRange& range : lost_) {
        if (n < range.first)
            break;
        if (range.contains(n))
            return range.end;
    }
    return n;
}

std::uint64_t SampleBuffer::deliveredBetween(std::uint64_t first, std::uint64_t end) const {
    if (end <= first)
        return 0;
    std::uint64_t count = end - first;
    for (const SampleRange& range : lost_) {
        const std::uint64_t from = std::max(range.first, first);
        const std::uint64_t to = std::min(range.end, end);
        if (from < to)
            count -= to - from;
    }
    return count;
}

std::uint64_t SampleBuffer::skip(std::uint64_t from, std::uint64_t count) const {
    std::uint64_t n = delivered(from);
    for (const SampleRange& range : lost_) {
        if (range.end <= n)
            continue;
        const std::uint64_t before = range.first - n;  // delivered samples up to the lost range
        if (count < before)
            return n + count;
        count -= before;
        n = range.end;
    }
    return n + count;
}

void SampleBuffer::dropOverflow(std::uint64_t produced) {
    const std::uint64_t buffered = deliveredBetween(next_, produced);
    if (buffered > capacity_)
        next_ = skip(next_, buffered - capacity_);
}

std::uint64_t SampleBuffer::count(std::uint64_t produced) {
    dropOverflow(produced);
    return deliveredBetween(next_, produced);
}

}  // namespace tarvex::sim
