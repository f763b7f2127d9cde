// One channel's points in the chart: (time, value) points up to a maximum
// number, the oldest dropped first. Beside the points it keeps the lowest and
// highest value of blocks of points as they come, so that the extremes of any
// run of points cost a few steps per block rather than one per point: a long
// window is drawn per pixel column without losing a single-sample spike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace diag {

struct ChartPoint {
    float time = 0;  // seconds since the chart set-up
    float value = 0;
};

inline constexpr std::size_t kNoPoint = std::numeric_limits<std::size_t>::max();

// The first lowest and first highest finite value of a run of points, by their
// index (0: the oldest point); kNoPoint when the run holds no finite value.
struct ValueExtremes {
    std::size_t lowest = kNoPoint;
    std::size_t highest = kNoPoint;
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    bool Empty() const { return lowest == kNoPoint; }
};

class ChartTrace {
public:
    class Iterator {
    public:
        Iterator(const ChartTrace& trace, std::size_t index) : trace_(&trace), index_(index) {}
        ChartPoint operator*() const { return (*trace_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const ChartTrace* trace_;
        std::size_t index_;
    };

    // Keeps the newest max points of those held.
    void SetMaxPoints(std::size_t max);
    std::size_t MaxPoints() const { return max_; }

    // Appends count points, keeping the newest MaxPoints(). A point without a
    // finite time keeps the time before it and has no value.
    void Append(const float* times, const float* values, std::size_t count);

    std::size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    // Point i, 0 the oldest.
    ChartPoint operator[](std::size_t i) const { return points_[Physical(i)]; }
    ChartPoint front() const { return (*this)[0]; }
    ChartPoint back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

    // The first point from `from` on whose time is at least seconds, size() when
    // none is; times are taken as not falling. About 2 log k looks for k points passed.
    std::size_t FirstAtOrAfter(double seconds, std::size_t from) const;

    // Extremes of the points first to last - 1 (cut to those held).
    ValueExtremes Extremes(std::size_t first, std::size_t last) const;

    // Points appended since the window was set; the window's stamp, new on every
    // setting of a window (of any trace), so that what was found for one can be kept.
    std::uint64_t Appended() const { return appended_; }
    std::uint64_t Generation() const { return generation_; }

    // Bytes held for points and blocks.
    std::size_t MemoryBytes() const;

private:
    struct Block {
        float low = std::numeric_limits<float>::infinity();
        float high = -std::numeric_limits<float>::infinity();
        std::uint32_t lowest = 0;  // the ring's indices
        std::uint32_t highest = 0;
    };
    static constexpr std::array<unsigned, 3> kBlockShifts{4, 8, 12};  // blocks of 16, 256 and 4096 points

    std::size_t Physical(std::size_t i) const {
        const std::size_t at = start_ + i;
        return at < points_.size() ? at : at - points_.size();
    }
    std::size_t Logical(std::size_t physical) const {
        return physical >= start_ ? physical - start_ : physical + points_.size() - start_;
    }
    static std::uint64_t NewGeneration();
    void AppendOne(ChartPoint point);
    void NoteInBlocks(std::size_t at, float value);
    void ExtremesIn(std::size_t from, std::size_t to, std::size_t level, ValueExtremes& extremes) const;

    std::vector<ChartPoint> points_;  // a ring once full: start_ is the oldest
    std::size_t start_ = 0;
    std::size_t max_ = 0;
    std::uint64_t appended_ = 0;
    std::uint64_t generation_ = NewGeneration();
    // Per level, the extremes of each block of the ring. The block being written
    // holds new and old points; no run of points ever covers it whole.
    std::array<std::vector<Block>, kBlockShifts.size()> blocks_;
};

}  // namespace diag
