// The curve of the chart in pixels: at most a few points per pixel column, so
// that a repaint costs about the same for 300 or 3,000,000 points.
#pragma once

#include "measure/ChartAxes.h"
#include "measure/ChartColumns.h"
#include "measure/ChartTrace.h"

#include <cstdint>
#include <vector>

namespace diag {

struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PlotArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The curve as polylines: it breaks at every point without a finite value (values
// the library dropped, the pause between two measurement runs).
using CurvePieces = std::vector<std::vector<PixelPoint>>;

// The polylines through the points on the time axis, inside the area: per pixel column
// the first, lowest, highest and last point, in time order; a piece that goes on beyond
// an end of the axis reaches that end where it crosses it.
CurvePieces ChartPolyline(const ChartTrace& trace, const ChartScales& scales, const PlotArea& area);
// The same from the trace's runs on the area's columns of scales.time.
CurvePieces ChartPolyline(const ChartTrace& trace, const std::vector<ColumnRun>& runs, const ChartScales& scales,
                          const PlotArea& area);

}  // namespace diag
