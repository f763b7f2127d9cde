// Axis scaling of the chart: ranges with round tick steps (1, 2 or 5 times a
// power of ten) that hold the data.
#pragma once

#include "measure/ChartTrace.h"

#include <cstdint>
#include <span>
#include <vector>

namespace diag {

struct Axis {
    double low = 0;
    double high = 1;
    double step = 0.2;  // distance between two ticks (grid lines)
    bool operator==(const Axis&) const = default;
};

// A range from about min to max with at most maxTicks steps; an empty or
// non-finite range widens around its value.
Axis NiceAxis(double min, double max, int maxTicks);

// The tick positions of an axis, low to high.
std::vector<double> Ticks(const Axis& axis);

// Maps a position on an axis to a pixel offset of length pixels (0: axis low).
double AxisPixel(const Axis& axis, double position, std::int32_t length);

// The whole pixel first to last nearest pixel, halves rounded up: a repaint
// rounds a few points per column, cheaper so than by the library's lround.
inline std::int32_t NearestPixel(double pixel, std::int32_t first, std::int32_t last) {
    if (!(pixel > first)) {  // not a number goes to the first too
        return first;
    }
    if (pixel >= last) {
        return last;
    }
    const double up = pixel + 0.5;
    const auto whole = static_cast<std::int32_t>(up);  // towards 0, below 0 one too high
    return whole > up ? whole - 1 : whole;
}

struct ChartScales {
    Axis time;   // seconds, the held points from oldest to newest
    Axis value;  // the held values
    bool operator==(const ChartScales&) const = default;
};

// Time from the oldest to the newest point of any trace, values of all traces.
ChartScales ScalesOf(std::span<const ChartTrace> traces, int maxTimeTicks, int maxValueTicks);
inline ChartScales ScalesOf(const ChartTrace& trace, int maxTimeTicks, int maxValueTicks) {
    return ScalesOf(std::span(&trace, 1), maxTimeTicks, maxValueTicks);
}

}  // namespace diag
