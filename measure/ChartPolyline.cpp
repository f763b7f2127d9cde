/*
 * Reduces each column run to at most four points, mapped to pixel rows, and joins them into one
 * line. The first overload finds the runs itself; the second takes runs the caller already has,
 * which must index the same trace.
 */
#include "measure/ChartPolyline.h"

#include <utility>

namespace diag {

std::vector<PixelPoint> ChartPolyline(const ChartTrace& trace, const ChartScales& scales, const PlotArea& area) {
    if (area.width <= 0 || area.height <= 0) {
        return {};
    }
    return ChartPolyline(trace, ColumnRuns(trace, scales.time, area.left, area.width), scales, area);
}

std::vector<PixelPoint> ChartPolyline(const ChartTrace& trace, const std::vector<ColumnRun>& runs,
                                      const ChartScales& scales, const PlotArea& area) {
    std::vector<PixelPoint> line;
    if (area.width <= 0 || area.height <= 0) {
        return line;
    }
    const std::int32_t bottom = area.top + area.height - 1;
    const double span = scales.value.high - scales.value.low;
    // A value axis without height gives 0, which puts each point on the bottom row.
    const double pixelsPerUnit = span > 0 ? (area.height - 1) / span : 0;
    const auto row = [&](std::size_t i) {
        return NearestPixel(bottom - (trace[i].value - scales.value.low) * pixelsPerUnit, area.top, bottom);
    };
    line.reserve(4 * runs.size());
    for (const ColumnRun& run : runs) {
        // The lowest value is the lowest on screen: pixel rows grow downwards.
        std::size_t middle[] = {run.extremes.lowest, run.extremes.highest};
        // Index order is time order, so sorting the two keeps the line from running back.
        if (middle[1] < middle[0]) {
            std::swap(middle[0], middle[1]);
        }
        for (const std::size_t i : {run.first, middle[0], middle[1], run.last}) {
            const PixelPoint point{run.x, row(i)};
            // A run of one point yields the same pixel four times; one is kept.
            if (line.empty() || !(line.back() == point)) {
                line.push_back(point);
            }
        }
    }
    return line;
}

}  // namespace diag
