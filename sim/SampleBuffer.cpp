/*
 * Tracks a read position against a growing sample count; both public calls first skip what no
 * longer fits.
 */
#include "sim/SampleBuffer.h"

namespace tarvex::sim {

void SampleBuffer::dropOverflow(std::uint64_t produced) {
    if (produced - next_ <= capacity_)
        return;
    // With capacity 100, next_ 0 and 250 produced, reading resumes at 150.
    next_ = produced - capacity_;
    gap_ = true;
}

std::uint64_t SampleBuffer::count(std::uint64_t produced) {
    dropOverflow(produced);
    return produced - next_;
}

SampleBuffer::Taken SampleBuffer::take(std::uint64_t produced, std::uint64_t count) {
    dropOverflow(produced);
    const Taken taken{next_, gap_};
    if (count > 0) {
        next_ += count;
        gap_ = false;
    }
    return taken;
}

}  // namespace tarvex::sim
