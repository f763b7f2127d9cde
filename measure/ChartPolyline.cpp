#include "measure/ChartPolyline.h"

#include <cmath>
#include <utility>

namespace diag {

namespace {

// Maps values and times of one trace to the area's pixels.
class CurveRows {
public:
    CurveRows(const ChartTrace& trace, const ChartScales& scales, const PlotArea& area)
        : trace_(trace),
          scales_(scales),
          top_(area.top),
          bottom_(area.top + area.height - 1),
          pixelsPerUnit_(
              scales.value.high > scales.value.low ? (area.height - 1) / (scales.value.high - scales.value.low) : 0) {}

    std::int32_t Row(double value) const {
        return NearestPixel(bottom_ - (value - scales_.value.low) * pixelsPerUnit_, top_, bottom_);
    }
    std::int32_t RowOf(std::size_t i) const { return Row(trace_[i].value); }
    // The row where the line from point from to point to crosses the time.
    std::int32_t RowAt(double time, std::size_t from, std::size_t to) const {
        const ChartPoint a = trace_[from];
        const ChartPoint b = trace_[to];
        const double share = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1;
        return Row(a.value + (static_cast<double>(b.value) - a.value) * share);
    }
    // Point i has a value, and so the line goes on through it.
    bool Goes(std::size_t i) const { return i < trace_.size() && std::isfinite(trace_[i].value); }

private:
    const ChartTrace& trace_;
    const ChartScales& scales_;
    std::int32_t top_;
    std::int32_t bottom_;
    double pixelsPerUnit_;
};

void Add(std::vector<PixelPoint>& piece, PixelPoint point) {
    if (piece.empty() || !(piece.back() == point)) {
        piece.push_back(point);
    }
}

}  // namespace

CurvePieces ChartPolyline(const ChartTrace& trace, const ChartScales& scales, const PlotArea& area) {
    if (area.width <= 0 || area.height <= 0) {
        return {};
    }
    return ChartPolyline(trace, ColumnRuns(trace, scales.time, area.left, area.width), scales, area);
}

CurvePieces ChartPolyline(const ChartTrace& trace, const std::vector<ColumnRun>& runs, const ChartScales& scales,
                          const PlotArea& area) {
    CurvePieces pieces;
    if (area.width <= 0 || area.height <= 0 || runs.empty()) {
        return pieces;
    }
    const CurveRows rows(trace, scales, area);
    std::vector<PixelPoint> piece;
    piece.reserve(4 * runs.size());
    // The point before the first on the axis: off it, to the left, when it has a value.
    if (const std::size_t first = runs.front().first; first > 0 && rows.Goes(first - 1)) {
        piece.push_back({area.left, rows.RowAt(scales.time.low, first - 1, first)});
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ColumnRun& run = runs[i];
        if (i > 0 && run.first != runs[i - 1].last + 1) {  // points without a value between
            pieces.push_back(std::move(piece));
            piece = {};
        }
        // The lowest value is the lowest on screen: pixel rows grow downwards.
        std::size_t middle[] = {run.extremes.lowest, run.extremes.highest};
        if (middle[1] < middle[0]) {
            std::swap(middle[0], middle[1]);
        }
        for (const std::size_t point : {run.first, middle[0], middle[1], run.last}) {
            Add(piece, {run.x, rows.RowOf(point)});
        }
    }
    if (const std::size_t last = runs.back().last; rows.Goes(last + 1)) {  // off the axis to the right
        Add(piece, {area.left + area.width - 1, rows.RowAt(scales.time.high, last, last + 1)});
    }
    pieces.push_back(std::move(piece));
    return pieces;
}

}  // namespace diag
