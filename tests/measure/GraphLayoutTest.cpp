// The layout of frmGraph in twips: chart above, group box below it.
#include "measure/GraphLayout.h"

#include <gtest/gtest.h>

namespace {

using diag::LayOutGraph;
using diag::TwipsRect;

// The group box starts at 4000 - 735 = 3265 and the chart ends 50 above it, at 3215.
TEST(GraphLayout, ChartFillsAllButTheGroupBoxAndTheMargins) {
    const diag::GraphLayout layout = LayOutGraph(6000, 4000, 735, 0);
    EXPECT_EQ(layout.chart, (TwipsRect{0, 0, 5900, 3215}));
    EXPECT_EQ(layout.groupBox, (TwipsRect{0, 3265, 5900, 735}));
}

// 500 is less than the group's 735, so the group goes 50 below the 1200 passed in.
TEST(GraphLayout, WindowTooLowKeepsTheChartAndPutsTheGroupBelowIt) {
    const diag::GraphLayout layout = LayOutGraph(6000, 500, 735, 1200);
    EXPECT_FALSE(layout.chart);
    EXPECT_EQ(layout.groupBox, (TwipsRect{0, 1250, 5900, 735}));
}

// A width of 50 leaves nothing after the 100 kept free.
TEST(GraphLayout, WindowTooNarrowMovesNothing) {
    const diag::GraphLayout layout = LayOutGraph(50, 4000, 735, 1200);
    EXPECT_FALSE(layout.chart);
    EXPECT_FALSE(layout.groupBox);
}

}  // namespace
