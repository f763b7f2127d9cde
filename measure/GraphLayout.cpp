/*
 * Stacks the chart above the group box, both as wide as the window less the right margin.
 */
#include "measure/GraphLayout.h"

namespace diag {

namespace {
constexpr int kRightMargin = 100;
constexpr int kGap = 50;
}  // namespace

GraphLayout LayOutGraph(int width, int height, int groupHeight, int chartHeight) {
    GraphLayout layout;
    const int chartWidth = width - kRightMargin;
    const int newChartHeight = height - groupHeight - kGap;
    if (chartWidth >= 0 && newChartHeight >= 0) {
        layout.chart = TwipsRect{0, 0, chartWidth, newChartHeight};
        // The group box goes below this height; when the chart stays, the caller's present height
        // places it.
        chartHeight = newChartHeight;
    }
    if (chartWidth >= 0) {
        layout.groupBox = TwipsRect{0, chartHeight + kGap, chartWidth, groupHeight};
    }
    return layout;
}

}  // namespace diag
