// The chart's layout under Wine, measured in the fonts of each DPI: at any size the
// caption, unit and pause mark stay inside the chart and apart, the axis labels
// beside the plot and inside the chart, and the fonts and lines grow with the DPI.
#include "measure/ChartModel.h"
#include "measure/win32/ChartLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One chart size in pixels with the DPI its fonts are made for. The size isn't scaled by the DPI,
// so raising the DPI at the same size gives the texts a larger share of the chart and tightens the
// layout.
struct LayoutCase {
    SIZE size;
    unsigned dpi;
};

// Shared edges count as inside, so a rectangle that fills the outer one exactly passes.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// IntersectRect returns zero when the two share no pixel. The right and bottom edges are
// exclusive, so a box ending at x = 10 is apart from one starting at 10. An empty rectangle meets
// nothing and passes too.
bool Apart(const RECT& a, const RECT& b) {
    RECT both{};
    return !IntersectRect(&both, &a, &b);
}

// Measures in pixels with the given font, then puts the old one back: a font must not be still
// selected in a DC when it is deleted.
int TextWidth(HDC dc, HFONT font, const std::wstring& text) {
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

// The charts a user meets: empty with its hint; one channel measuring; three of two units, paused.
std::vector<diag::ChartModel> Charts() {
    std::vector<diag::ChartModel> charts(3);
    for (diag::ChartModel& chart : charts) {
        chart.SetCaption("Channel: 2");
        chart.SetUnit(" mV/V");
        chart.SetMaxPoints(3000);
        chart.KeepOnlyFirstCurve({"Module: 0  Channel: 2", " mV/V"});
    }
    // Starts at 1, so the first chart keeps no points.
    for (std::size_t i = 1; i < charts.size(); ++i) {
        for (int n = 0; n < 3000; ++n) {
            const float time = static_cast<float>(n) / 300;
            // A saw tooth from -1234.5 to -1138.5, as n % 97 runs from 0 to 96; the sign and four
            // digits make the value labels wide.
            const float value = -1234.5f + static_cast<float>(n % 97);
            charts[i].Append(&time, &value, 1);
        }
    }
    charts[2].AddCurve({"Module: 1  Channel: 0", " V"});
    charts[2].AddCurve({"Module: 1  Channel: 1", " mV/V"});
    const float time = 9.9f;
    // Far larger than the first curve's values, so the axis of the second unit needs wide labels
    // of its own.
    const float value = 250000.0f;
    charts[2].Append(1, &time, &value, 1);
    charts[2].Pause();
    return charts;
}

// With several curves, the legend's box holds an entry per curve, whole where the width
// allows, and shares no pixel with the plot or the texts above it.
void ExpectTheLegendApart(HDC dc, const diag::ChartFonts& fonts, const diag::ChartModel& chart,
                          const diag::ChartLayout& layout) {
    if (chart.Curves().size() < 2) {
        EXPECT_TRUE(layout.legendEntries.empty());
        return;
    }
    if (layout.legendEntries.empty()) {  // only a low chart, where a plot would not fit beside it
        EXPECT_LT(layout.bounds.bottom - layout.bounds.top, 8 * layout.labelHeight);
        return;
    }
    const RECT& legend = layout.legend;
    EXPECT_TRUE(Inside(legend, layout.bounds));
    for (const RECT* other : {&layout.plot, &layout.caption, &layout.unit, &layout.paused}) {
        EXPECT_TRUE(Apart(legend, *other));
    }
    // Half a label height stays free above the plot for the upper half of a value label at its top
    // edge. With labels 15 high and the plot at 60, the legend must end by 53.
    EXPECT_LE(legend.bottom, layout.plot.top - (layout.valueLabels ? layout.labelHeight / 2 : 0));
    // The loop indexes the curves by entry, so the counts must match first. A failure here leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(layout.legendEntries.size(), chart.Curves().size());
    for (std::size_t i = 0; i < layout.legendEntries.size(); ++i) {
        const RECT& entry = layout.legendEntries[i];
        EXPECT_TRUE(Inside(entry, legend)) << i;
        const int wanted = layout.legendTextOffset + TextWidth(dc, fonts.labels, diag::LegendText(chart.Curves()[i]));
        // Only a text that fits must have its full width. In a legend 300 wide with a gap of 4,
        // that means texts under 292; longer ones need only stay inside.
        if (wanted < legend.right - legend.left - 2 * layout.labelGap) {
            EXPECT_EQ(entry.right - entry.left, wanted) << i;
        }
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_TRUE(Apart(entry, layout.legendEntries[j])) << i << " and " << j;
        }
    }
}

class ChartLayoutAt : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChartLayoutAt, KeepsTextsInsideApartAndBesideThePlot) {
    const LayoutCase& c = GetParam();
    HDC dc = CreateCompatibleDC(nullptr);
    diag::ChartFonts fonts = diag::CreateChartFonts(L"Verdana", c.dpi);
    const RECT bounds{0, 0, c.size.cx, c.size.cy};
    int index = 0;
    for (const diag::ChartModel& chart : Charts()) {
        SCOPED_TRACE("chart " + std::to_string(index++));
        const diag::ChartLayout layout = diag::LayOutChart(dc, bounds, chart, fonts);
        // The same text as Charts() sets for the caption; change both together.
        const int captionWidth = TextWidth(dc, fonts.caption, L"Channel: 2");
        if (captionWidth <= c.size.cx) {
            // Rebuilds the box of the text itself, centred in the chart, rather than taking the
            // left and right of the layout's caption. A text 70 wide in a chart 300 wide spans 115
            // to 185.
            const RECT caption{(c.size.cx - captionWidth) / 2, layout.caption.top, (c.size.cx + captionWidth) / 2,
                               layout.caption.bottom};
            EXPECT_TRUE(Inside(caption, bounds));
            EXPECT_TRUE(Apart(caption, layout.unit));
            EXPECT_TRUE(Apart(caption, layout.paused));
        }
        EXPECT_TRUE(Inside(layout.unit, bounds));
        EXPECT_TRUE(Inside(layout.paused, bounds));
        EXPECT_TRUE(Apart(layout.unit, layout.paused));
        // A plot is required once three label heights remain below the caption; in lower charts
        // the layout may leave it out, and the checks that need one are skipped.
        if (c.size.cy >= 3 * layout.labelHeight + layout.caption.bottom) {
            EXPECT_TRUE(layout.hasPlot);
        }
        if (!layout.hasPlot) {
            continue;
        }
        const RECT& plot = layout.plot;
        EXPECT_TRUE(Inside(plot, bounds));
        ExpectTheLegendApart(dc, fonts, chart, layout);
        for (const RECT* text : {&layout.caption, &layout.unit, &layout.paused}) {
            EXPECT_LE(text->bottom, plot.top - (layout.valueLabels ? layout.labelHeight / 2 : 0));
        }
        // The scales depend on the layout as well as the chart, so the ticks checked below are
        // those of this size.
        const diag::ChartScales scales = diag::ChartScalesOf(chart, layout);
        if (layout.valueLabels) {
            for (const double tick : diag::Ticks(scales.value)) {
                // The labels have the space from the chart's left edge to one gap before the plot:
                // with the plot at 60 and a gap of 4, 56 pixels.
                EXPECT_LE(TextWidth(dc, fonts.labels, diag::TickLabelText(tick, scales.value.step)),
                          plot.left - layout.labelGap - bounds.left)
                    << tick;
            }
            // Axes of further units each have a column of moreAxisWidth, which must hold the
            // widest label and the gap.
            for (const diag::Axis& axis : scales.moreValues) {
                for (const double tick : diag::Ticks(axis)) {
                    EXPECT_LE(TextWidth(dc, fonts.labels, diag::TickLabelText(tick, axis.step)),
                              layout.moreAxisWidth - layout.labelGap)
                        << tick;
                }
            }
        }
        if (layout.timeLabels) {
            // Leaves room for the lower half of a value label at the plot's bottom edge.
            EXPECT_GE(layout.timeLabelTop, plot.bottom + layout.labelHeight / 2);
            EXPECT_LE(layout.timeTitle.bottom, bounds.bottom);
            EXPECT_GE(layout.timeTitle.top, layout.timeLabelTop + layout.labelHeight);
            const double last = diag::Ticks(scales.time).back();
            // A label centred on a tick at the plot's right edge reaches half its width beyond it,
            // and must still end inside the chart.
            EXPECT_LE(TextWidth(dc, fonts.labels, diag::TickLabelText(last, scales.time.step)) / 2,
                      bounds.right - plot.right);
            EXPECT_GE(layout.pixelsPerTimeTick,
                      TextWidth(dc, fonts.labels, diag::TickLabelText(last, scales.time.step)));  // labels apart
        }
    }
    // The checks in this body are EXPECTs, so a failed one still reaches this cleanup.
    diag::DeleteChartFonts(fonts);
    DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(SizesAndDpis, ChartLayoutAt,
                         ::testing::Values(LayoutCase{{1080, 240}, 96}, LayoutCase{{1080, 240}, 120},
                                           LayoutCase{{1080, 240}, 144}, LayoutCase{{1080, 240}, 192},
                                           LayoutCase{{300, 120}, 96}, LayoutCase{{300, 120}, 144},
                                           LayoutCase{{300, 120}, 192}, LayoutCase{{1080, 42}, 96},
                                           LayoutCase{{1080, 42}, 144}, LayoutCase{{160, 300}, 96},
                                           LayoutCase{{160, 300}, 192}, LayoutCase{{600, 400}, 120},
                                           LayoutCase{{90, 50}, 96}, LayoutCase{{2000, 900}, 192}));

// Fonts, gaps and lines take the DPI: twice the DPI, about twice the sizes.
TEST(ChartLayout, GrowsWithTheDpi) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Must be a copy: the vector Charts() returns is gone after this statement, and a reference
    // into it would dangle.
    const diag::ChartModel chart = Charts()[1];
    std::vector<diag::ChartLayout> layouts;
    for (const unsigned dpi : {96u, 192u}) {
        diag::ChartFonts fonts = diag::CreateChartFonts(L"Verdana", dpi);
        layouts.push_back(diag::LayOutChart(dc, {0, 0, 2000, 1000}, chart, fonts));
        diag::DeleteChartFonts(fonts);
    }
    // Font heights are whole pixels and needn't double exactly: from 15, anything from 28 to 32
    // passes. The line width and gap below must double exactly.
    EXPECT_NEAR(layouts[1].labelHeight, 2 * layouts[0].labelHeight, 2);
    EXPECT_EQ(layouts[1].lineWidth, 2 * layouts[0].lineWidth);
    EXPECT_EQ(layouts[1].labelGap, 2 * layouts[0].labelGap);
    // The margins hold texts, whose fonts grow about as much as the DPI.
    EXPECT_NEAR(layouts[1].plot.top, 2 * layouts[0].plot.top, 8);
    // The bottom margin, counted up from the chart's height of 1000: 40 pixels at 96 DPI allow 72
    // to 88 at 192.
    EXPECT_NEAR(1000 - layouts[1].plot.bottom, 2 * (1000 - layouts[0].plot.bottom), 8);
    DeleteDC(dc);
}

}  // namespace
