#include "measure/ChartModel.h"

#include <cmath>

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

void ChartModel::RequestRefresh() {
    if (view_ != nullptr) {
        view_->RefreshRequested();
    }
}

}  // namespace diag
