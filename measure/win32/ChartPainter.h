// Draws the chart: caption, unit, grid with axis labels, the curves, or the hint
// text while the chart holds no points. The curve is drawn apart from the rest,
// which changes far less often (see ChartBackground).
#pragma once

#include "measure/ChartAxes.h"
#include "measure/ChartColumns.h"
#include "measure/ChartModel.h"
#include "measure/win32/CurvePixels.h"

#include <windows.h>

#include <array>
#include <optional>

namespace diag {

struct ChartFonts {
    HFONT caption = nullptr;
    HFONT labels = nullptr;
};

// Creates the two fonts of a face; DeleteChartFonts frees them.
ChartFonts CreateChartFonts(const wchar_t* face);
void DeleteChartFonts(ChartFonts& fonts);

// Where the parts of a chart of the given bounds go.
struct ChartLayout {
    RECT bounds{};
    RECT plot{};              // the curve's area, inside the frame
    bool timeLabels = false;  // a low chart drops them
    bool hasPlot = false;     // false: too small for a plot area
};

ChartLayout LayOutChart(const RECT& bounds);
// The same with room at the plot's right for the value axes of the chart's second unit on.
ChartLayout LayOutChart(const RECT& bounds, const ChartModel& chart);

// The axes of the chart's points for the plot area's size.
ChartScales ChartScalesOf(const ChartModel& chart, const ChartLayout& layout);

// Everything but the curve: background, caption, unit, grid, labels and frame, or the hint.
void PaintChartBackground(HDC dc, const ChartLayout& layout, const ChartModel& chart, const ChartScales& scales,
                          const ChartFonts& fonts);

// What the last repaint found of each curve, kept for the next.
using ChartCurveCaches = std::array<ColumnRunCache, kMaxChartTraces>;

// The curves into the pixels of a background painted with the same layout and scales.
void PaintChartCurve(const PixelImage& image, const ChartLayout& layout, const ChartModel& chart,
                     const ChartScales& scales, ChartCurveCaches& caches);

// The read-out cursor over a frame painted with the same layout and scales: its
// line, and the time and values at the plot's top left. The pixels come first,
// then the text through dc, which holds the frame.
void PaintChartCursor(HDC dc, const PixelImage& image, const ChartLayout& layout, const ChartModel& chart,
                      const ChartScales& scales, const ChartFonts& fonts);

// The time under a point of the chart; none outside the plot.
std::optional<double> ChartTimeAt(POINT point, const ChartLayout& layout, const ChartScales& scales);

}  // namespace diag
