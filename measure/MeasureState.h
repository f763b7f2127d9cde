// The state of the measurement: the chart's model and the channels it plots, the polls,
// the views the shell installs and the clock the chart and the recording read.
#pragma once

#include "measure/ChartModel.h"
#include "measure/ChartTimeline.h"
#include "measure/PollReports.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace diag {

class PollTimerView;
class RecordingView;
class TimeWindowField;
class ValueListView;

// A plotted channel and its place on the chart's timeline.
struct PlottedChannel {
    std::int16_t module = 0;
    std::int16_t channel = 0;
    ChannelSamples samples;
};

struct MeasureState {
    ChartModel chart;                  // TheChart
    std::int16_t chartModuleIdx = 0;   // ChartModuleIdx
    std::int16_t chartChannelIdx = 0;  // ChartChannelIdx
    std::string chartUnit;             // ChartUnit
    std::int16_t plotModuleIdx = 0;    // PlotModuleIdx
    std::int16_t plotChannelIdx = 0;   // PlotChannelIdx
    std::int64_t plotSampleCount = 0;  // PlotSampleCount
    // Curve by curve; the first is PlotModuleIdx, PlotChannelIdx.
    std::vector<PlottedChannel> plotted{{}};
    ChartTimeline timeline;
    const TimeWindowField* timeWindowField = nullptr;
    bool pollRunning = false;
    // The stops of the polling, so that a poll can see one that came while one of its
    // message boxes was open.
    unsigned pollStops = 0;
    PollReports pollReports;
    PollTimerView* pollTimerView = nullptr;
    bool pollTimerEnabled = false;
    ValueListView* valueListView = nullptr;
    RecordingView* recordingView = nullptr;
    std::function<double()> measureClock;  // none: the steady clock
};

extern MeasureState TheMeasureState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
