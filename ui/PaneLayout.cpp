/*
 * Computes the rectangles of the three panes from the free client area, the sizes the user wants
 * and the panes present. It is pure arithmetic in pixels: it moves no window and keeps no state.
 * LayOutPanes places the chart first, since its top edge sets how far down the other two reach.
 * Wanted sizes are kept apart from shown ones, so a pane squeezed by a small frame can regain its
 * size later.
 */
#include "ui/PaneLayout.h"

#include "base/DpiScale.h"

#include <algorithm>

namespace diag {

namespace {

// A size that leaves the minimum of the room to what lies beyond the splitter.
int Clamp(int value, int room, int minimum) { return std::max(minimum, std::min(value, room - minimum)); }

// Adding half the divisor rounds to the nearest pixel: 5 pixels from 96 to 120 DPI give (600 + 48)
// / 96 = 6. The product is taken in long long so that it cannot overflow int.
int Rescaled(int pixels, unsigned fromDpi, unsigned toDpi) {
    return static_cast<int>((static_cast<long long>(pixels) * toDpi + fromDpi / 2) / fromDpi);
}

}  // namespace

PaneMetrics PaneMetricsForDpi(unsigned dpi) {
    return {ScaledForDpi(kSplitterWidth, dpi), ScaledForDpi(kMinimumPaneSize, dpi)};
}

WantedPaneSizes PaneSizesAtCreation(unsigned dpi) {
    // Pane ids start at 1 and the table at 0, hence the - 1. The chart gets no height, so
    // ChartShareOfHeight decides it.
    return {ScaledForDpi(kDockPanes[DOCK_PANE_SYSTEM - 1].width, dpi), std::nullopt};
}

int ChartShareOfHeight(int freeHeight, unsigned dpi) {
    // At 96 DPI a free height of 400 gives min(230, 240) = 230, more than the half, 200; a height
    // of 600 gives the half, 300.
    const int readable = std::min(ScaledForDpi(kReadableChartHeight, dpi), freeHeight * 3 / 5);
    return std::max({ScaledForDpi(kDockPanes[DOCK_PANE_CHART - 1].height, dpi), freeHeight / 2, readable});
}

PanePlaces LayOutPanes(const Rect& free, const WantedPaneSizes& wanted, const PanesPresent& present,
                       const PaneMetrics& metrics, unsigned dpi) {
    const int width = free.right - free.left;
    const int height = free.bottom - free.top;
    PanePlaces places;
    int upperBottom = free.bottom;
    if (present.chart) {
        const int chartHeight = wanted.chartHeight.value_or(ChartShareOfHeight(height, dpi));
        // With a height of 600, a splitter of 5 and a minimum of 60, a wanted 580 becomes 535,
        // which leaves 60 above the splitter. Where both minimums do not fit, Clamp returns the
        // minimum.
        places.chartHeight = Clamp(chartHeight, height - metrics.splitter, metrics.minimum);
        places.chart = {free.left, free.bottom - places.chartHeight, free.right, free.bottom};
        upperBottom = places.chart.top - metrics.splitter;
    }
    // Keeps the upper panes from a negative height when the chart needs all the room.
    upperBottom = std::max(upperBottom, free.top);
    int left = free.left;
    if (present.system) {
        // Without the values pane the system pane takes the whole width.
        places.systemWidth =
            present.values ? Clamp(wanted.systemWidth, width - metrics.splitter, metrics.minimum) : width;
        places.system = {left, free.top, left + places.systemWidth, upperBottom};
        left += places.systemWidth + metrics.splitter;
    }
    if (present.values) {
        places.values = {left, free.top, std::max(left, free.right), upperBottom};
    }
    return places;
}

WantedPaneSizes RescaledPaneSizes(const WantedPaneSizes& wanted, unsigned fromDpi, unsigned toDpi) {
    // A chart height not yet given stays empty, so the chart goes on taking its share at the new
    // DPI.
    WantedPaneSizes rescaled{Rescaled(wanted.systemWidth, fromDpi, toDpi), std::nullopt};
    if (wanted.chartHeight) {
        rescaled.chartHeight = Rescaled(*wanted.chartHeight, fromDpi, toDpi);
    }
    return rescaled;
}

}  // namespace diag
