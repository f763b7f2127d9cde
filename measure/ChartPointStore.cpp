/*
 * Passes one point limit to a small set of traces and adds up their state; the set never becomes
 * empty.
 */
#include "measure/ChartPointStore.h"

#include <algorithm>

namespace diag {

bool ChartPointStore::AddTrace() {
    if (traces_.size() >= kMaxChartTraces) {
        return false;
    }
    // Takes the limit set earlier, so that a trace added later holds as many points as the others.
    traces_.emplace_back().SetMaxPoints(max_);
    return true;
}

void ChartPointStore::RemoveTrace(std::size_t index) {
    if (index < traces_.size() && traces_.size() > 1) {
        traces_.erase(traces_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void ChartPointStore::SetMaxPoints(std::size_t max) {
    max_ = max;
    // Each trace keeps its own newest points when the limit shrinks.
    for (ChartTrace& trace : traces_) {
        trace.SetMaxPoints(max);
    }
}

bool ChartPointStore::Empty() const {
    return std::all_of(traces_.begin(), traces_.end(), [](const ChartTrace& trace) { return trace.empty(); });
}

std::size_t ChartPointStore::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const ChartTrace& trace : traces_) {
        bytes += trace.MemoryBytes();
    }
    return bytes;
}

}  // namespace diag
