// Axis scaling of the chart: ranges with round tick steps (1, 2 or 5 times a
// power of ten) that hold the data.
#pragma once

#include "measure/ChartModel.h"

#include <deque>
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

struct ChartScales {
    Axis time;   // seconds, the held points from oldest to newest
    Axis value;  // the held values
    bool operator==(const ChartScales&) const = default;
};

ChartScales ScalesOf(const std::deque<ChartPoint>& points, int maxTimeTicks, int maxValueTicks);

}  // namespace diag
