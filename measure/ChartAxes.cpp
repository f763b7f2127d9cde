#include "measure/ChartAxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diag {

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least rough.
double RoundStep(double rough) {
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10 * power;
}

}  // namespace

Axis NiceAxis(double min, double max, int maxTicks) {
    if (!std::isfinite(min) || !std::isfinite(max) || min > max) {
        return {};
    }
    if (max - min <= std::abs(max) * 1e-9) {
        const double margin = min == 0 ? 1 : std::abs(min) * 0.1;
        min -= margin;
        max += margin;
    }
    const double step = RoundStep((max - min) / std::max(maxTicks, 1));
    return {std::floor(min / step) * step, std::ceil(max / step) * step, step};
}

std::vector<double> Ticks(const Axis& axis) {
    std::vector<double> ticks;
    if (!(axis.step > 0)) {
        return ticks;
    }
    const auto steps = static_cast<int>(std::llround((axis.high - axis.low) / axis.step));
    for (int i = 0; i <= steps; ++i) {
        ticks.push_back(axis.low + i * axis.step);
    }
    return ticks;
}

double AxisPixel(const Axis& axis, double position, std::int32_t length) {
    const double span = axis.high - axis.low;
    return span > 0 ? (position - axis.low) / span * length : 0;
}

ChartScales ScalesOf(std::span<const ChartTrace> traces, int maxTimeTicks, int maxValueTicks) {
    double first = std::numeric_limits<double>::infinity();
    double last = -first;
    double low = first;
    double high = -first;
    for (const ChartTrace& trace : traces) {
        if (trace.empty()) {
            continue;
        }
        first = std::min<double>(first, trace.front().time);
        last = std::max<double>(last, trace.back().time);
        const ValueExtremes extremes = trace.Extremes(0, trace.size());
        if (!extremes.Empty()) {
            low = std::min<double>(low, extremes.low);
            high = std::max<double>(high, extremes.high);
        }
    }
    if (first > last) {
        return {NiceAxis(0, 10, maxTimeTicks), NiceAxis(0, 1, maxValueTicks)};
    }
    if (low > high) {
        low = high = 0;
    }
    return {NiceAxis(first, last, maxTimeTicks), NiceAxis(low, high, maxValueTicks)};
}

}  // namespace diag
