// The points of every plotted channel: up to kMaxChartTraces traces, each
// holding up to the same number of points (the chart's time window).
#pragma once

#include "measure/ChartTrace.h"

#include <cstddef>
#include <vector>

namespace diag {

inline constexpr std::size_t kMaxChartTraces = 8;

class ChartPointStore {
public:
    ChartPointStore() { AddTrace(); }

    // An empty trace after the others; false when kMaxChartTraces are there.
    bool AddTrace();
    // Drops a trace, the last one excepted: the chart always has one.
    void RemoveTrace(std::size_t index);
    std::size_t TraceCount() const { return traces_.size(); }
    const std::vector<ChartTrace>& Traces() const { return traces_; }
    ChartTrace& Trace(std::size_t index) { return traces_[index]; }
    const ChartTrace& Trace(std::size_t index) const { return traces_[index]; }

    // For every trace, now and to come.
    void SetMaxPoints(std::size_t max);
    std::size_t MaxPoints() const { return max_; }

    bool Empty() const;
    std::size_t MemoryBytes() const;

private:
    std::vector<ChartTrace> traces_;
    std::size_t max_ = 0;
};

}  // namespace diag
