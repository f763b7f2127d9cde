#include "measure/ChartPolyline.h"

#include <algorithm>
#include <cmath>

namespace diag {

namespace {

std::int32_t Clamped(double pixel, std::int32_t first, std::int32_t last) {
    return static_cast<std::int32_t>(std::clamp(std::lround(pixel), long{first}, long{last}));
}

// The points of one pixel column, reduced to first, lowest, highest and last.
class Column {
public:
    void Add(PixelPoint point, std::size_t order) {
        if (count_ == 0) {
            first_ = lowest_ = highest_ = last_ = {point, order};
        }
        if (point.y > lowest_.point.y) {  // pixel rows grow downwards
            lowest_ = {point, order};
        }
        if (point.y < highest_.point.y) {
            highest_ = {point, order};
        }
        last_ = {point, order};
        ++count_;
    }

    void FlushInto(std::vector<PixelPoint>& line) {
        if (count_ == 0) {
            return;
        }
        Ordered middle[] = {lowest_, highest_};
        if (middle[1].order < middle[0].order) {
            std::swap(middle[0], middle[1]);
        }
        for (const Ordered& p : {first_, middle[0], middle[1], last_}) {
            if (line.empty() || !(line.back() == p.point)) {
                line.push_back(p.point);
            }
        }
        count_ = 0;
    }

private:
    struct Ordered {
        PixelPoint point;
        std::size_t order = 0;
    };
    Ordered first_, lowest_, highest_, last_;
    std::size_t count_ = 0;
};

}  // namespace

double AxisPixel(const Axis& axis, double position, std::int32_t length) {
    const double span = axis.high - axis.low;
    return span > 0 ? (position - axis.low) / span * length : 0;
}

std::vector<PixelPoint> ChartPolyline(const std::deque<ChartPoint>& points, const ChartScales& scales,
                                      const PlotArea& area) {
    std::vector<PixelPoint> line;
    if (area.width <= 0 || area.height <= 0) {
        return line;
    }
    const std::int32_t right = area.left + area.width - 1;
    const std::int32_t bottom = area.top + area.height - 1;
    Column column;
    std::int32_t columnX = 0;
    std::size_t order = 0;
    for (const ChartPoint& point : points) {
        if (!std::isfinite(point.value) || !std::isfinite(point.time)) {
            continue;
        }
        const PixelPoint pixel{
            Clamped(area.left + AxisPixel(scales.time, point.time, area.width - 1), area.left, right),
            Clamped(bottom - AxisPixel(scales.value, point.value, area.height - 1), area.top, bottom)};
        if (order > 0 && pixel.x != columnX) {
            column.FlushInto(line);
        }
        columnX = pixel.x;
        column.Add(pixel, order++);
    }
    column.FlushInto(line);
    return line;
}

}  // namespace diag
