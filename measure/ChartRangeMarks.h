// The chart's range marks: per curve, the spans of time whose values carried the
// range mark, each with what it says (over range, under range, a broken sensor),
// so that the chart draws them as such, not as a plain line at the end scale.
#pragma once

#include "measure/RangeState.h"

#include <cstddef>
#include <vector>

namespace diag {

struct RangeMarkSpan {
    float first = 0;  // the times of its first and last marked point
    float last = 0;
    RangeState state = RangeState::OverRange;
    bool operator==(const RangeMarkSpan&) const = default;
};

class ChartRangeMarks {
public:
    // The states of count points appended to a curve at those times (none: all in
    // range). Marked points in a row with the same state make one span.
    void Append(std::size_t curve, const float* times, const RangeState* states, std::size_t count);
    // Forgets the spans that end before a time (the curve's oldest point); none left without points.
    void DropBefore(std::size_t curve, float time);
    void DropAll(std::size_t curve);
    void RemoveCurve(std::size_t curve);
    void KeepCurves(std::size_t count);

    const std::vector<RangeMarkSpan>& Of(std::size_t curve) const;

private:
    struct Curve {
        std::vector<RangeMarkSpan> spans;
        bool open = false;  // the curve's newest point is the last span's
    };
    Curve& CurveAt(std::size_t curve);

    std::vector<Curve> curves_;
};

}  // namespace diag
