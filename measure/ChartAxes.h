// Axis scaling of the chart: ranges with round tick steps (1, 2 or 5 times a
// power of ten) that hold the data.
#pragma once

#include "measure/ChartTrace.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace diag {

struct Axis {
    double low = 0;
    double high = 1;
    double step = 0.2;  // distance between two ticks (grid lines)
    bool operator==(const Axis&) const = default;
};

// A stretch of the time axis in seconds, first <= last.
struct TimeSpan {
    double first = 0;
    double last = 0;
    bool operator==(const TimeSpan&) const = default;
};

// A range from about min to max with at most maxTicks steps; an empty or
// non-finite range widens around its value.
Axis NiceAxis(double min, double max, int maxTicks);
// The live time window of seconds over the traces' points: from the oldest point on
// while the newest is less than the window after it, then up to the newest point;
// its ends on multiples of kLiveTimeQuantum, so that it is always the same length
// (the columns found for the points can move with it, ChartColumns). Without a
// window above 0, the points' span; none without points.
std::optional<TimeSpan> LiveTimeSpan(std::span<const ChartTrace> traces, double window);
inline constexpr double kLiveTimeQuantum = 1.0 / (1 << 20);
// Exactly the span (a zoomed view), with a round step for at most maxTicks steps.
Axis SpanAxis(const TimeSpan& span, int maxTicks);

// The tick positions of an axis, the multiples of its step from low to high.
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
    ChartScales() = default;
    ChartScales(Axis timeAxis, Axis valueAxis, std::vector<Axis> moreValueAxes = {},
                std::vector<std::size_t> axisOfEachTrace = {})
        : time(timeAxis),
          value(valueAxis),
          moreValues(std::move(moreValueAxes)),
          axisOfTrace(std::move(axisOfEachTrace)) {}

    Axis time;   // seconds, the held points from oldest to newest
    Axis value;  // the held values (of the first unit)
    // With curves of several units: the axes of the second unit on, and the axis of
    // each trace (0: value, k: moreValues[k - 1]); empty, every trace is on value.
    std::vector<Axis> moreValues;
    std::vector<std::size_t> axisOfTrace;
    const Axis& ValueAxisOf(std::size_t trace) const;
    bool operator==(const ChartScales&) const = default;
};

// The value axis of each unit: units alike share one, numbered as they first come.
std::vector<std::size_t> AxisOfEachUnit(std::span<const std::string> units);

// Time: exactly the span given (the live window or a view); without one, from the
// oldest to the newest point of any trace, rounded out to steps. Values of all traces
// of a unit. Traces beyond the units given go with the first unit.
ChartScales ScalesOf(std::span<const ChartTrace> traces, std::span<const std::string> units,
                     const std::optional<TimeSpan>& span, int maxTimeTicks, int maxValueTicks);
inline ChartScales ScalesOf(std::span<const ChartTrace> traces, int maxTimeTicks, int maxValueTicks) {
    return ScalesOf(traces, {}, std::nullopt, maxTimeTicks, maxValueTicks);
}
inline ChartScales ScalesOf(const ChartTrace& trace, int maxTimeTicks, int maxValueTicks) {
    return ScalesOf(std::span(&trace, 1), maxTimeTicks, maxValueTicks);
}

}  // namespace diag
