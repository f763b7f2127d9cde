#include "measure/ChartTimeline.h"

#include "measure/SampleFromStatus.h"

#include <algorithm>
#include <limits>

namespace diag {

void ChartTimeline::Restart() {
    ++run_;  // no channel goes on from before
    framed_ = false;
    anyPlaced_ = false;
}

void ChartTimeline::RunStarted(double wallSeconds) {
    ++run_;
    framed_ = false;
    runStartKnown_ = true;
    runStartWall_ = wallSeconds;
}

PlacedBatch ChartTimeline::Place(ChannelSamples& channel, const std::uint8_t* statuses, std::size_t count,
                                 double rateHz, double wallSeconds, bool newestOfFetch) {
    const double rate = rateHz > 0 ? rateHz : 1;
    if (framed_ && rate != frameRate_) {
        Rebase(rate);
    }
    const bool inRun = channel.any && channel.run == run_;
    std::int64_t first = 0;
    if (inRun && !LostBefore(statuses[0])) {
        first = channel.next;
    } else if (!framed_) {
        first = StartFrame(statuses[0], count, rate, wallSeconds);
    } else {
        first = FirstSampleOf(channel, statuses[0], count, wallSeconds);
    }
    PlacedBatch placed{(static_cast<double>(first) + frameOffset_) / frameRate_, 1 / frameRate_, false, 0};
    if (channel.any && (!inRun || first != channel.next)) {
        placed.broken = true;
        placed.breakTime = channel.nextTime;
    }
    const auto last = first + static_cast<std::int64_t>(count) - 1;
    channel = {true, run_, last + 1, placed.firstTime + static_cast<double>(count) * placed.interval};
    const double lastTime = placed.firstTime + static_cast<double>(count - 1) * placed.interval;
    if (newestOfFetch || !anyPlaced_) {
        newestSample_ = anyPlaced_ ? std::max(newestSample_, last) : last;
        newestTime_ = anyPlaced_ ? std::max(newestTime_, lastTime) : lastTime;
        newestWall_ = wallSeconds;
        anyPlaced_ = true;
    }
    return placed;
}

double ChartTimeline::ChartTimeAt(double wallSeconds) const { return newestTime_ + (wallSeconds - newestWall_); }

double ChartTimeline::NewestSampleAt(double wallSeconds) const {
    return static_cast<double>(newestSample_) + (wallSeconds - newestWall_) * frameRate_;
}

// The first values of a frame: at time 0 after a set-up; in a run that started after
// the values placed before, at their samples from the run's start, the run where the
// clock puts it, but a sample clear of those values and of the break after them.
std::int64_t ChartTimeline::StartFrame(std::uint8_t status, std::size_t count, double rate, double wallSeconds) {
    framed_ = true;
    frameRate_ = rate;
    std::int64_t first = StatusSampleIndex(status);
    if (!anyPlaced_ || !runStartKnown_) {
        frameOffset_ = -static_cast<double>(first);
    } else {
        const double newest = (wallSeconds - runStartWall_) * rate;
        first = SampleNamed(status, newest - static_cast<double>(count - 1), 0);
        frameOffset_ = std::max(ChartTimeAt(runStartWall_) * rate, newestTime_ * rate + 2 - static_cast<double>(first));
    }
    newestSample_ = first;  // the samples of the frame before count no more
    return first;
}

// A channel that dropped values, or whose first values come in a run placed already:
// the newest of them is about where the clock says the run has got to.
std::int64_t ChartTimeline::FirstSampleOf(const ChannelSamples& channel, std::uint8_t status, std::size_t count,
                                          double wallSeconds) const {
    const bool inRun = channel.any && channel.run == run_;
    const double estimate = NewestSampleAt(wallSeconds) - static_cast<double>(count - 1);
    return SampleNamed(status, estimate, inRun ? channel.next + 1 : std::numeric_limits<std::int64_t>::min() / 2);
}

// A new rate within a run: the samples from the newest on go at the new rate.
void ChartTimeline::Rebase(double rate) {
    const auto next = static_cast<double>(newestSample_ + 1);
    frameOffset_ = (next + frameOffset_) * rate / frameRate_ - next;
    frameRate_ = rate;
}

}  // namespace diag
