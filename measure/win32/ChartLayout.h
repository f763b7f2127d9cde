// Where the parts of the chart go, measured from its texts in the fonts of the
// window's DPI: caption, unit, pause mark, legend, axis labels and the plot never
// overlap and are not cut, whatever the size; a low chart drops its time labels first,
// then its legend.
#pragma once

#include "measure/ChartAxes.h"
#include "measure/ChartModel.h"

#include <windows.h>

#include <string>
#include <vector>

namespace diag {

struct ChartFonts {
    HFONT caption = nullptr;
    HFONT labels = nullptr;
    unsigned dpi = 96;
};

// Creates the two fonts of a face at a DPI; DeleteChartFonts frees them.
ChartFonts CreateChartFonts(const wchar_t* face, unsigned dpi);
void DeleteChartFonts(ChartFonts& fonts);

inline constexpr wchar_t kPausedMark[] = L"Paused (Space resumes)";

struct ChartLayout {
    RECT bounds{};
    RECT plot{};     // the curve's area, inside the frame
    RECT caption{};  // the caption's line, the caption centred in it
    RECT unit{};
    RECT paused{};
    // With several curves, their legend in a box of its own above the plot: each curve's
    // entry (its colour's swatch, then its text) in its row, the rows as many as the
    // chart's width needs. Empty with one curve, and in a chart too low for it and a plot.
    RECT legend{};
    std::vector<RECT> legendEntries;
    int legendSwatch = 0;      // the colour's width at an entry's left
    int legendTextOffset = 0;  // where the entry's text begins, after the colour
    RECT timeTitle{};          // "Time (s)"
    int timeLabelTop = 0;      // the row of the time axis' labels
    int labelHeight = 0;       // of a line of the labels' font
    int labelGap = 0;          // between the plot and its labels
    int moreAxisWidth = 0;     // each further unit's column right of the plot
    int pixelsPerTimeTick = 90;
    int pixelsPerValueTick = 36;
    int lineWidth = 1;         // grid, frame and curves
    bool timeLabels = false;   // a low chart drops them
    bool valueLabels = false;  // a very low one these too, for the plot's sake
    bool hasPlot = false;      // false: too small for a plot area
};

// The layout for the chart's texts and axes in bounds; dc measures the texts.
ChartLayout LayOutChart(HDC dc, const RECT& bounds, const ChartModel& chart, const ChartFonts& fonts);

// The axes of the chart's points for the plot area's size.
ChartScales ChartScalesOf(const ChartModel& chart, const ChartLayout& layout);

// A curve's entry in the legend: its legend text and its unit.
std::wstring LegendText(const ChartCurve& curve);

// A tick's label as the window draws it (TickLabel).
std::wstring TickLabelText(double value, double step);

}  // namespace diag
