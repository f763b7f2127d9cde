/*
 * Hands out a bitmap of the chart's still parts and repaints it only when the look asked for
 * differs from the one it holds. Keep gathers that look into a record, compares it with the last
 * drawing's and, on a difference, sizes the bitmap, paints it and stores the record. The record
 * counts only while drawn_ is set.
 */
#include "measure/win32/ChartBackground.h"

#include <utility>

namespace diag {

bool ChartBackground::Shown::operator==(const Shown& other) const {
    return size.cx == other.size.cx && size.cy == other.size.cy && caption == other.caption && unit == other.unit &&
           curves == other.curves && empty == other.empty && emptyText == other.emptyText && paused == other.paused &&
           scales == other.scales;
}

const PixelBitmap* ChartBackground::Keep(HDC screen, const ChartLayout& layout, const ChartModel& chart,
                                         const ChartScales& scales, const ChartFonts& fonts) {
    const SIZE size{layout.bounds.right - layout.bounds.left, layout.bounds.bottom - layout.bounds.top};
    // Fonts and layout are not in the record: new fonts at an unchanged size show only after
    // Forget.
    Shown wanted{
        size,           chart.Caption(), chart.Unit(), chart.Curves(), chart.Shown().Empty(), chart.EmptyPlotText(),
        chart.Paused(), scales};
    if (drawn_ && wanted == shown_) {
        return &bitmap_;
    }
    // Cleared before the bitmap is touched, so that after a failure the next call draws again.
    drawn_ = false;
    if (!bitmap_.Keep(screen, size)) {
        return nullptr;
    }
    PaintChartBackground(bitmap_.Dc(), layout, chart, scales, fonts);
    GdiFlush();  // done before its pixels are read
    shown_ = std::move(wanted);
    drawn_ = true;
    return &bitmap_;
}

void ChartBackground::Release() {
    bitmap_.Release();
    drawn_ = false;
}

}  // namespace diag
