// Draws the chart: caption, unit, grid with axis labels, the curves, or the hint
// text while the chart holds no points. The curve is drawn apart from the rest,
// which changes far less often (see ChartBackground).
#pragma once

#include "measure/ChartAxes.h"
#include "measure/ChartColumns.h"
#include "measure/ChartModel.h"
#include "measure/win32/ChartLayout.h"
#include "measure/win32/CurvePixels.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace diag {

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

// The read-out's line as PaintChartCursor draws it; empty without a cursor.
std::wstring ChartReadOutText(const ChartModel& chart);

// The labels of the first value axis and of the time axis as the background has them;
// none where it draws none.
std::vector<std::wstring> ChartValueLabels(const ChartLayout& layout, const ChartModel& chart,
                                           const ChartScales& scales);
std::vector<std::wstring> ChartTimeLabels(const ChartLayout& layout, const ChartModel& chart,
                                          const ChartScales& scales);

// The keyboard focus's frame round the chart, inside its bounds, over a painted frame.
void PaintFocusMark(HDC dc, const ChartLayout& layout);

// The time under a point of the chart; none outside the plot.
std::optional<double> ChartTimeAt(POINT point, const ChartLayout& layout, const ChartScales& scales);

}  // namespace diag
