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
// Answers the bottom of the live parts (the plot area, and below it the row of the time
// axis' labels, which move with the data) in the chart window's client pixels.
inline constexpr wchar_t kChartLiveBottomMessage[] = L"TarvexDiag.Chart.LiveBottom";
// Answers the plot area's left (wParam 0) or right edge (wParam 1) in client pixels.
inline constexpr wchar_t kChartPlotSideMessage[] = L"TarvexDiag.Chart.PlotSide";

}  // namespace diag
