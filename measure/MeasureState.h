// The state of the measurement: the chart's model and the channels it plots, the polls,
// the views the shell installs, the clock the chart and the recording read, and the
// recording the chart shows instead of live values.
#pragma once

#include "measure/ChartModel.h"
#include "measure/ChartTimeline.h"
#include "measure/PollReports.h"
#include "measure/RecordingInformation.h"
#include "measure/RecordingReader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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

// A values file the chart shows in place of live values.
struct ShownRecording {
    std::filesystem::path path;
    bool timeInSeconds = true;
    std::vector<RecordingColumn> columns;
    std::vector<double> times;  // of each row, for the read-out's text
    std::vector<RecordedGap> gaps;
    std::vector<std::size_t> plotted;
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
    std::optional<ShownRecording> shownRecording;
};

extern MeasureState TheMeasureState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
