#include "measure/ChartColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace diag {

namespace {

// Runs this short are walked point by point; longer ones are found by time.
constexpr std::size_t kWalkedRun = 8;

// Finds where each run of points of one column ends, run after run.
class RunEnds {
public:
    // Runs end at limit at the latest.
    RunEnds(const ChartTrace& trace, const TimeColumns& columns, std::size_t limit)
        : trace_(trace), columns_(columns), limit_(limit) {}

    // The first point after begin (whose column is x) in a column beyond x.
    std::size_t After(std::size_t begin, std::int32_t x) {
        const std::size_t end = Find(begin, x);
        lastLength_ = end - begin;
        return end;
    }

private:
    bool InColumn(std::size_t i, std::int32_t x) const { return columns_.AtOrBefore(trace_[i].time, x); }
    bool EndsAt(std::size_t end, std::int32_t x) const {
        return InColumn(end - 1, x) && (end == limit_ || !InColumn(end, x));
    }

    std::size_t Find(std::size_t begin, std::int32_t x) const {
        const std::size_t size = limit_;
        if (x >= columns_.Last()) {
            return size;
        }
        // Evenly timed points give runs of about the last run's length.
        if (lastLength_ > kWalkedRun) {
            for (const std::size_t guess : {begin + lastLength_, begin + lastLength_ + 1, begin + lastLength_ - 1}) {
                if (guess <= size && EndsAt(guess, x)) {
                    return guess;
                }
            }
        }
        std::size_t end = begin + 1;
        for (; end < size && end - begin < kWalkedRun; ++end) {
            if (!InColumn(end, x)) {
                return end;
            }
        }
        // The time where the next column starts finds it but for rounding, which
        // a look at the points beside it mends.
        end = std::min(trace_.FirstAtOrAfter(columns_.StartAfter(x), end), size);
        while (end < size && InColumn(end, x)) {
            ++end;
        }
        while (end > begin + 1 && !InColumn(end - 1, x)) {
            --end;
        }
        return end;
    }

    const ChartTrace& trace_;
    const TimeColumns& columns_;
    std::size_t limit_;
    std::size_t lastLength_ = 0;
};

// The number as a double holds it, not in the wider form the x87 unit of a 32-bit build
// may keep it in: the columns of two axes of one length must compare equal.
double AsStored(double value) {
    volatile double stored = value;
    return stored;
}

}  // namespace

TimeColumns::TimeColumns(const Axis& time, std::int32_t left, std::int32_t width)
    : pixelsPerSecond_(AsStored(time.high > time.low ? (width - 1) / (time.high - time.low) : 0)),
      origin_(std::floor(time.low * pixelsPerSecond_ + 0.5)),
      left_(left),
      last_(left + std::max(width, 1) - 1) {}

std::int32_t TimeColumns::Of(double seconds) const {
    // As NearestPixel rounds: halves up; not a number goes to the first column too.
    const double column = std::floor(seconds * pixelsPerSecond_ + 0.5) - origin_;
    if (!(column > 0)) {
        return left_;
    }
    return column < last_ - left_ ? left_ + static_cast<std::int32_t>(column) : last_;
}

bool TimeColumns::AtOrBefore(double seconds, std::int32_t x) const {
    // The same sum as Of, against the whole number where column x + 1 starts.
    return x >= last_ || seconds * pixelsPerSecond_ + 0.5 < origin_ + (x - left_ + 1);
}

double TimeColumns::StartAfter(std::int32_t x) const {
    return pixelsPerSecond_ > 0 ? (origin_ + (x - left_) + 0.5) / pixelsPerSecond_
                                : -std::numeric_limits<double>::infinity();
}

std::optional<std::int64_t> TimeColumns::ShiftFrom(const TimeColumns& before) const {
    if (left_ != before.left_ || last_ != before.last_ || pixelsPerSecond_ != before.pixelsPerSecond_ ||
        !(std::abs(origin_ - before.origin_) < 1e15)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(origin_ - before.origin_);
}

namespace {

// The runs from begin on, up to the first that begins at or after stop, none
// reaching beyond limit; where that is.
std::size_t AddRuns(const ChartTrace& trace, const TimeColumns& columns, std::size_t begin, std::size_t stop,
                    std::vector<ColumnRun>& runs, std::size_t limit) {
    RunEnds ends(trace, columns, limit);
    while (begin < stop) {
        const std::int32_t x = columns.Of(trace[begin].time);
        const std::size_t end = ends.After(begin, x);
        const ValueExtremes extremes = trace.Extremes(begin, end);
        if (!extremes.Empty()) {
            ColumnRun run{x, begin, end, begin, end - 1, extremes};
            while (!std::isfinite(trace[run.first].value)) {
                ++run.first;
            }
            while (!std::isfinite(trace[run.last].value)) {
                --run.last;
            }
            runs.push_back(run);
        }
        begin = end;
    }
    return begin;
}

// The run of points that moved dropped places towards the oldest, its column shift columns left.
ColumnRun Moved(ColumnRun run, std::size_t dropped, std::int64_t shift) {
    for (std::size_t* index :
         {&run.begin, &run.end, &run.first, &run.last, &run.extremes.lowest, &run.extremes.highest}) {
        *index -= dropped;
    }
    run.x = static_cast<std::int32_t>(run.x - shift);
    return run;
}

// The points on the axis: first to limit - 1.
std::pair<std::size_t, std::size_t> PointsOnAxis(const ChartTrace& trace, const Axis& time) {
    const std::size_t first = trace.FirstAtOrAfter(time.low, 0);
    return {first, trace.FirstAtOrAfter(std::nextafter(time.high, std::numeric_limits<double>::infinity()), first)};
}

}  // namespace

std::vector<ColumnRun> ColumnRuns(const ChartTrace& trace, const Axis& time, std::int32_t left, std::int32_t width) {
    std::vector<ColumnRun> runs;
    if (width > 0) {
        const auto [first, limit] = PointsOnAxis(trace, time);
        AddRuns(trace, TimeColumns(time, left, width), first, limit, runs, limit);
    }
    return runs;
}

const std::vector<ColumnRun>& ColumnRunCache::Runs(const ChartTrace& trace, const Axis& time, std::int32_t left,
                                                   std::int32_t width) {
    const TimeColumns columns(time, left, width);
    const bool same = columns_ && width == width_ && trace.Generation() == generation_;
    const std::optional<std::int64_t> shift = same ? columns.ShiftFrom(*columns_) : std::nullopt;
    const bool unchanged = same && time == axis_ && trace.Appended() == appended_;
    if (!unchanged && width > 0) {
        const auto [first, limit] = PointsOnAxis(trace, time);
        if (!shift || !Update(trace, columns, first, limit, left, *shift)) {
            runs_.clear();
            AddRuns(trace, columns, first, limit, runs_, limit);
        }
    } else if (width <= 0) {
        runs_.clear();
    }
    columns_ = columns;
    axis_ = time;
    width_ = width;
    generation_ = trace.Generation();
    appended_ = trace.Appended();
    size_ = trace.size();
    return runs_;
}

// The columns of the dropped and the added points found anew, and of those that the
// shift takes to the axis's ends or beyond; the others kept, shift columns further left.
bool ColumnRunCache::Update(const ChartTrace& trace, const TimeColumns& columns, std::size_t first, std::size_t limit,
                            std::int32_t left, std::int64_t shift) {
    const std::uint64_t added = trace.Appended() - appended_;
    if (added >= trace.size() || runs_.size() < 2) {
        return false;
    }
    const std::size_t dropped = static_cast<std::size_t>(size_ + added - trace.size());
    // An end column may gain or lose points as the axis moves: a run there, before or after, is not whole.
    const auto inside = [&](std::int64_t x) { return x > left && x < columns.Last(); };
    const auto kept = [&](const ColumnRun& run) {
        return run.begin >= dropped && inside(run.x) && inside(run.x - shift);
    };
    // Kept: one stretch of runs, but never the last, which the added points may join.
    const auto keptFirst = std::find_if(runs_.begin(), runs_.end() - 1, kept);
    const auto keptEnd = std::find_if_not(keptFirst, runs_.end() - 1, kept);
    if (keptFirst == keptEnd || keptFirst->begin - dropped < first) {
        return false;
    }
    std::vector<ColumnRun> runs;
    runs.reserve(runs_.size() + 8);
    if (AddRuns(trace, columns, first, keptFirst->begin - dropped, runs, limit) != keptFirst->begin - dropped) {
        return false;  // times that fell: the columns are not where they were
    }
    for (auto run = keptFirst; run != keptEnd; ++run) {
        runs.push_back(Moved(*run, dropped, shift));
    }
    AddRuns(trace, columns, keptEnd->begin - dropped, limit, runs, limit);
    runs_ = std::move(runs);
    return true;
}

}  // namespace diag
