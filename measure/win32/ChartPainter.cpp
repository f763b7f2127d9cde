/*
 * Paints the chart in layers: PaintChartBackground draws texts, grid and frame through GDI,
 * PaintChartCurve writes curves and range marks into the image's pixels, and PaintChartCursor puts
 * the cursor line and its read-out over them. The background fills the whole bounds, so it has to
 * come first. The layers line up only when they get the same layout and scales. The text functions
 * give the labels and the read-out as strings, and ChartTimeAt turns a pixel back into a time.
 */
#include "measure/win32/ChartPainter.h"

#include "base/win32/AnsiText.h"
#include "base/win32/GdiObjects.h"
#include "measure/ChartAxes.h"
#include "measure/ChartPolyline.h"
#include "measure/ChartTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace diag {

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kGrid = RGB(215, 215, 215);
constexpr COLORREF kFrame = RGB(96, 96, 96);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kLegendBackground = RGB(242, 244, 248);
// The plotted channel's blue first, then colours that stay apart for the
// common kinds of colour blindness, each dark enough for white.
constexpr std::uint32_t kCurves[kMaxChartTraces] = {PixelOf(0, 70, 200),    PixelOf(213, 94, 0),  PixelOf(0, 158, 115),
                                                    PixelOf(204, 121, 167), PixelOf(230, 159, 0), PixelOf(86, 180, 233),
                                                    PixelOf(0, 0, 0),       PixelOf(140, 110, 0)};

// These two go straight into the image and so are pixels made by PixelOf; the COLORREF colours
// above go through GDI.
constexpr std::uint32_t kCursor = PixelOf(96, 96, 96);
constexpr std::uint32_t kRangeMark = PixelOf(220, 38, 38);

// DT_NOPREFIX keeps an ampersand in a caption or unit as it is; without it DrawTextW would drop it
// and underline the next character.
void DrawChartText(HDC dc, const std::wstring& text, RECT rect, UINT format) {
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

// A curve's colour for GDI, from the table that also colours its pixels, so that swatch, axis
// labels and curve match. A pixel has red in bits 16 to 23, a COLORREF in its lowest byte, hence
// the taking apart: passing the pixel on as it is would swap red and blue.
COLORREF CurveColour(std::size_t curve) {
    const std::uint32_t pixel = kCurves[curve % kMaxChartTraces];
    return RGB(pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff);
}

// The offset from AxisPixel counts upwards from the plot's last row, bottom - 1, as a RECT's
// bottom lies outside it. In a plot from 100 to 300 the length is 199: offset 0 gives y 299 and
// offset 199 gives y 100, both inside.
int ValueLabelY(const RECT& plot, const Axis& axis, double tick) {
    return plot.bottom - 1 - static_cast<int>(std::lround(AxisPixel(axis, tick, plot.bottom - plot.top - 1)));
}

// A label's line centred on y.
RECT LabelLine(const ChartLayout& layout, LONG left, LONG right, int y) {
    // The extra pixel makes up for the half lost in the division: a height of 13 gives 7, a line
    // of 14 pixels, where 6 would give 12 and cut the text.
    const int half = layout.labelHeight / 2 + 1;
    return {left, y - half, right, y + half};
}

// Goes through the same ticks and label texts as the drawing, so that the strings equal what the
// chart shows.
std::vector<std::wstring> AxisLabels(const Axis& axis) {
    std::vector<std::wstring> labels;
    for (const double tick : Ticks(axis)) {
        labels.push_back(TickLabelText(tick, axis.step));
    }
    return labels;
}

// The polyline drawn width times, each a pixel further along the other axis, so
// that it is as thick at any DPI.
void DrawThick(const PixelImage& image, std::vector<PixelPoint> points, std::uint32_t colour, int width,
               bool vertical) {
    // Shifts the function's own copy of the points, to the right for an upright line and downwards
    // for a curve: width 3 covers y, y + 1 and y + 2.
    for (int step = 0; step < width; ++step) {
        DrawPolyline(image, points, colour);
        for (PixelPoint& point : points) {
            ++(vertical ? point.x : point.y);
        }
    }
}

// The labels of the second unit's axis on, each in its column right of the plot,
// in the colour of its first curve and headed by its unit.
void DrawMoreValueAxes(HDC dc, const ChartLayout& layout, const ChartModel& chart, const ChartScales& scales) {
    const RECT& plot = layout.plot;
    if (!layout.valueLabels) {
        return;
    }
    // Axis 0 is the first unit's, left of the plot and drawn by DrawGridAndLabels; axis n from 1
    // on is moreValues[n - 1].
    for (std::size_t axis = 1; axis <= scales.moreValues.size(); ++axis) {
        // The first trace on this axis lends it colour and unit, so each further axis needs at
        // least one trace in axisOfTrace.
        const auto first = std::find(scales.axisOfTrace.begin(), scales.axisOfTrace.end(), axis);
        const auto curve = static_cast<std::size_t>(first - scales.axisOfTrace.begin());
        // With the plot's right at 500, a gap of 6 and columns of 60, axis 1 takes 506 to 560 and
        // axis 2 takes 566 to 620.
        const int left = plot.right + layout.labelGap + static_cast<int>(axis - 1) * layout.moreAxisWidth;
        const int right = left + layout.moreAxisWidth - layout.labelGap;
        SetTextColor(dc, CurveColour(curve));
        const Axis& values = scales.moreValues[axis - 1];
        for (const double tick : Ticks(values)) {
            DrawChartText(dc, TickLabelText(tick, values.step),
                          LabelLine(layout, left, right, ValueLabelY(plot, values, tick)),
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        // Leaves room for the upper half of a label at the plot's top edge: with a top of 100 and
        // a label height of 14 that label begins at 92, where the heading ends.
        const int headingBottom = plot.top - layout.labelHeight / 2 - 1;
        DrawChartText(dc, WideFromAnsi(chart.UnitOf(curve)),
                      {left, headingBottom - layout.labelHeight, right, headingBottom},
                      DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    // The dc keeps its text colour, and the time axis' title is drawn after this.
    SetTextColor(dc, kText);
}

// The legend's box, and in it each curve's colour beside its legend and unit.
void DrawLegend(HDC dc, const ChartLayout& layout, const ChartModel& chart) {
    if (layout.legendEntries.empty()) {
        return;
    }
    // The temporary brush lives until the end of the full expression, so it still exists while
    // FillRect uses it.
    FillRect(dc, &layout.legend, OwnedGdiObject(CreateSolidBrush(kLegendBackground)).Brush());
    FrameRect(dc, &layout.legend, OwnedGdiObject(CreateSolidBrush(kGrid)).Brush());
    const int lineHeight = layout.labelHeight;
    // Stops at the shorter of the two lists, so that a layout measured for another number of
    // curves reads past neither.
    for (std::size_t i = 0; i < layout.legendEntries.size() && i < chart.Curves().size(); ++i) {
        const RECT& entry = layout.legendEntries[i];
        const int middle = (entry.top + entry.bottom) / 2;
        {
            // Declared before its selection and so destroyed after it: a pen must not be deleted
            // while a dc has it selected.
            const OwnedGdiObject pen(CreatePen(PS_SOLID, std::max(2, lineHeight / 6), CurveColour(i)));
            const SelectedGdiObject selected(dc, pen.Get());
            MoveToEx(dc, entry.left, middle, nullptr);
            // An entry cut to a narrow box may be shorter than the swatch, so the line ends at the
            // entry's right at the latest.
            LineTo(dc, std::min<LONG>(entry.left + layout.legendSwatch, entry.right), middle);
        }
        DrawChartText(dc, LegendText(chart.Curves()[i]),
                      {entry.left + layout.legendTextOffset, entry.top, entry.right, entry.bottom},
                      DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void DrawGridAndLabels(HDC dc, const ChartLayout& layout, const ChartScales& scales) {
    const RECT& plot = layout.plot;
    const OwnedGdiObject grid(CreatePen(PS_SOLID, layout.lineWidth, kGrid));
    const SelectedGdiObject selected(dc, grid.Get());
    const int width = plot.right - plot.left;
    for (const double tick : Ticks(scales.time)) {
        // The length is width - 1, so that an offset of the full length falls on the plot's last
        // column and not on the frame.
        const int x = plot.left + static_cast<int>(std::lround(AxisPixel(scales.time, tick, width - 1)));
        MoveToEx(dc, x, plot.top, nullptr);
        // LineTo leaves out its end point, so a line one pixel wide ends on the last row inside
        // the plot.
        LineTo(dc, x, plot.bottom);
        if (layout.timeLabels) {
            // LayOutChart made pixelsPerTimeTick wider than the widest time label it measured, so
            // a box of that width centred on the tick does not cut the label.
            const int half = layout.pixelsPerTimeTick / 2;
            DrawChartText(dc, TickLabelText(tick, scales.time.step),
                          {x - half, layout.timeLabelTop, x + half, layout.timeLabelTop + layout.labelHeight},
                          DT_CENTER | DT_TOP | DT_SINGLELINE);
        }
    }
    for (const double tick : Ticks(scales.value)) {
        const int y = ValueLabelY(plot, scales.value, tick);
        MoveToEx(dc, plot.left, y, nullptr);
        LineTo(dc, plot.right, y);
        if (layout.valueLabels) {
            DrawChartText(dc, TickLabelText(tick, scales.value.step),
                          LabelLine(layout, layout.bounds.left, plot.left - layout.labelGap, y),
                          DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
}

void DrawFrame(HDC dc, const RECT& plot, int width) {
    const OwnedGdiObject pen(CreatePen(PS_SOLID, width, kFrame));
    const SelectedGdiObject selectedPen(dc, pen.Get());
    const SelectedGdiObject noFill(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edge, so with a pen of one pixel and a plot from
    // 50 to 450 the sides fall on 49 and 450, just outside the curves' area. The null brush keeps
    // the inside as drawn.
    Rectangle(dc, plot.left - 1, plot.top - 1, plot.right + 1, plot.bottom + 1);
}

// The hint (or why there are no points) in the middle of the plot, broken into lines
// where the plot is narrow.
void DrawHint(HDC dc, const RECT& plot, const ChartModel& chart) {
    const std::wstring hint = WideFromAnsi(chart.EmptyPlotText());
    RECT measured = plot;
    ::DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    // DT_VCENTER works for single lines only, so the wrapped text is measured first and centred by
    // hand: 40 pixels of text in a plot of 200 begin 80 below its top. A text taller than the plot
    // begins at the top and loses its end, not its beginning.
    const LONG height = measured.bottom - measured.top;
    const LONG top = std::max(plot.top, plot.top + (plot.bottom - plot.top - height) / 2);
    DrawChartText(dc, hint, {plot.left, top, plot.right, plot.bottom}, DT_CENTER | DT_WORDBREAK);
}

}  // namespace

void PaintChartBackground(HDC dc, const ChartLayout& layout, const ChartModel& chart, const ChartScales& scales,
                          const ChartFonts& fonts) {
    const RECT& bounds = layout.bounds;
    const RECT& plot = layout.plot;
    FillRect(dc, &bounds, OwnedGdiObject(CreateSolidBrush(kBackground)).Brush());
    // Lets the legend's tinted box show around the letters.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kText);

    {
        // In a block of its own, so that the caption's font has left the dc before the labels'
        // font is selected for the rest.
        const SelectedGdiObject captionFont(dc, fonts.caption);
        DrawChartText(dc, WideFromAnsi(chart.Caption()), layout.caption,
                      DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    const SelectedGdiObject labelFont(dc, fonts.labels);
    DrawChartText(dc, WideFromAnsi(chart.Unit()), layout.unit, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (chart.Paused()) {
        DrawChartText(dc, kPausedMark, layout.paused, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    DrawLegend(dc, layout, chart);
    if (layout.hasPlot) {
        // Without points there are no axes to draw, yet the frame and the time title still appear.
        if (chart.Shown().Empty()) {
            DrawHint(dc, plot, chart);
        } else {
            DrawGridAndLabels(dc, layout, scales);
            DrawMoreValueAxes(dc, layout, chart, scales);
        }
        DrawFrame(dc, plot, layout.lineWidth);
        if (layout.timeLabels) {
            DrawChartText(dc, L"Time (s)", layout.timeTitle, DT_CENTER | DT_TOP | DT_SINGLELINE);
        }
    }
}

// Fills the rows of a rectangle from top to bottom, every step-th (1: all), clipped to the image.
void FillRows(const PixelImage& image, RECT rect, int step, std::uint32_t colour) {
    // Right and bottom are exclusive, as in a RECT. The image's rows follow one another from the
    // top without padding, so a pixel lies at y * width + x. From top 100 with step 4, rows 100,
    // 104, 108 and so on are filled.
    rect.left = std::max<LONG>(rect.left, 0);
    rect.right = std::min<LONG>(rect.right, image.width);
    for (LONG y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, image.height); y += step) {
        std::fill(image.pixels + y * image.width + rect.left, image.pixels + y * image.width + rect.right, colour);
    }
}

// Values that carried the range mark, over their stretch of time: a band along the
// plot's top over the range, along its bottom under it, and hatching over the whole
// height where the sensor is broken, so that none passes for a reading at the end scale.
void DrawRangeMarks(const PixelImage& image, const ChartLayout& layout, const ChartModel& chart,
                    const ChartScales& scales) {
    const RECT& plot = layout.plot;
    const TimeColumns columns(scales.time, plot.left, plot.right - plot.left);
    const LONG band = 3 * layout.lineWidth;
    for (std::size_t curve = 0; curve < chart.Shown().TraceCount(); ++curve) {
        for (const RangeMarkSpan& span : chart.ShownRangeMarks().Of(curve)) {
            // A zoom can leave a span wholly outside the time axis; one that only reaches in is
            // kept and cut to the plot below.
            if (span.last < scales.time.low || span.first > scales.time.high) {
                continue;
            }
            // A span that starts and ends in column 120 still gets 120 to 121 at line width 1, so
            // that a single marked value can be seen. The inner max keeps the right edge from
            // falling left of the left one.
            const LONG left = std::max<LONG>(columns.Of(span.first), plot.left);
            const LONG right =
                std::min<LONG>(std::max<LONG>(columns.Of(span.last), left) + layout.lineWidth, plot.right);
            if (span.state == RangeState::OverRange) {
                FillRows(image, {left, plot.top, right, plot.top + band}, 1, kRangeMark);
            } else if (span.state == RangeState::UnderRange) {
                FillRows(image, {left, plot.bottom - band, right, plot.bottom}, 1, kRangeMark);
            } else {
                // Filled rows alternate with untouched ones, so the curve below stays partly
                // visible. Any state but the two above ends up here.
                FillRows(image, {left, plot.top, right, plot.bottom}, 2 * layout.lineWidth, kRangeMark);
            }
        }
    }
}

void PaintChartCurve(const PixelImage& image, const ChartLayout& layout, const ChartModel& chart,
                     const ChartScales& scales, ChartCurveCaches& caches) {
    if (!layout.hasPlot) {
        return;
    }
    // The curves stay inside the frame, so they go over the background in any order.
    const RECT& plot = layout.plot;
    // Takes the corner and then width and height, unlike a RECT with its four edges.
    const PlotArea area{plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top};
    const std::vector<ChartTrace>& traces = chart.Shown().Traces();
    for (std::size_t i = 0; i < traces.size(); ++i) {
        // Carries this trace's own value axis as the only one, so that curves of different units
        // each use their own scale over the shared time axis.
        const ChartScales own{scales.time, scales.ValueAxisOf(i), {}, {}};
        // A zoomed part of the picture is found anew; the live window moves on from the last repaint.
        const std::vector<ColumnRun> zoomed =
            chart.TimeView() ? ColumnRuns(traces[i], scales.time, area.left, area.width) : std::vector<ColumnRun>{};
        // A zoomed repaint leaves caches[i] alone, so it still holds the live window's runs when
        // the zoom ends. The caches go by trace index.
        const std::vector<ColumnRun>& runs =
            chart.TimeView() ? zoomed : caches[i].Runs(traces[i], scales.time, area.left, area.width);
        // Each piece is drawn by itself, so that no line bridges a break in the curve.
        for (const std::vector<PixelPoint>& piece : ChartPolyline(traces[i], runs, own, area)) {
            DrawThick(image, piece, kCurves[i], layout.lineWidth, false);
        }
    }
    // Comes after all curves, so that none of them covers a mark.
    DrawRangeMarks(image, layout, chart, scales);
}

// Writes the line into the image and the read-out through the dc, so both have to stand for the
// same bitmap. The read-out stays even when a zoom leaves the cursor's time outside the axis.
void PaintChartCursor(HDC dc, const PixelImage& image, const ChartLayout& layout, const ChartModel& chart,
                      const ChartScales& scales, const ChartFonts& fonts) {
    const auto reading = chart.ReadCursor();
    if (!layout.hasPlot || !reading) {
        return;
    }
    const RECT& plot = layout.plot;
    if (reading->time >= scales.time.low && reading->time <= scales.time.high) {  // a zoom may leave it out
        const std::int32_t x = TimeColumns(scales.time, plot.left, plot.right - plot.left).Of(reading->time);
        DrawThick(image, {{x, plot.top}, {x, plot.bottom}}, kCursor, layout.lineWidth, true);
    }
    const std::wstring line = ChartReadOutText(chart);
    const SelectedGdiObject labelFont(dc, fonts.labels);
    // The white ground behind the letters keeps the read-out legible over grid and curves.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kBackground);
    SetTextColor(dc, kText);
    const int gap = layout.labelGap;
    DrawChartText(dc, line, {plot.left + gap, plot.top + gap / 2, plot.right - gap, plot.bottom},
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
}

std::wstring ChartReadOutText(const ChartModel& chart) {
    const auto reading = chart.ReadCursor();
    if (!reading) {
        return {};
    }
    std::vector<std::string> units;
    // One unit for each value and in the same order, so that CursorReadOut can pair them by index.
    for (std::size_t curve = 0; curve < reading->values.size(); ++curve) {
        units.push_back(chart.UnitOf(curve));
    }
    return WideFromAnsi(CursorReadOut(*reading, units));
}

// Repeats the conditions under which PaintChartBackground draws these labels, and has to change
// with them; otherwise it would report labels that are not on the screen.
std::vector<std::wstring> ChartValueLabels(const ChartLayout& layout, const ChartModel& chart,
                                           const ChartScales& scales) {
    return layout.hasPlot && layout.valueLabels && !chart.Shown().Empty() ? AxisLabels(scales.value)
                                                                          : std::vector<std::wstring>{};
}

std::vector<std::wstring> ChartTimeLabels(const ChartLayout& layout, const ChartModel& chart,
                                          const ChartScales& scales) {
    return layout.hasPlot && layout.timeLabels && !chart.Shown().Empty() ? AxisLabels(scales.time)
                                                                         : std::vector<std::wstring>{};
}

void PaintFocusMark(HDC dc, const ChartLayout& layout) {
    // In the selection's colour and as thick as two lines: seen at any DPI.
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    RECT edge = layout.bounds;
    // FrameRect draws a border one pixel thick, so the thickness comes from nested rings: line
    // width 2 gives 4. The brush belongs to the system and is not deleted here.
    for (int ring = 0; ring < 2 * layout.lineWidth; ++ring) {
        FrameRect(dc, &edge, brush);
        InflateRect(&edge, -1, -1);
    }
}

// The time under a point given in the layout's pixels, or none outside the plot.
std::optional<double> ChartTimeAt(POINT point, const ChartLayout& layout, const ChartScales& scales) {
    const RECT& plot = layout.plot;
    if (!layout.hasPlot || point.x < plot.left || point.x >= plot.right || point.y < plot.top ||
        point.y >= plot.bottom) {
        return std::nullopt;
    }
    // Divides by width - 1, so that the last column gives exactly the axis' end: in a plot from 50
    // to 451, x 150 is a share of 0.25, which on an axis from 0 to 20 is 5 seconds. The lower
    // limit of 1 avoids a division by zero in a plot one pixel wide.
    const double share = static_cast<double>(point.x - plot.left) / std::max<LONG>(plot.right - plot.left - 1, 1);
    return scales.time.low + share * (scales.time.high - scales.time.low);
}

}  // namespace diag
