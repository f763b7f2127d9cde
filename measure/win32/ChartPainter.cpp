#include "measure/win32/ChartPainter.h"

#include "base/win32/AnsiText.h"
#include "base/win32/UiFont.h"
#include "measure/ChartAxes.h"
#include "measure/ChartPolyline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace diag {

namespace {

struct Margins {
    int left, top, right, bottom;
    bool timeLabels;
};
// A low chart (the pane's first height) keeps the curve and drops the time labels.
constexpr int kLowChartHeight = 140;
constexpr Margins kMargins{64, 26, 20, 34, true};
constexpr Margins kLowMargins{64, 20, 20, 6, false};
constexpr int kValueAxisWidth = 60;  // each further unit's labels, right of the plot
constexpr int kPixelsPerTimeTick = 90;
constexpr int kPixelsPerValueTick = 36;
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kGrid = RGB(215, 215, 215);
constexpr COLORREF kFrame = RGB(96, 96, 96);
constexpr COLORREF kText = RGB(0, 0, 0);
// The plotted channel's blue first, then colours that stay apart for the
// common kinds of colour blindness, each dark enough for white.
constexpr std::uint32_t kCurves[kMaxChartTraces] = {PixelOf(0, 70, 200),    PixelOf(213, 94, 0),  PixelOf(0, 158, 115),
                                                    PixelOf(204, 121, 167), PixelOf(230, 159, 0), PixelOf(86, 180, 233),
                                                    PixelOf(0, 0, 0),       PixelOf(140, 110, 0)};

constexpr std::uint32_t kCursor = PixelOf(96, 96, 96);
constexpr int kLegendSwatch = 16;
constexpr wchar_t kPausedMark[] = L"Paused (Space resumes)";

// A tick label with as many decimals as the step needs.
std::wstring TickLabel(double value, double step) {
    const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step))), 0, 6);
    wchar_t text[32];
    std::swprintf(text, 32, L"%.*f", decimals, std::abs(value) < step / 1e6 ? 0.0 : value);
    return text;
}

void DrawText(HDC dc, const std::wstring& text, RECT rect, UINT format) {
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

COLORREF CurveColour(std::size_t curve) {
    const std::uint32_t pixel = kCurves[curve % kMaxChartTraces];
    return RGB(pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff);
}

int ValueLabelY(const RECT& plot, const Axis& axis, double tick) {
    return plot.bottom - 1 - static_cast<int>(std::lround(AxisPixel(axis, tick, plot.bottom - plot.top - 1)));
}

// The labels of the second unit's axis on, each in its column right of the plot,
// in the colour of its first curve and headed by its unit.
void DrawMoreValueAxes(HDC dc, const ChartLayout& layout, const ChartModel& chart, const ChartScales& scales) {
    const RECT& plot = layout.plot;
    for (std::size_t axis = 1; axis <= scales.moreValues.size(); ++axis) {
        const auto first = std::find(scales.axisOfTrace.begin(), scales.axisOfTrace.end(), axis);
        const auto curve = static_cast<std::size_t>(first - scales.axisOfTrace.begin());
        const int left = plot.right + 6 + static_cast<int>(axis - 1) * kValueAxisWidth;
        SetTextColor(dc, CurveColour(curve));
        const Axis& values = scales.moreValues[axis - 1];
        for (const double tick : Ticks(values)) {
            const int y = ValueLabelY(plot, values, tick);
            DrawText(dc, TickLabel(tick, values.step), {left, y - 8, left + kValueAxisWidth - 4, y + 8},
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        DrawText(dc, WideFromAnsi(chart.UnitOf(curve)),
                 {left, layout.bounds.top + 8, left + kValueAxisWidth - 4, plot.top}, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    SetTextColor(dc, kText);
}

// With several curves: each one's colour, legend and unit, in a box at the plot's top right.
void DrawLegend(HDC dc, const RECT& plot, const ChartModel& chart) {
    const std::vector<ChartCurve>& curves = chart.Curves();
    if (curves.size() < 2) {
        return;
    }
    std::vector<std::wstring> lines;
    int width = 0;
    for (const ChartCurve& curve : curves) {
        lines.push_back(WideFromAnsi(curve.legend + "  " + curve.unit));
        SIZE extent{};
        GetTextExtentPoint32W(dc, lines.back().c_str(), static_cast<int>(lines.back().size()), &extent);
        width = std::max<int>(width, extent.cx);
    }
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight;
    const int boxWidth = kLegendSwatch + 12 + width;
    const RECT box{std::max<LONG>(plot.left, plot.right - 4 - boxWidth), plot.top + 4, plot.right - 4,
                   std::min<LONG>(plot.bottom, plot.top + 8 + lineHeight * static_cast<int>(lines.size()))};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = box.top + 2 + lineHeight * static_cast<int>(i);
        if (top + lineHeight > box.bottom) {
            break;  // a low plot shows the legend's first lines
        }
        HPEN pen = CreatePen(PS_SOLID, 2, CurveColour(i));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, box.left + 4, top + lineHeight / 2, nullptr);
        LineTo(dc, box.left + 4 + kLegendSwatch, top + lineHeight / 2);
        SelectObject(dc, old);
        DeleteObject(pen);
        DrawText(dc, lines[i], {box.left + 8 + kLegendSwatch, top, box.right, top + lineHeight},
                 DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void DrawGridAndLabels(HDC dc, const RECT& plot, const ChartScales& scales, bool timeLabels) {
    HPEN grid = CreatePen(PS_SOLID, 1, kGrid);
    HGDIOBJ old = SelectObject(dc, grid);
    const int width = plot.right - plot.left;
    for (const double tick : Ticks(scales.time)) {
        const int x = plot.left + static_cast<int>(std::lround(AxisPixel(scales.time, tick, width - 1)));
        MoveToEx(dc, x, plot.top, nullptr);
        LineTo(dc, x, plot.bottom);
        if (timeLabels) {
            DrawText(dc, TickLabel(tick, scales.time.step), {x - 40, plot.bottom + 2, x + 40, plot.bottom + 17},
                     DT_CENTER | DT_TOP | DT_SINGLELINE);
        }
    }
    for (const double tick : Ticks(scales.value)) {
        const int y = ValueLabelY(plot, scales.value, tick);
        MoveToEx(dc, plot.left, y, nullptr);
        LineTo(dc, plot.right, y);
        DrawText(dc, TickLabel(tick, scales.value.step), {0, y - 8, plot.left - 6, y + 8},
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, old);
    DeleteObject(grid);
}

void DrawFrame(HDC dc, const RECT& plot) {
    HPEN pen = CreatePen(PS_SOLID, 1, kFrame);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, plot.left - 1, plot.top - 1, plot.right + 1, plot.bottom + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace

ChartFonts CreateChartFonts(const wchar_t* face) {
    return {CreatePointFont(10, FW_BOLD, face), CreatePointFont(8, FW_NORMAL, face)};
}

void DeleteChartFonts(ChartFonts& fonts) {
    for (HFONT* font : {&fonts.caption, &fonts.labels}) {
        if (*font != nullptr) {
            DeleteObject(*font);
            *font = nullptr;
        }
    }
}

namespace {

ChartLayout LayOutChart(const RECT& bounds, int moreAxes) {
    const Margins& margins = bounds.bottom - bounds.top < kLowChartHeight ? kLowMargins : kMargins;
    ChartLayout layout;
    layout.bounds = bounds;
    layout.plot = {bounds.left + margins.left, bounds.top + margins.top,
                   bounds.right - margins.right - moreAxes * kValueAxisWidth, bounds.bottom - margins.bottom};
    layout.timeLabels = margins.timeLabels;
    layout.hasPlot = layout.plot.right - layout.plot.left >= 8 && layout.plot.bottom - layout.plot.top >= 4;
    return layout;
}

}  // namespace

ChartLayout LayOutChart(const RECT& bounds) { return LayOutChart(bounds, 0); }

ChartLayout LayOutChart(const RECT& bounds, const ChartModel& chart) {
    std::vector<std::string> units;
    for (const ChartCurve& curve : chart.Curves()) {
        units.push_back(curve.unit);
    }
    const std::vector<std::size_t> axes = AxisOfEachUnit(units);
    return LayOutChart(bounds, axes.empty() ? 0 : static_cast<int>(*std::max_element(axes.begin(), axes.end())));
}

ChartScales ChartScalesOf(const ChartModel& chart, const ChartLayout& layout) {
    const RECT& plot = layout.plot;
    std::vector<std::string> units;
    for (std::size_t curve = 0; curve < chart.Shown().TraceCount(); ++curve) {
        units.push_back(chart.UnitOf(curve));
    }
    return ScalesOf(chart.Shown().Traces(), units, chart.TimeView(),
                    std::max<int>((plot.right - plot.left) / kPixelsPerTimeTick, 2),
                    std::max<int>((plot.bottom - plot.top) / kPixelsPerValueTick, 2));
}

void PaintChartBackground(HDC dc, const ChartLayout& layout, const ChartModel& chart, const ChartScales& scales,
                          const ChartFonts& fonts) {
    const RECT& bounds = layout.bounds;
    const RECT& plot = layout.plot;
    HBRUSH background = CreateSolidBrush(kBackground);
    FillRect(dc, &bounds, background);
    DeleteObject(background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kText);

    HGDIOBJ oldFont = SelectObject(dc, fonts.caption);
    DrawText(dc, WideFromAnsi(chart.Caption()), {bounds.left, bounds.top + 4, bounds.right, plot.top},
             DT_CENTER | DT_TOP | DT_SINGLELINE);
    SelectObject(dc, fonts.labels);
    DrawText(dc, WideFromAnsi(chart.Unit()), {bounds.left + 4, bounds.top + 8, plot.left + 200, plot.top},
             DT_LEFT | DT_TOP | DT_SINGLELINE);
    if (chart.Paused()) {
        DrawText(dc, kPausedMark, {plot.right - 200, bounds.top + 8, plot.right, plot.top},
                 DT_RIGHT | DT_TOP | DT_SINGLELINE);
    }
    if (layout.hasPlot) {
        if (chart.Shown().Empty()) {
            DrawText(dc, WideFromAnsi(kChartHintText), plot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        } else {
            DrawGridAndLabels(dc, plot, scales, layout.timeLabels);
            DrawMoreValueAxes(dc, layout, chart, scales);
            DrawLegend(dc, plot, chart);
        }
        DrawFrame(dc, plot);
        if (layout.timeLabels) {
            DrawText(dc, L"Time (s)", {plot.left, plot.bottom + 17, plot.right, bounds.bottom},
                     DT_CENTER | DT_TOP | DT_SINGLELINE);
        }
    }
    SelectObject(dc, oldFont);
}

void PaintChartCurve(const PixelImage& image, const ChartLayout& layout, const ChartModel& chart,
                     const ChartScales& scales, ChartCurveCaches& caches) {
    if (!layout.hasPlot) {
        return;
    }
    // The curves stay inside the frame, so they go over the background in any order.
    const RECT& plot = layout.plot;
    const PlotArea area{plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top};
    const std::vector<ChartTrace>& traces = chart.Shown().Traces();
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const ChartScales own{scales.time, scales.ValueAxisOf(i), {}, {}};
        if (chart.TimeView()) {  // a part of the picture: the points beside it stay off the plot
            const std::vector<ColumnRun> runs = ColumnRunsOnAxis(traces[i], scales.time, area.left, area.width);
            DrawPolyline(image, ChartPolyline(traces[i], runs, own, area), kCurves[i]);
        } else {
            const std::vector<ColumnRun>& runs = caches[i].Runs(traces[i], scales.time, area.left, area.width);
            DrawPolyline(image, ChartPolyline(traces[i], runs, own, area), kCurves[i]);
        }
    }
}

void PaintChartCursor(HDC dc, const PixelImage& image, const ChartLayout& layout, const ChartModel& chart,
                      const ChartScales& scales, const ChartFonts& fonts) {
    const auto reading = chart.ReadCursor();
    if (!layout.hasPlot || !reading) {
        return;
    }
    const RECT& plot = layout.plot;
    if (reading->time >= scales.time.low && reading->time <= scales.time.high) {  // a zoom may leave it out
        const std::int32_t x = TimeColumns(scales.time, plot.left, plot.right - plot.left).Of(reading->time);
        DrawPolyline(image, {{x, plot.top}, {x, plot.bottom}}, kCursor);
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"%.3f s", reading->time);
    std::wstring line = text;
    for (std::size_t curve = 0; curve < reading->values.size(); ++curve) {
        const float value = reading->values[curve];
        std::swprintf(text, 64, std::isfinite(value) ? L":  %.4f" : L":  -", value);
        line += text + WideFromAnsi(chart.UnitOf(curve));
    }
    HGDIOBJ oldFont = SelectObject(dc, fonts.labels);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kBackground);
    SetTextColor(dc, kText);
    DrawText(dc, line, {plot.left + 4, plot.top + 2, plot.right - 4, plot.bottom}, DT_LEFT | DT_TOP | DT_SINGLELINE);
    SelectObject(dc, oldFont);
}

std::optional<double> ChartTimeAt(POINT point, const ChartLayout& layout, const ChartScales& scales) {
    const RECT& plot = layout.plot;
    if (!layout.hasPlot || point.x < plot.left || point.x >= plot.right || point.y < plot.top ||
        point.y >= plot.bottom) {
        return std::nullopt;
    }
    const double share = static_cast<double>(point.x - plot.left) / std::max<LONG>(plot.right - plot.left - 1, 1);
    return scales.time.low + share * (scales.time.high - scales.time.low);
}

}  // namespace diag
