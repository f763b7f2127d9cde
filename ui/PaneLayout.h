// Where the three panes go in the free client rectangle: System at the left edge,
// Measurement values right of it up to the right edge, Chart along the bottom, a
// splitter between neighbours; no part of the rectangle is left empty.
#pragma once

#include "ui/MainWindowLayout.h"

#include <optional>

namespace diag {

// The design's sizes (at 96 DPI) of the layout's gaps and limits.
inline constexpr int kSplitterWidth = 5;
inline constexpr int kMinimumPaneSize = 60;
inline constexpr int kPaneCaptionHeight = 22;

struct PaneMetrics {
    int splitter = kSplitterWidth;
    int minimum = kMinimumPaneSize;
};
PaneMetrics PaneMetricsForDpi(unsigned dpi);

// The sizes the user wants, in pixels: the system pane's width, and the chart's height
// once the user gave it one (until then the chart takes its share of the height).
struct WantedPaneSizes {
    int systemWidth = 0;
    std::optional<int> chartHeight;
};

// The sizes of the pane table at creation, for the DPI.
WantedPaneSizes PaneSizesAtCreation(unsigned dpi);

// The chart pane's height (at 96 DPI) that holds its caption, a plot with all its axis
// labels and the time-window box.
inline constexpr int kReadableChartHeight = 230;

// The chart's height while the user has not given it one: half the free height, or
// more where half would not hold a readable chart (a frame that is small for the DPI's
// texts), up to three fifths of it; never less than the table's height for the DPI.
int ChartShareOfHeight(int freeHeight, unsigned dpi);

struct PanesPresent {
    bool system = true;
    bool values = true;
    bool chart = true;
};

struct PanePlaces {
    Rect system;
    Rect values;
    Rect chart;
    int systemWidth = 0;  // as shown: what a drag starts from
    int chartHeight = 0;
};

// Wanted sizes squeeze to what the rectangle allows, keeping every pane's minimum;
// a missing pane leaves its room to the others.
PanePlaces LayOutPanes(const Rect& free, const WantedPaneSizes& wanted, const PanesPresent& present,
                       const PaneMetrics& metrics, unsigned dpi);

// A wanted size taken from one DPI to another.
WantedPaneSizes RescaledPaneSizes(const WantedPaneSizes& wanted, unsigned fromDpi, unsigned toDpi);

}  // namespace diag
