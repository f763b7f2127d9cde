// The chart without its curve, kept in a bitmap of a layout whose bounds begin
// at 0,0: drawn again only when the size, the texts, the fonts, the axes or
// the pause change, not on every repaint.
#pragma once

#include "measure/win32/ChartPainter.h"
#include "measure/win32/PixelBitmap.h"

#include <windows.h>

#include <string>
#include <vector>

namespace diag {

class ChartBackground {
public:
    // The background for these; null when it cannot be made.
    const PixelBitmap* Keep(HDC screen, const ChartLayout& layout, const ChartModel& chart, const ChartScales& scales,
                            const ChartFonts& fonts);
    // The next Keep draws anew (the fonts were made anew).
    void Forget() { drawn_ = false; }
    // Frees the bitmap (the window goes).
    void Release();

private:
    // What the bitmap shows.
    struct Shown {
        SIZE size{};
        std::string caption;
        std::string unit;
        std::vector<ChartCurve> curves;
        bool empty = true;
        std::string emptyText;
        bool paused = false;
        ChartScales scales;
        bool operator==(const Shown& other) const;
    };

    PixelBitmap bitmap_;
    Shown shown_;
    bool drawn_ = false;
};

}  // namespace diag
