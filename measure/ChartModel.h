// The chart: curves of (time, value) points with a maximum number of points;
// new points go at the end and the oldest are dropped. The first curve is the
// plotted channel's, up to kMaxChartTraces channels are plotted together, each
// with its legend and unit. Caption, unit text and font face are shown with it.
// The chart window is a view of it.
#pragma once

#include "measure/ChartAxes.h"
#include "measure/ChartPointStore.h"
#include "measure/ChartRangeMarks.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace diag {

inline constexpr char kChartHintText[] = "Click to MEASURE ON,  then doubleclick channel in system view to display";
inline constexpr char kNoTimeWindowText[] = "Time window: a number of seconds above 0";

// A plotted channel's curve: its legend text, and its unit, which picks its value
// axis (the curves of one unit share one).
struct ChartCurve {
    std::string legend;
    std::string unit;
    bool operator==(const ChartCurve&) const = default;
};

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

    // The seconds the live time axis spans: from time 0 while the window fills, then
    // up to the newest point. Without one set, the axis spans the points; one not above
    // 0 (a time window text that gives none) the plot names in place of the hint.
    void SetTimeWindow(double seconds) { timeWindow_ = seconds; }
    const std::optional<double>& TimeWindow() const { return timeWindow_; }
    // What the plot shows while it has no points.
    const char* EmptyPlotText() const;

    // Appends count points to a curve (the first by default), keeping the newest MaxPoints().
    void Append(const float* times, const float* values, std::size_t count) { Append(0, times, values, count); }
    void Append(std::size_t curve, const float* times, const float* values, std::size_t count);
    // The range states of the points just appended to a curve at those times (none: all in range).
    void AppendRangeMarks(std::size_t curve, const float* times, const RangeState* states, std::size_t count);
    // The range marks of the points shown, as Shown() has them.
    const ChartRangeMarks& ShownRangeMarks() const { return frozenMarks_ ? *frozenMarks_ : marks_; }

    // The curves: one after a set-up, the first keeping its points; more added after
    // it, up to kMaxChartTraces (false beyond), each with no points yet; one removed,
    // but never the last. A change of the curves shows the chart live.
    void KeepOnlyFirstCurve(const ChartCurve& curve);
    bool AddCurve(const ChartCurve& curve);
    void RemoveCurve(std::size_t index);
    const std::vector<ChartCurve>& Curves() const { return curves_; }
    // The unit of a curve: its own, or the chart's unit text before any set-up.
    const std::string& UnitOf(std::size_t curve) const;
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

    // While paused, the time axis can show a part of the picture: zoomed by a factor
    // (below 1 nearer) keeping the time around at its place, or panned by seconds,
    // always inside the shown points' span and never shorter than kShortestTimeView.
    // None: the whole span. Resume (back to the live window) drops it.
    void ZoomTime(double around, double factor);
    void PanTime(double seconds);
    const std::optional<TimeSpan>& TimeView() const { return timeView_; }
    // The time axis shown: the view, or the live window of the shown points; none
    // without a time window above 0 or without points (the axis then rounds the points' span out).
    std::optional<TimeSpan> TimeAxisSpan() const;
    static constexpr double kShortestTimeView = 0.01;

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
    std::optional<TimeSpan> LiveSpan() const;
    void ShowView(std::optional<TimeSpan> view);
    void DropMarksBeforePoints(std::size_t curve);

    ChartPointStore traces_;
    std::vector<ChartCurve> curves_;
    std::optional<ChartPointStore> frozen_;
    ChartRangeMarks marks_;
    std::optional<ChartRangeMarks> frozenMarks_;
    std::optional<TimeSpan> timeView_;
    std::optional<double> cursor_;
    std::int32_t maxPoints_ = 0;
    std::optional<double> timeWindow_;
    std::string caption_;
    std::string unit_;
    std::string fontFace_;
    ChartView* view_ = nullptr;
};

// A member of TheMeasureState (measure/MeasureState.h).
extern ChartModel& TheChart;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
