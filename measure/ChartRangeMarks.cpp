/*
 * Turns the range states of each curve's points into time spans, one per unbroken row of points
 * with the same state. The open flag carries a span from one Append to the next, and may be true
 * only while spans is not empty. A curve gets its entry at the first Append; the other methods
 * accept an index without one.
 */
#include "measure/ChartRangeMarks.h"

#include <algorithm>

namespace diag {

void ChartRangeMarks::Append(std::size_t curve, const float* times, const RangeState* states, std::size_t count) {
    Curve& marks = CurveAt(curve);
    if (states == nullptr) {
        // Without states the points are in range and end the open span; an empty batch leaves it
        // open.
        marks.open = marks.open && count == 0;
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (states[i] == RangeState::InRange) {
            marks.open = false;
        } else if (marks.open && marks.spans.back().state == states[i]) {
            marks.spans.back().last = times[i];
        } else {
            marks.spans.push_back({times[i], times[i], states[i]});
            marks.open = true;
        }
    }
}

void ChartRangeMarks::DropBefore(std::size_t curve, float time) {
    if (curve >= curves_.size()) {
        return;
    }
    std::vector<RangeMarkSpan>& spans = curves_[curve].spans;
    // Relies on spans in time order. With spans 1 to 2 and 4 to 6, time 5 drops the first and
    // keeps the second whole.
    const auto kept =
        std::find_if(spans.begin(), spans.end(), [&](const RangeMarkSpan& span) { return span.last >= time; });
    spans.erase(spans.begin(), kept);
    curves_[curve].open = curves_[curve].open && !spans.empty();
}

void ChartRangeMarks::DropAll(std::size_t curve) {
    if (curve < curves_.size()) {
        curves_[curve] = {};
    }
}

void ChartRangeMarks::RemoveCurve(std::size_t curve) {
    if (curve < curves_.size()) {
        curves_.erase(curves_.begin() + static_cast<std::ptrdiff_t>(curve));
    }
}

void ChartRangeMarks::KeepCurves(std::size_t count) {
    if (curves_.size() > count) {
        curves_.resize(count);
    }
}

const std::vector<RangeMarkSpan>& ChartRangeMarks::Of(std::size_t curve) const {
    static const std::vector<RangeMarkSpan> none;
    return curve < curves_.size() ? curves_[curve].spans : none;
}

ChartRangeMarks::Curve& ChartRangeMarks::CurveAt(std::size_t curve) {
    if (curve >= curves_.size()) {
        curves_.resize(curve + 1);
    }
    return curves_[curve];
}

}  // namespace diag
