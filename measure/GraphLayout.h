// Where the chart and the time-window group go in frmGraph, in twips.
#pragma once

#include <optional>

namespace diag {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

struct GraphLayout {
    std::optional<TwipsRect> chart;     // none: the chart stays where it is
    std::optional<TwipsRect> groupBox;  // none: the group box stays where it is
};

// W, H: the window's size; groupHeight: GroupBox1's height, which stays;
// chartHeight: the chart's present height, for when it cannot move.
// A step that would give a negative size is left out.
GraphLayout LayOutGraph(int width, int height, int groupHeight, int chartHeight);

}  // namespace diag
