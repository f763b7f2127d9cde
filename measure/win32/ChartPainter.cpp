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

void DrawGridAndLabels(HDC dc, const RECT& plot, const ChartScales& scales, bool timeLabels) {
    HPEN grid = CreatePen(PS_SOLID, 1, kGrid);
    HGDIOBJ old = SelectObject(dc, grid);
    const int width = plot.right - plot.left;
    const int height = plot.bottom - plot.top;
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
        const int y = plot.bottom - 1 - static_cast<int>(std::lround(AxisPixel(scales.value, tick, height - 1)));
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

ChartLayout LayOutChart(const RECT& bounds) {
    const Margins& margins = bounds.bottom - bounds.top < kLowChartHeight ? kLowMargins : kMargins;
    ChartLayout layout;
    layout.bounds = bounds;
    layout.plot = {bounds.left + margins.left, bounds.top + margins.top, bounds.right - margins.right,
                   bounds.bottom - margins.bottom};
    layout.timeLabels = margins.timeLabels;
    layout.hasPlot = layout.plot.right - layout.plot.left >= 8 && layout.plot.bottom - layout.plot.top >= 4;
    return layout;
}

ChartScales ChartScalesOf(const ChartModel& chart, const ChartLayout& layout) {
    const RECT& plot = layout.plot;
    return ScalesOf(chart.Shown().Traces(), std::max<int>((plot.right - plot.left) / kPixelsPerTimeTick, 2),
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
        const std::vector<ColumnRun>& runs = caches[i].Runs(traces[i], scales.time, area.left, area.width);
        DrawPolyline(image, ChartPolyline(traces[i], runs, scales, area), kCurves[i]);
    }
}

void PaintChartCursor(HDC dc, const PixelImage& image, const ChartLayout& layout, const ChartModel& chart,
                      const ChartScales& scales, const ChartFonts& fonts) {
    const auto reading = chart.ReadCursor();
    if (!layout.hasPlot || !reading) {
        return;
    }
    const RECT& plot = layout.plot;
    const std::int32_t x = TimeColumns(scales.time, plot.left, plot.right - plot.left).Of(reading->time);
    DrawPolyline(image, {{x, plot.top}, {x, plot.bottom}}, kCursor);
    wchar_t text[64];
    std::swprintf(text, 64, L"%.3f s", reading->time);
    std::wstring line = text;
    const std::wstring unit = WideFromAnsi(chart.Unit());
    for (const float value : reading->values) {
        std::swprintf(text, 64, std::isfinite(value) ? L":  %.4f" : L":  -", value);
        line += text + unit;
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
