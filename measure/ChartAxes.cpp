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

ChartScales ScalesOf(const std::deque<ChartPoint>& points, int maxTimeTicks, int maxValueTicks) {
    if (points.empty()) {
        return {NiceAxis(0, 10, maxTimeTicks), NiceAxis(0, 1, maxValueTicks)};
    }
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const ChartPoint& point : points) {
        if (std::isfinite(point.value)) {
            low = std::min<double>(low, point.value);
            high = std::max<double>(high, point.value);
        }
    }
    if (low > high) {
        low = high = 0;
    }
    return {NiceAxis(points.front().time, points.back().time, maxTimeTicks), NiceAxis(low, high, maxValueTicks)};
}

}  // namespace diag
