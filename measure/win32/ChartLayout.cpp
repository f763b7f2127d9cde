#include "measure/win32/ChartLayout.h"

#include "base/DpiScale.h"
#include "base/win32/AnsiText.h"
#include "measure/ChartTexts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace diag {

namespace {

constexpr double kCaptionPoints = 10;
constexpr double kLabelPoints = 8;

// A negative height asks for the height of the characters without the internal leading, as point
// sizes are meant. A point is 1/72 inch: 10 points at 96 DPI give -13.
HFONT FontOf(double points, unsigned dpi, int weight, const wchar_t* face) {
    const int height = -static_cast<int>(std::lround(points * dpi / 72.0));
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

// Measures texts in one font of the dc, and gives the dc its font back.
class TextMeasure {
public:
    TextMeasure(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, font)) {}
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    ~TextMeasure() { SelectObject(dc_, old_); }

    int Width(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    int Height() const {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        return metrics.tmHeight;
    }
    int WidestLabel(const Axis& axis) const {
        int widest = 0;
        for (const double tick : Ticks(axis)) {
            widest = std::max(widest, Width(TickLabelText(tick, axis.step)));
        }
        return widest;
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// What the labels of the axes need, in pixels.
struct LabelRoom {
    int valueLabels = 0;  // the widest of the first unit's
    int timeLabels = 0;   // the widest
    int moreAxis = 0;     // the widest label or unit of a further unit's axis
    // Takes the larger of each field, so room once found necessary is not given up by a later
    // pass.
    LabelRoom Widest(const LabelRoom& other) const {
        return {std::max(valueLabels, other.valueLabels), std::max(timeLabels, other.timeLabels),
                std::max(moreAxis, other.moreAxis)};
    }
};

// Axis numbers start at 0 for the first unit, so the highest number is also the count of further
// axes; a chart without curves has none.
int MoreAxes(const ChartModel& chart) {
    std::vector<std::string> units;
    for (const ChartCurve& curve : chart.Curves()) {
        units.push_back(curve.unit);
    }
    const std::vector<std::size_t> axes = AxisOfEachUnit(units);
    return axes.empty() ? 0 : static_cast<int>(*std::max_element(axes.begin(), axes.end()));
}

LabelRoom RoomFor(HDC dc, const ChartModel& chart, const ChartLayout& layout, const ChartFonts& fonts) {
    const ChartScales scales = ChartScalesOf(chart, layout);
    const TextMeasure labels(dc, fonts.labels);
    LabelRoom room{labels.WidestLabel(scales.value), labels.WidestLabel(scales.time), 0};
    for (const Axis& axis : scales.moreValues) {
        room.moreAxis = std::max(room.moreAxis, labels.WidestLabel(axis));
    }
    for (std::size_t curve = 1; curve < chart.Curves().size(); ++curve) {
        room.moreAxis = std::max(room.moreAxis, labels.Width(WideFromAnsi(chart.UnitOf(curve))));
    }
    return room;
}

// The legend's entries flowed into rows from the box's top left, a new row where the
// next would not fit; an entry wider than the box is cut to it (its text with an ellipsis).
// Gives the box's height.
int FlowLegend(const TextMeasure& labels, const ChartModel& chart, const RECT& box, int gap, int textOffset,
               std::vector<RECT>& entries) {
    const int lineHeight = labels.Height();
    const int left = box.left + gap;
    const int right = box.right - gap;
    int x = left;
    int top = box.top + gap / 2;
    for (const ChartCurve& curve : chart.Curves()) {
        const int width = textOffset + labels.Width(LegendText(curve));
        if (x > left && x + width > right) {
            x = left;
            top += lineHeight;
        }
        entries.push_back({x, top, std::min(x + width, right), top + lineHeight});
        x += width + 3 * gap;
    }
    return top + lineHeight + gap / 2 - box.top;
}

// The chart's sizes at 96 DPI, scaled to the window's.
constexpr int kGap = 4;                   // between the chart's parts and from its edges
constexpr int kLabelGap = 6;              // between a label and its axis
constexpr int kLineGap = 2;               // between two lines of text
constexpr int kPlotLeastLeft = 40;        // room left of the plot, however narrow its labels
constexpr int kPlotLeastRight = 20;       // room right of it, for the last time label's right half
constexpr int kPlotLeastWidth = 40;       // narrower, and the value labels give way
constexpr int kTimeLabelsLeastPlot = 60;  // lower, and the time labels give way
constexpr int kMoreAxisLeastWidth = 60;   // a further unit's axis with its labels
constexpr int kMoreAxisBare = 4;          // a further unit's axis without them
constexpr int kTimeTickLeast = 90;        // pixels between two time ticks at the least
constexpr int kValueTickLeast = 36;       // and between two value ticks
constexpr int kDrawableWidth = 8;         // a plot smaller than this draws no curve
constexpr int kDrawableHeight = 4;

// The caption line, with the unit and the pause mark beside it while they fit, else on
// lines of their own; narrower than a text, the chart cuts it short with an ellipsis.
// Gives the height of the band they take.
int PlaceHeading(HDC dc, const ChartModel& chart, const ChartFonts& fonts, ChartLayout& layout) {
    const auto scaled = [&](int pixels) { return ScaledForDpi(pixels, fonts.dpi); };
    const RECT& bounds = layout.bounds;
    const int gap = scaled(kGap);
    // Each measure selects its font into the dc: the caption's is done with before the labels'.
    int captionHeight = 0;
    int captionWidth = 0;
    {
        const TextMeasure caption(dc, fonts.caption);
        captionHeight = caption.Height();
        captionWidth = caption.Width(WideFromAnsi(chart.Caption()));
    }
    const TextMeasure labels(dc, fonts.labels);
    const int labelHeight = layout.labelHeight;
    const int unitWidth = labels.Width(WideFromAnsi(chart.Unit()));
    const int pausedWidth = labels.Width(kPausedMark);
    layout.caption = {bounds.left, bounds.top + gap, bounds.right, bounds.top + gap + captionHeight};
    const int width = bounds.right - bounds.left;
    const bool beside = std::max(unitWidth, pausedWidth) + 2 * gap <= (width - captionWidth) / 2;
    const int unitTop = beside ? layout.caption.bottom - labelHeight : layout.caption.bottom + scaled(kLineGap);
    const bool apart = unitWidth + pausedWidth + 3 * gap <= width;
    const int pausedTop = beside || apart ? unitTop : unitTop + labelHeight;
    layout.unit = {bounds.left + gap, unitTop, std::min<LONG>(bounds.left + gap + unitWidth, bounds.right - gap),
                   unitTop + labelHeight};
    layout.paused = {std::max<LONG>(bounds.right - gap - pausedWidth, bounds.left + gap), pausedTop, bounds.right - gap,
                     pausedTop + labelHeight};
    return std::max({layout.caption.bottom, layout.unit.bottom, layout.paused.bottom}) - bounds.top;
}

// The legend's box below the band, as wide as its entries; gives the band with it.
int PlaceLegend(HDC dc, const ChartModel& chart, const ChartFonts& fonts, int band, ChartLayout& layout) {
    const int gap = ScaledForDpi(kGap, fonts.dpi);
    const TextMeasure labels(dc, fonts.labels);
    const RECT& bounds = layout.bounds;
    layout.legend = {bounds.left + gap, bounds.top + band + gap, bounds.right - gap, 0};
    layout.legendSwatch = layout.labelHeight + gap;
    layout.legendTextOffset = layout.legendSwatch + gap;
    layout.legend.bottom = layout.legend.top +
                           FlowLegend(labels, chart, layout.legend, gap, layout.legendTextOffset, layout.legendEntries);
    LONG widest = layout.legend.left;
    for (const RECT& entry : layout.legendEntries) {
        widest = std::max(widest, entry.right);
    }
    layout.legend.right = std::min<LONG>(widest + gap, layout.legend.right);
    return layout.legend.bottom - bounds.top;
}

// The plot below the band, with room for the labels its size allows: a low chart drops
// its time labels, then its value labels; a narrow one lets the plot take the width.
void PlacePlot(const ChartModel& chart, const ChartFonts& fonts, const LabelRoom& room, int band, ChartLayout& layout) {
    const auto scaled = [&](int pixels) { return ScaledForDpi(pixels, fonts.dpi); };
    const RECT& bounds = layout.bounds;
    const int gap = scaled(kGap);
    const int labelHeight = layout.labelHeight;
    const int moreAxes = MoreAxes(chart);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const int headings = moreAxes > 0 ? labelHeight + scaled(kLineGap) : 0;  // the further units above their columns
    int top = band + gap + headings + labelHeight / 2;                       // the top label stands half above the plot
    const int timeLabelGap = std::max(scaled(kLineGap), labelHeight / 2 + 1);  // below the lowest value label
    const int withTimeLabels = timeLabelGap + labelHeight + scaled(kLineGap) + labelHeight + gap;
    layout.timeLabels = height - top - withTimeLabels >= std::max(scaled(kTimeLabelsLeastPlot), 4 * labelHeight);
    int bottom = layout.timeLabels ? withTimeLabels : labelHeight / 2 + scaled(kLineGap);
    layout.valueLabels = height - top - bottom >= 2 * labelHeight;
    if (!layout.valueLabels) {  // too low for two labels: the plot takes what the caption leaves
        top = band + scaled(kLineGap);
        bottom = scaled(kLineGap);
    }
    layout.moreAxisWidth = layout.valueLabels
                               ? std::max(scaled(kMoreAxisLeastWidth), room.moreAxis + layout.labelGap + gap)
                               : scaled(kMoreAxisBare);
    int left = std::max(scaled(kPlotLeastLeft), room.valueLabels + layout.labelGap + gap);
    int right = std::max(scaled(kPlotLeastRight), room.timeLabels / 2 + gap) + moreAxes * layout.moreAxisWidth;
    if (width - left - right < scaled(kPlotLeastWidth)) {
        layout.valueLabels = false;
        left = right = layout.timeLabels ? room.timeLabels / 2 + gap : gap;  // the time axis' end labels
    }
    layout.plot = {bounds.left + left, bounds.top + top, bounds.right - right, bounds.bottom - bottom};
    layout.timeLabelTop = layout.plot.bottom + timeLabelGap;
    const int titleTop = layout.timeLabelTop + labelHeight + scaled(kLineGap);
    layout.timeTitle = {layout.plot.left, titleTop, layout.plot.right, titleTop + labelHeight};
    layout.pixelsPerTimeTick = std::max(scaled(kTimeTickLeast), room.timeLabels + 4 * gap);
    layout.pixelsPerValueTick = std::max(scaled(kValueTickLeast), 2 * labelHeight);
    layout.hasPlot = layout.plot.right - layout.plot.left >= scaled(kDrawableWidth) &&
                     layout.plot.bottom - layout.plot.top >= scaled(kDrawableHeight);
}

ChartLayout Place(HDC dc, const RECT& bounds, const ChartModel& chart, const ChartFonts& fonts, const LabelRoom& room,
                  bool withLegend) {
    ChartLayout layout;
    layout.bounds = bounds;
    layout.labelHeight = TextMeasure(dc, fonts.labels).Height();
    layout.labelGap = ScaledForDpi(kLabelGap, fonts.dpi);
    layout.lineWidth = std::max(1, ScaledForDpi(1, fonts.dpi));
    int band = PlaceHeading(dc, chart, fonts, layout);
    if (withLegend && chart.Curves().size() > 1) {
        band = PlaceLegend(dc, chart, fonts, band, layout);
    }
    PlacePlot(chart, fonts, room, band, layout);
    return layout;
}

}  // namespace

ChartFonts CreateChartFonts(const wchar_t* face, unsigned dpi) {
    return {FontOf(kCaptionPoints, dpi, FW_BOLD, face), FontOf(kLabelPoints, dpi, FW_NORMAL, face), dpi};
}

void DeleteChartFonts(ChartFonts& fonts) {
    for (HFONT* font : {&fonts.caption, &fonts.labels}) {
        if (*font != nullptr) {
            DeleteObject(*font);
            *font = nullptr;
        }
    }
}

ChartLayout LayOutChart(HDC dc, const RECT& bounds, const ChartModel& chart, const ChartFonts& fonts) {
    // The labels depend on the axes, which depend on the plot's size: measured until they fit.
    LabelRoom room;
    bool withLegend = true;
    ChartLayout layout = Place(dc, bounds, chart, fonts, room, withLegend);
    for (int pass = 0; pass < 2; ++pass) {
        room = room.Widest(RoomFor(dc, chart, layout, fonts));
        layout = Place(dc, bounds, chart, fonts, room, withLegend);
        if (withLegend && layout.plot.bottom - layout.plot.top < 2 * layout.labelHeight) {  // too low for both
            withLegend = false;
            layout = Place(dc, bounds, chart, fonts, room, withLegend);
        }
    }
    return layout;
}

ChartScales ChartScalesOf(const ChartModel& chart, const ChartLayout& layout) {
    const RECT& plot = layout.plot;
    std::vector<std::string> units;
    for (std::size_t curve = 0; curve < chart.Shown().TraceCount(); ++curve) {
        units.push_back(chart.UnitOf(curve));
    }
    return ScalesOf(chart.Shown().Traces(), units, chart.TimeAxisSpan(),
                    std::max<int>((plot.right - plot.left) / std::max(layout.pixelsPerTimeTick, 1), 2),
                    std::max<int>((plot.bottom - plot.top) / std::max(layout.pixelsPerValueTick, 1), 2));
}

std::wstring LegendText(const ChartCurve& curve) { return WideFromAnsi(curve.legend + "  " + curve.unit); }

std::wstring TickLabelText(double value, double step) { return WideFromAnsi(TickLabel(value, step)); }

}  // namespace diag
