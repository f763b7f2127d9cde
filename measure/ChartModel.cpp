#include "measure/ChartModel.h"

#include <algorithm>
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
    DropOldest();
}

void ChartModel::Append(const float* times, const float* values, std::size_t count) {
    // Only the newest MaxPoints() of this batch can stay.
    const auto kept = std::min<std::size_t>(count, static_cast<std::size_t>(maxPoints_));
    for (std::size_t i = count - kept; i < count; ++i) {
        points_.push_back({times[i], values[i]});
    }
    DropOldest();
}

void ChartModel::RequestRefresh() {
    if (view_ != nullptr) {
        view_->RefreshRequested();
    }
}

void ChartModel::DropOldest() {
    const auto limit = static_cast<std::size_t>(maxPoints_);
    if (points_.size() > limit) {
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(points_.size() - limit));
    }
}

}  // namespace diag
