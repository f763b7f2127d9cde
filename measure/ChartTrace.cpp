/*
 * Stores points in a ring: once max_ are there, a new point overwrites the oldest, at start_. Over
 * the ring's positions lie levels of blocks with the lowest and highest value of each block, kept
 * up by each append, so that Extremes can skip most points of a long run. Callers count from the
 * oldest point, while blocks hold ring positions, so Extremes converts on the way in and out.
 */
#include "measure/ChartTrace.h"

#include <algorithm>
#include <cmath>

namespace diag {

namespace {

// Grows a vector towards its final size without doubling past it.
template <typename T>
void MakeRoomFor(std::vector<T>& items, std::size_t finalSize) {
    if (items.size() == items.capacity()) {
        // For a final size of 3000 the requests are 1024, 2048 and then 3000, not 4096.
        items.reserve(std::min(finalSize, std::max<std::size_t>(2 * items.capacity(), 1024)));
    }
}

void Take(ValueExtremes& extremes, float low, std::size_t lowest, float high, std::size_t highest) {
    if (low < extremes.low) {  // strictly: the first of equal values stays
        extremes.low = low;
        extremes.lowest = lowest;
    }
    if (high > extremes.high) {
        extremes.high = high;
        extremes.highest = highest;
    }
}

}  // namespace

std::uint64_t ChartTrace::NewGeneration() {
    // One counter serves all traces, so a number drawn here is not drawn again for another trace
    // or limit. ColumnRunCache relies on this to notice that its runs are out of date.
    static std::uint64_t last = 0;
    return ++last;
}

void ChartTrace::SetMaxPoints(std::size_t max) {
    if (max == max_) {
        return;
    }
    generation_ = NewGeneration();
    appended_ = 0;
    const std::size_t kept = std::min(size(), max);
    std::vector<ChartPoint> newest;
    newest.reserve(kept);
    // Copied out oldest first before the ring is emptied, since reading by index needs the old
    // start_. Refilling through AppendOne then rebuilds the blocks for the new positions.
    for (std::size_t i = size() - kept; i < size(); ++i) {
        newest.push_back((*this)[i]);
    }
    points_ = {};
    for (std::vector<Block>& level : blocks_) {
        level = {};
    }
    start_ = 0;
    max_ = max;
    for (const ChartPoint& point : newest) {
        AppendOne(point);
    }
    // The refill counted the kept points as appended; the count starts again from here.
    appended_ = 0;
}

void ChartTrace::Append(const float* times, const float* values, std::size_t count) {
    // Only the newest MaxPoints() of this batch can stay.
    for (std::size_t i = count - std::min(count, max_); i < count; ++i) {
        if (std::isfinite(times[i])) {
            AppendOne({times[i], values[i]});
        } else {
            // A time that is not finite would break the searches by time, so the point takes the
            // time before it and no value: times 1, NaN, 2 are stored as 1, 1, 2.
            AppendOne({empty() ? 0.0f : back().time, std::numeric_limits<float>::quiet_NaN()});
        }
    }
}

// Needs max_ above 0, as there is no place to overwrite otherwise; with 0 the loops of both
// callers run no times.
void ChartTrace::AppendOne(ChartPoint point) {
    std::size_t at = start_;
    if (points_.size() < max_) {
        MakeRoomFor(points_, max_);
        at = points_.size();
        points_.push_back(point);
    } else {
        points_[at] = point;
        start_ = at + 1 == max_ ? 0 : at + 1;
    }
    NoteInBlocks(at, point.value);
    ++appended_;
}

void ChartTrace::NoteInBlocks(std::size_t at, float value) {
    for (std::size_t level = 0; level < kBlockShifts.size(); ++level) {
        std::vector<Block>& blocks = blocks_[level];
        const std::size_t size = std::size_t{1} << kBlockShifts[level];
        const std::size_t index = at >> kBlockShifts[level];
        // Positions are filled in rising order, so a block's first position is written before its
        // others. With a shift of 4, position 32 starts block 2 and 35 joins it.
        if ((at & (size - 1)) == 0) {  // the block starts anew, dropping what it held
            if (index == blocks.size()) {
                MakeRoomFor(blocks, (max_ + size - 1) / size);
                blocks.emplace_back();
            } else {
                // Older points further on in this block are still in the ring but no longer in its
                // extremes. Extremes stays right because it splits its runs at the ring's end and
                // none crosses start_, so this block is not taken whole until it is refilled.
                blocks[index] = {};
            }
        }
        Block& block = blocks[index];
        if (std::isfinite(value)) {
            if (value < block.low) {
                block.low = value;
                block.lowest = static_cast<std::uint32_t>(at);
            }
            if (value > block.high) {
                block.high = value;
                block.highest = static_cast<std::uint32_t>(at);
            }
        }
    }
}

ValueExtremes ChartTrace::Extremes(std::size_t first, std::size_t last) const {
    last = std::min(last, size());
    ValueExtremes extremes;
    if (first >= last) {
        return extremes;
    }
    // The run in the ring: up to its end, then on from its start.
    const std::size_t from = Physical(first);
    const std::size_t length = last - first;
    // In a full ring of 10 with start_ 7, points 1 to 5 lie at 8, 9 and then 0 to 2. The older
    // part goes first, so that of equal values the oldest is kept.
    const std::size_t untilEnd = std::min(length, points_.size() - from);
    ExtremesIn(from, from + untilEnd, kBlockShifts.size(), extremes);
    ExtremesIn(0, length - untilEnd, kBlockShifts.size(), extremes);
    if (!extremes.Empty()) {
        extremes.lowest = Logical(extremes.lowest);
        extremes.highest = Logical(extremes.highest);
    }
    return extremes;
}

// Over the ring's from to to - 1: whole blocks of the level below, and the
// parts at either end from the levels below that.
void ChartTrace::ExtremesIn(std::size_t from, std::size_t to, std::size_t level, ValueExtremes& extremes) const {
    if (from >= to) {
        return;
    }
    if (level == 0 || to - from < (std::size_t{1} << kBlockShifts[0])) {
        for (std::size_t i = from; i < to; ++i) {
            const float value = points_[i].value;
            if (std::isfinite(value)) {
                Take(extremes, value, i, value, i);
            }
        }
        return;
    }
    const unsigned shift = kBlockShifts[level - 1];
    // Rounded up here and down below, so only blocks wholly inside count: with a shift of 4, 5 to
    // 69 (to is 70) takes blocks 1 to 3 and leaves 5 to 15 and 64 to 69 to the lower levels.
    const std::size_t wholeFrom = (from + (std::size_t{1} << shift) - 1) >> shift;  // in blocks
    const std::size_t wholeTo = to >> shift;
    if (wholeFrom >= wholeTo) {
        ExtremesIn(from, to, level - 1, extremes);
        return;
    }
    ExtremesIn(from, wholeFrom << shift, level - 1, extremes);
    const std::vector<Block>& blocks = blocks_[level - 1];
    for (std::size_t index = wholeFrom; index < wholeTo; ++index) {
        const Block& block = blocks[index];
        Take(extremes, block.low, block.lowest, block.high, block.highest);
    }
    ExtremesIn(wholeTo << shift, to, level - 1, extremes);
}

std::size_t ChartTrace::FirstAtOrAfter(double seconds, std::size_t from) const {
    const auto reached = [&](std::size_t i) { return (*this)[i].time >= seconds; };
    if (from >= size() || reached(from)) {
        return std::min(from, size());
    }
    // From a point not reached: steps that double, then halving.
    std::size_t before = from;
    std::size_t after = size();
    // The cost grows with the distance from the start, not with the trace's size. If point 11 is
    // the first reached, the steps from 0 try 1, 3, 7 and 15, and halving between 7 and 15 finds
    // 11.
    for (std::size_t step = 1; before + step < size(); step *= 2) {
        if (reached(before + step)) {
            after = before + step;
            break;
        }
        before += step;
    }
    // Holds throughout: before is not reached, and after is reached or is size(), the answer when
    // no point is late enough. This needs times that do not fall.
    while (after - before > 1) {
        const std::size_t middle = before + (after - before) / 2;
        (reached(middle) ? after : before) = middle;
    }
    return after;
}

std::size_t ChartTrace::MemoryBytes() const {
    std::size_t bytes = points_.capacity() * sizeof(ChartPoint);
    for (const std::vector<Block>& level : blocks_) {
        bytes += level.capacity() * sizeof(Block);
    }
    return bytes;
}

}  // namespace diag
