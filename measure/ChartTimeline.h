// Where the chart puts the values of its channels on its time axis: each at its
// sample, as the library's status bytes count them (the sample index modulo
// kStatusSampleIndexSpan and the mark of values lost just before it,
// device/TarvexLibrary.h), not at the number of values received. A channel that
// goes on without a gap goes on where it stopped; one that dropped values, or
// delivers its first ones, lands on the sample its status byte names nearest to
// where the clock says the measurement has got to, so that a drop of any length
// keeps the later values at their time while the clock is less than half the
// span off. A new measurement run starts where the clock says it did, after the
// last one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace diag {

// One plotted channel's place on the timeline.
struct ChannelSamples {
    bool any = false;       // it was placed since the set-up
    std::uint64_t run = 0;  // the run it was last placed in
    std::int64_t next = 0;  // the sample of its next value, counted in that run
    double nextTime = 0;    // the time of that sample on the chart's axis
};

// Where a batch of values goes: the first at firstTime, the next each interval later.
struct PlacedBatch {
    double firstTime = 0;
    double interval = 0;
    // The channel's values before lie apart from these: values were dropped between
    // them, or they are of another run. The curve breaks there.
    bool broken = false;
    double breakTime = 0;  // the time of the channel's first sample that is missing
};

class ChartTimeline {
public:
    // A set-up: the chart's time 0 is the first value placed from now on.
    void Restart();
    // Measurement was switched on, at a wall time in seconds: its samples count from 0.
    void RunStarted(double wallSeconds);
    // Places count values (count > 0) of a channel with their status bytes, fetched at
    // a wall time, the bus measuring at rateHz (not above 0: one sample a second).
    // newestOfFetch: the values end the fetch, so the newest was measured about when
    // fetched; false for values that a gap inside the fetch parts from its newest
    // (a module that answers again first hands out what it buffered before).
    PlacedBatch Place(ChannelSamples& channel, const std::uint8_t* statuses, std::size_t count, double rateHz,
                      double wallSeconds, bool newestOfFetch = true);

private:
    double ChartTimeAt(double wallSeconds) const;
    double NewestSampleAt(double wallSeconds) const;
    std::int64_t StartFrame(std::uint8_t status, std::size_t count, double rate, double wallSeconds);
    std::int64_t FirstSampleOf(const ChannelSamples& channel, std::uint8_t status, std::size_t count,
                               double wallSeconds) const;
    void Rebase(double rate);

    std::uint64_t run_ = 1;
    bool runStartKnown_ = false;
    double runStartWall_ = 0;
    // The run's samples on the chart's time axis: sample n at (n + frameOffset_) / frameRate_,
    // so that the first after a set-up is at 0 exactly.
    bool framed_ = false;
    double frameOffset_ = 0;
    double frameRate_ = 1;
    // The newest value placed since the set-up, and when it was fetched.
    bool anyPlaced_ = false;
    std::int64_t newestSample_ = 0;  // of the run's frame
    double newestTime_ = 0;
    double newestWall_ = 0;
};

}  // namespace diag
