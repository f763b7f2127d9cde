// The chart: curves of (time, value) points with a maximum number of points;
// new points go at the end and the oldest are dropped. The first curve is the
// plotted channel's. Caption, unit text and font face are shown with it. The
// chart window is a view of it.
#pragma once

#include "measure/ChartPointStore.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace diag {

inline constexpr char kChartHintText[] = "Click to MEASURE ON,  then doubleclick channel in system view to display";

// Seam for the chart window: repaint when asked.
class ChartView {
public:
    virtual ~ChartView() = default;
    virtual void RefreshRequested() = 0;
};

class ChartModel {
public:
    void SetView(ChartView* view);

    // The nearest whole number of points; below 0 (or not a number) is 0, above
    // kMaxPointLimit is kMaxPointLimit. Drops the oldest points beyond it.
    void SetMaxPoints(double points);
    std::int32_t MaxPoints() const { return maxPoints_; }
    static constexpr std::int32_t kMaxPointLimit = 10'000'000;

    // Appends count points to the first curve, keeping the newest MaxPoints().
    void Append(const float* times, const float* values, std::size_t count);
    const ChartTrace& Points() const { return traces_.Trace(0); }
    const ChartPointStore& Traces() const { return traces_; }
    ChartPointStore& Traces() { return traces_; }

    // The picture holds still while points go on arriving; Resume shows the
    // newest window, nothing of it lost.
    void Pause();
    void Resume();
    bool Paused() const { return frozen_.has_value(); }
    // What the chart window draws: the points as they were at the pause, or as they are.
    const ChartPointStore& Shown() const { return frozen_ ? *frozen_ : traces_; }

    // The read-out cursor, on a point of the first shown curve: put at the point
    // nearest a time (the mouse), moved by points (the arrow keys; with none yet,
    // from the newest), or taken away. It keeps its time while the window rolls on.
    void PutCursor(double seconds);
    void MoveCursor(int points);
    void RemoveCursor();
    struct CursorReading {
        double time = 0;
        std::vector<float> values;  // of each shown curve, its point nearest the time; NaN without
    };
    std::optional<CursorReading> ReadCursor() const;

    void SetCaption(const std::string& caption) { caption_ = caption; }
    const std::string& Caption() const { return caption_; }
    void SetUnit(const std::string& unit) { unit_ = unit; }
    const std::string& Unit() const { return unit_; }
    void SetFontFace(const std::string& face) { fontFace_ = face; }
    const std::string& FontFace() const { return fontFace_; }

    void RequestRefresh();

private:
    ChartPointStore traces_;
    std::optional<ChartPointStore> frozen_;
    std::optional<double> cursor_;
    std::int32_t maxPoints_ = 0;
    std::string caption_;
    std::string unit_;
    std::string fontFace_;
    ChartView* view_ = nullptr;
};

extern ChartModel TheChart;

}  // namespace diag
