// Draws the chart: caption, unit, grid with axis labels, the curve, or the hint
// text while the chart holds no points.
#pragma once

#include "measure/ChartModel.h"

#include <windows.h>

namespace diag {

struct ChartFonts {
    HFONT caption = nullptr;
    HFONT labels = nullptr;
};

// Creates the two fonts of a face; DeleteChartFonts frees them.
ChartFonts CreateChartFonts(const wchar_t* face);
void DeleteChartFonts(ChartFonts& fonts);

void PaintChart(HDC dc, const RECT& bounds, const ChartModel& chart, const ChartFonts& fonts);

}  // namespace diag
