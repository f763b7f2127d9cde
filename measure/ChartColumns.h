// The points of a trace per pixel column of the time axis: what a column must
// draw so that no extreme of its points is lost, however many they are.
#pragma once

#include "measure/ChartAxes.h"
#include "measure/ChartTrace.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace diag {

struct ColumnRun {
    std::int32_t x = 0;
    std::size_t begin = 0;  // the run's points: begin to end - 1
    std::size_t end = 0;
    std::size_t first = 0;  // the first and the last point with a finite value
    std::size_t last = 0;
    ValueExtremes extremes;
};

// The pixel columns left to left + width - 1 of a time axis; times off the axis
// go to its first or last column. A time's column is counted from time 0 and the
// axis's first column taken off, so that two axes of the same seconds per column
// give every time columns exactly a whole number apart (the live axis moves so).
class TimeColumns {
public:
    TimeColumns(const Axis& time, std::int32_t left, std::int32_t width);
    std::int32_t Of(double seconds) const;
    // Of(seconds) <= x, without turning a real number into a whole one.
    bool AtOrBefore(double seconds, std::int32_t x) const;
    std::int32_t Last() const { return last_; }
    // Where the column after x begins, but for rounding.
    double StartAfter(std::int32_t x) const;
    // By how many columns a time's column lies further left here than before: none
    // unless both have the same columns and the same seconds per column.
    std::optional<std::int64_t> ShiftFrom(const TimeColumns& before) const;

private:
    double pixelsPerSecond_;
    double origin_;  // the column of the axis's low, counted from time 0: a whole number
    std::int32_t left_;
    std::int32_t last_;
};

// The runs of the points whose times lie on the axis that share a column, oldest
// first; a run without a finite value is left out. Times are taken as not falling:
// a point whose time falls stays in the run before it.
std::vector<ColumnRun> ColumnRuns(const ChartTrace& trace, const Axis& time, std::int32_t left, std::int32_t width);

// The runs of a trace kept from one repaint to the next: while the columns keep their
// seconds per column and the trace its window, only the columns of the dropped and the
// added points, and of those the axis's move takes to its ends or off it, are found
// anew; the others move by whole columns. So a poll's repaint does not walk the
// window, even when the live axis moves on.
class ColumnRunCache {
public:
    const std::vector<ColumnRun>& Runs(const ChartTrace& trace, const Axis& time, std::int32_t left,
                                       std::int32_t width);

private:
    bool Update(const ChartTrace& trace, const TimeColumns& columns, std::size_t first, std::size_t limit,
                std::int32_t left, std::int64_t shift);

    std::optional<TimeColumns> columns_;
    Axis axis_;
    std::int32_t width_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t appended_ = 0;
    std::size_t size_ = 0;
    std::vector<ColumnRun> runs_;
};

}  // namespace diag
