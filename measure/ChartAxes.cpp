/*
 * Turns the points of traces into axis ranges, tick positions and pixel offsets. ScalesOf sorts
 * the traces into axes by unit, gathers the extremes of each axis and has NiceAxis round them
 * outwards. Its time axis is the span passed in, such as one from LiveTimeSpan, or else the
 * rounded range of the points. Ticks and AxisPixel then work on a finished Axis. Nothing is kept
 * between calls.
 */
#include "measure/ChartAxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diag {

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least rough.
double RoundStep(double rough) {
    // The logarithm needs rough above 0, so NiceAxis widens a flat range first. For 0.3 the power
    // is 0.1, and 0.5 is the first candidate that reaches it.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10 * power;
}

// Too short a range for its numbers: it widens around its value.
bool TooShort(double min, double max) { return max - min <= std::abs(max) * 1e-9; }

}  // namespace

Axis NiceAxis(double min, double max, int maxTicks) {
    if (!std::isfinite(min) || !std::isfinite(max) || min > max) {
        return {};
    }
    if (TooShort(min, max)) {
        // A value of 5 gets 4.5 to 5.5; 0 needs a fixed margin, since a tenth of it would widen
        // nothing.
        const double margin = min == 0 ? 1 : std::abs(min) * 0.1;
        min -= margin;
        max += margin;
    }
    // For 0.3 to 9.2 with 5 ticks the rough step 1.78 becomes 2, and the axis 0 to 10.
    const double step = RoundStep((max - min) / std::max(maxTicks, 1));
    return {std::floor(min / step) * step, std::ceil(max / step) * step, step};
}

std::optional<TimeSpan> LiveTimeSpan(std::span<const ChartTrace> traces, double window) {
    std::optional<TimeSpan> points;
    for (const ChartTrace& trace : traces) {
        if (!trace.empty()) {
            const TimeSpan own{trace.front().time, trace.back().time};
            points = points ? TimeSpan{std::min(points->first, own.first), std::max(points->last, own.last)} : own;
        }
    }
    // The negated comparison also catches a window that is not a number.
    if (!points || !(window > 0) || !std::isfinite(window)) {
        return points;
    }
    // Multiples of the quantum, far below a pixel: their difference is exact, the same every time.
    const double length = std::max(std::round(window / kLiveTimeQuantum), 1.0) * kLiveTimeQuantum;
    // Rounding up keeps the newest point inside. With a window of 10, points from 3 to 5 give 3 to
    // 13, and once the newest is at 20, 10 to 20.
    const double last = std::ceil(std::max(points->last, points->first + length) / kLiveTimeQuantum) * kLiveTimeQuantum;
    return TimeSpan{last - length, last};
}

// Takes only the step from NiceAxis, except for a span without length, which needs the widened
// ends as well.
Axis SpanAxis(const TimeSpan& span, int maxTicks) {
    const Axis nice = NiceAxis(span.first, span.last, maxTicks);
    return span.last > span.first ? Axis{span.first, span.last, nice.step} : nice;
}

std::vector<double> Ticks(const Axis& axis) {
    std::vector<double> ticks;
    if (!(axis.step > 0)) {
        return ticks;
    }
    // A round axis begins and ends on a tick; a zoomed one between two.
    const double slack = axis.step * 1e-6;
    // The slack keeps an end tick that rounding has put just outside. From 0.3 to 1.1 in steps of
    // 0.2, the multiples 2 to 5 give 0.4 to 1.0; multiplying each anew keeps errors from adding
    // up.
    const double first = std::ceil((axis.low - slack) / axis.step);
    const auto steps = static_cast<int>(std::floor((axis.high + slack) / axis.step) - first);
    for (int i = 0; i <= steps; ++i) {
        ticks.push_back((first + i) * axis.step);
    }
    return ticks;
}

// Positions off the axis are not clamped: they give offsets below 0 or beyond length.
double AxisPixel(const Axis& axis, double position, std::int32_t length) {
    const double span = axis.high - axis.low;
    return span > 0 ? (position - axis.low) / span * length : 0;
}

const Axis& ChartScales::ValueAxisOf(std::size_t trace) const {
    const std::size_t axis = trace < axisOfTrace.size() ? axisOfTrace[trace] : 0;
    return axis == 0 || axis > moreValues.size() ? value : moreValues[axis - 1];
}

std::vector<std::size_t> AxisOfEachUnit(std::span<const std::string> units) {
    std::vector<std::size_t> axes;
    std::size_t next = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The search ends before i, so a unit not met earlier yields i itself. V, A, V, bar become
        // 0, 1, 0, 2, without gaps, which lets ScalesOf take the highest number plus one as the
        // count.
        const auto same = std::find(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(i), units[i]);
        const auto known = static_cast<std::size_t>(same - units.begin());
        axes.push_back(known < i ? axes[known] : next++);
    }
    return axes;
}

ChartScales ScalesOf(std::span<const ChartTrace> traces, std::span<const std::string> units,
                     const std::optional<TimeSpan>& span, int maxTimeTicks, int maxValueTicks) {
    const std::vector<std::size_t> axisOfUnit = AxisOfEachUnit(units);
    const auto axisOf = [&](std::size_t trace) { return trace < axisOfUnit.size() ? axisOfUnit[trace] : 0; };
    const std::size_t axes = axisOfUnit.empty() ? 1 : 1 + *std::max_element(axisOfUnit.begin(), axisOfUnit.end());
    // Starting from reversed infinities, first stays above last exactly when no trace adds a
    // point.
    double first = std::numeric_limits<double>::infinity();
    double last = -first;
    std::vector<double> low(axes, first);
    std::vector<double> high(axes, -first);
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const ChartTrace& trace = traces[i];
        if (trace.empty()) {
            continue;
        }
        first = std::min<double>(first, trace.front().time);
        last = std::max<double>(last, trace.back().time);
        const ValueExtremes extremes = trace.Extremes(0, trace.size());
        if (!extremes.Empty()) {
            low[axisOf(i)] = std::min<double>(low[axisOf(i)], extremes.low);
            high[axisOf(i)] = std::max<double>(high[axisOf(i)], extremes.high);
        }
    }
    if (first > last) {
        return {NiceAxis(0, 10, maxTimeTicks), NiceAxis(0, 1, maxValueTicks), {}, {}};
    }
    std::vector<Axis> values;
    for (std::size_t axis = 0; axis < axes; ++axis) {
        // A unit without values is scaled around 0, from -1 to 1, so that the later axes keep
        // their numbers.
        if (low[axis] > high[axis]) {
            low[axis] = high[axis] = 0;
        }
        values.push_back(NiceAxis(low[axis], high[axis], maxValueTicks));
    }
    ChartScales scales{span ? SpanAxis(*span, maxTimeTicks) : NiceAxis(first, last, maxTimeTicks),
                       values.front(),
                       {values.begin() + 1, values.end()},
                       {}};
    if (axes > 1) {
        for (std::size_t i = 0; i < traces.size(); ++i) {
            scales.axisOfTrace.push_back(axisOf(i));
        }
    }
    return scales;
}

}  // namespace diag
