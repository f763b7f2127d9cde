#include "measure/ChartModel.h"

#include "measure/ChartCursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diag {

ChartModel TheChart;

void ChartModel::SetView(ChartView* view) { view_ = view; }

void ChartModel::SetMaxPoints(double points) {
    const double rounded = std::nearbyint(points);
    if (!(rounded > 0)) {
        maxPoints_ = 0;
    } else {
        maxPoints_ = rounded < kMaxPointLimit ? static_cast<std::int32_t>(rounded) : kMaxPointLimit;
    }
    traces_.SetMaxPoints(static_cast<std::size_t>(maxPoints_));
}

void ChartModel::Append(const float* times, const float* values, std::size_t count) {
    traces_.Trace(0).Append(times, values, count);
}

void ChartModel::Pause() {
    if (!frozen_) {
        frozen_ = traces_;
        RequestRefresh();
    }
}

void ChartModel::Resume() {
    if (frozen_) {
        frozen_.reset();
        RequestRefresh();
    }
}

void ChartModel::PutCursor(double seconds) {
    const ChartTrace& first = Shown().Trace(0);
    const std::size_t nearest = NearestPoint(first, seconds);
    if (nearest != kNoPoint) {
        cursor_ = first[nearest].time;
        RequestRefresh();
    }
}

void ChartModel::MoveCursor(int points) {
    const ChartTrace& first = Shown().Trace(0);
    if (first.empty()) {
        return;
    }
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
