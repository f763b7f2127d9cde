// Messages by which another process (a test driver) reads the chart window,
// class kChartWindowClass. Its window text is the chart's caption.
#pragma once

#include <windows.h>

namespace diag {

inline constexpr wchar_t kChartWindowClass[] = L"TarvexChart";
// Answers the number of curves (plotted channels).
inline constexpr wchar_t kChartCurveCountMessage[] = L"TarvexDiag.Chart.CurveCount";
// Answers the number of points the chart holds for the curve of index wParam (0: the first).
inline constexpr wchar_t kChartPointCountMessage[] = L"TarvexDiag.Chart.PointCount";
// Answers the newest point's value of the curve of index wParam as the bits of a 32-bit
// real (0 without points).
inline constexpr wchar_t kChartLastValueMessage[] = L"TarvexDiag.Chart.LastValue";
// Answers the chart's maximum number of points.
inline constexpr wchar_t kChartMaxPointsMessage[] = L"TarvexDiag.Chart.MaxPoints";
// Answer the time and the value of point lParam (0: the oldest) of the curve of index
// wParam as the bits of 32-bit reals; a point without a value (where the curve breaks)
// has a NaN value, and beyond the points both are NaN.
inline constexpr wchar_t kChartPointTimeMessage[] = L"TarvexDiag.Chart.PointTime";
inline constexpr wchar_t kChartPointValueMessage[] = L"TarvexDiag.Chart.PointValue";
// Answers character wParam of the text the plot shows while it has no points (0 past its end).
inline constexpr wchar_t kChartEmptyTextMessage[] = L"TarvexDiag.Chart.EmptyText";
// Answers 1 while the chart's picture is paused, else 0.
inline constexpr wchar_t kChartPausedMessage[] = L"TarvexDiag.Chart.Paused";
// Answer the read-out cursor's time and the first curve's value there as the bits
// of 32-bit reals (a quiet NaN without a cursor).
inline constexpr wchar_t kChartCursorTimeMessage[] = L"TarvexDiag.Chart.CursorTime";
inline constexpr wchar_t kChartCursorValueMessage[] = L"TarvexDiag.Chart.CursorValue";
// Answers the time axis shown, its first (wParam 0) or last second (wParam 1), as the bits
// of a 32-bit real.
inline constexpr wchar_t kChartTimeAxisMessage[] = L"TarvexDiag.Chart.TimeAxis";
// Answers the height in pixels of the plot area, where the curves go (0 without one).
inline constexpr wchar_t kChartPlotHeightMessage[] = L"TarvexDiag.Chart.PlotHeight";
// Answers the plot area's top in the chart window's client pixels.
inline constexpr wchar_t kChartPlotTopMessage[] = L"TarvexDiag.Chart.PlotTop";
// Answer an edge of the plot area and of the legend's box, in the chart window's client
// pixels: wParam 0 left, 1 top, 2 right, 3 bottom (all 0 without a legend).
inline constexpr wchar_t kChartPlotEdgeMessage[] = L"TarvexDiag.Chart.PlotEdge";
inline constexpr wchar_t kChartLegendEdgeMessage[] = L"TarvexDiag.Chart.LegendEdge";
// Writes a text the chart shows into the buffer of kChartShownTextCapacity characters at
// lParam in the chart's process, NUL-terminated and cut to fit, and answers its length:
// wParam kReadOutText the read-out's line (empty without a cursor), kValueLabelsText and
// kTimeLabelsText the labels of the first value axis and of the time axis, one a line
// (none where they are not drawn).
inline constexpr wchar_t kChartShownTextMessage[] = L"TarvexDiag.Chart.ShownText";
inline constexpr int kChartShownTextCapacity = 1024;
enum ChartShownText : WPARAM { kReadOutText, kValueLabelsText, kTimeLabelsText };
// Answers what range mark lParam / 2 (0: the oldest) of the curve of index wParam says
// (diag::RangeState: 1 over range, 2 under range, 3 a broken sensor; 0 beyond the marks),
// and its first (lParam even) or last (odd) point's time as the bits of a 32-bit real.
inline constexpr wchar_t kChartRangeMarkMessage[] = L"TarvexDiag.Chart.RangeMark";
inline constexpr wchar_t kChartRangeMarkTimeMessage[] = L"TarvexDiag.Chart.RangeMarkTime";
// Answers the bottom of the live parts (the plot area, and below it the row of the time
// axis' labels, which move with the data) in the chart window's client pixels.
inline constexpr wchar_t kChartLiveBottomMessage[] = L"TarvexDiag.Chart.LiveBottom";

}  // namespace diag
