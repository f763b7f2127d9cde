/*
 * Holds the state of the chart: curves with their points and range marks, a frozen copy of points
 * and marks during a pause, the zoomed time view and the cursor. One index means the same curve in
 * traces_, marks_ and curves_, so adding and removing must change them together. New values go to
 * the live traces even while paused. Changes to curves, view or cursor ask the attached view for a
 * repaint; appending does not.
 */
#include "measure/ChartModel.h"

#include "measure/ChartCursor.h"
#include "measure/MeasureState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diag {

ChartModel& TheChart = TheMeasureState.chart;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// The view is not owned: it must stay alive until another one or null is set here.
void ChartModel::SetView(ChartView* view) { view_ = view; }

void ChartModel::SetMaxPoints(double points) {
    const double rounded = std::nearbyint(points);
    // Not a number ends up as 0 here too. The limit is checked before the cast, because a double
    // too large for the integer has no defined conversion.
    if (!(rounded > 0)) {
        maxPoints_ = 0;
    } else {
        maxPoints_ = rounded < kMaxPointLimit ? static_cast<std::int32_t>(rounded) : kMaxPointLimit;
    }
    traces_.SetMaxPoints(static_cast<std::size_t>(maxPoints_));
    for (std::size_t curve = 0; curve < traces_.TraceCount(); ++curve) {
        DropMarksBeforePoints(curve);
    }
}

void ChartModel::Append(std::size_t curve, const float* times, const float* values, std::size_t count) {
    if (curve < traces_.TraceCount()) {
        traces_.Trace(curve).Append(times, values, count);
        DropMarksBeforePoints(curve);
    }
}

// Append the points first: while the curve has none, marks handed over here are dropped again at
// once.
void ChartModel::AppendRangeMarks(std::size_t curve, const float* times, const RangeState* states, std::size_t count) {
    if (curve < traces_.TraceCount()) {
        marks_.Append(curve, times, states, count);
        DropMarksBeforePoints(curve);
    }
}

void ChartModel::DropMarksBeforePoints(std::size_t curve) {
    const ChartTrace& trace = traces_.Trace(curve);
    if (trace.empty()) {
        marks_.DropAll(curve);
    } else {
        marks_.DropBefore(curve, trace.front().time);
    }
}

void ChartModel::KeepOnlyFirstCurve(const ChartCurve& curve) {
    // Resuming first discards the frozen copy, which would still hold the removed curves.
    Resume();
    while (traces_.TraceCount() > 1) {
        traces_.RemoveTrace(traces_.TraceCount() - 1);
    }
    marks_.KeepCurves(1);
    curves_ = {curve};
    RequestRefresh();
}

bool ChartModel::AddCurve(const ChartCurve& curve) {
    // Refused while there is no first curve. The pause ends only after the trace was added, so a
    // refusal leaves a paused chart as it was.
    if (curves_.empty() || !traces_.AddTrace()) {
        return false;
    }
    Resume();
    curves_.push_back(curve);
    RequestRefresh();
    return true;
}

void ChartModel::RemoveCurve(std::size_t index) {
    if (index >= curves_.size() || curves_.size() < 2) {
        return;
    }
    Resume();
    traces_.RemoveTrace(index);
    marks_.RemoveCurve(index);
    curves_.erase(curves_.begin() + static_cast<std::ptrdiff_t>(index));
    RemoveCursor();  // it stood on a point of the first curve, which may be another now
    RequestRefresh();
}

const std::string& ChartModel::UnitOf(std::size_t curve) const {
    return curve < curves_.size() ? curves_[curve].unit : unit_;
}

void ChartModel::Pause() {
    // A second pause keeps the first copy; points and marks are copied together so that they
    // match.
    if (!frozen_) {
        frozen_ = traces_;
        frozenMarks_ = marks_;
        RequestRefresh();
    }
}

void ChartModel::Resume() {
    if (frozen_) {
        frozen_.reset();
        frozenMarks_.reset();
        // The zoomed view was chosen on the frozen points, so it goes with them; the cursor stays.
        timeView_.reset();
        RequestRefresh();
    }
}

const char* ChartModel::EmptyPlotText() const {
    // A window never set gives the hint; only one that is set but not above 0 gives the other
    // text.
    return timeWindow_ && !(*timeWindow_ > 0) ? kNoTimeWindowText : kChartHintText;
}

std::optional<TimeSpan> ChartModel::LiveSpan() const { return LiveTimeSpan(Shown().Traces(), timeWindow_.value_or(0)); }

// A zoomed view comes before the live window. With neither, the empty result lets ScalesOf round
// the time axis out to steps.
std::optional<TimeSpan> ChartModel::TimeAxisSpan() const {
    if (timeView_) {
        return timeView_;
    }
    return timeWindow_ && *timeWindow_ > 0 ? LiveSpan() : std::nullopt;
}

void ChartModel::ShowView(std::optional<TimeSpan> view) {
    if (view != timeView_) {
        timeView_ = view;
        RequestRefresh();
    }
}

// A factor below 1 zooms in, and the time at around keeps its relative place. With 0 to 10 shown,
// around 4 and factor 0.5, the view becomes 2 to 7, with 4 still at two fifths.
void ChartModel::ZoomTime(double around, double factor) {
    const std::optional<TimeSpan> whole = LiveSpan();
    if (!Paused() || !whole || !(factor > 0) || !std::isfinite(around)) {
        return;
    }
    const TimeSpan from = timeView_.value_or(*whole);
    const double wholeLength = whole->last - whole->first;
    const double length = std::max(from.last - from.first, kShortestTimeView);
    const double zoomed = std::max(length * factor, kShortestTimeView);
    // Returning here also keeps the clamp below valid, as its upper bound must not fall under its
    // lower one.
    if (zoomed >= wholeLength) {
        ShowView(std::nullopt);
        return;
    }
    const double at = std::clamp(around, from.first, from.last);
    const double first = std::clamp(at - (at - from.first) * zoomed / length, whole->first, whole->last - zoomed);
    ShowView(TimeSpan{first, first + zoomed});
}

void ChartModel::PanTime(double seconds) {
    const std::optional<TimeSpan> whole = LiveSpan();
    if (!timeView_ || !whole || !std::isfinite(seconds)) {
        return;
    }
    const double length = timeView_->last - timeView_->first;
    // The view keeps its length and stops at the ends: within 0 to 10, moving 2 to 7 by 4 gives 5
    // to 10.
    const double first = std::clamp(timeView_->first + seconds, whole->first, whole->last - length);
    ShowView(TimeSpan{first, first + length});
}

void ChartModel::PutCursor(double seconds) {
    const ChartTrace& first = Shown().Trace(0);
    const std::size_t nearest = NearestPoint(first, seconds);
    if (nearest != kNoPoint) {
        // Stored as a time, not an index, since an index would point elsewhere once the oldest
        // points are dropped.
        cursor_ = first[nearest].time;
        RequestRefresh();
    }
}

void ChartModel::MoveCursor(int points) {
    const ChartTrace& first = Shown().Trace(0);
    if (first.empty()) {
        return;
    }
    // Without a cursor the count starts at the newest point. Signed numbers let a step before the
    // oldest point go below 0 and be clamped.
    const auto from = static_cast<std::int64_t>(cursor_ ? NearestPoint(first, *cursor_) : first.size() - 1);
    const std::int64_t to = std::clamp<std::int64_t>(from + points, 0, static_cast<std::int64_t>(first.size()) - 1);
    cursor_ = first[static_cast<std::size_t>(to)].time;
    RequestRefresh();
}

void ChartModel::RemoveCursor() {
    if (cursor_) {
        cursor_.reset();
        RequestRefresh();
    }
}

std::optional<ChartModel::CursorReading> ChartModel::ReadCursor() const {
    const ChartTrace& first = Shown().Trace(0);
    if (!cursor_ || first.empty()) {
        return std::nullopt;
    }
    // The cursor snaps to a point of the first curve, and the other curves are read nearest to
    // that point's time. A curve without points gives not a number, so values stay in curve order.
    CursorReading reading{first[NearestPoint(first, *cursor_)].time, {}};
    for (const ChartTrace& trace : Shown().Traces()) {
        const std::size_t nearest = NearestPoint(trace, reading.time);
        reading.values.push_back(nearest == kNoPoint ? std::numeric_limits<float>::quiet_NaN() : trace[nearest].value);
    }
    return reading;
}

void ChartModel::RequestRefresh() {
    if (view_ != nullptr) {
        view_->RefreshRequested();
    }
}

}  // namespace diag
