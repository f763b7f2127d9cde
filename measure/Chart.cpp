#include "measure/Chart.h"

#include "core/Globals.h"
#include "core/LeadingNumber.h"
#include "device/ValueBuffer.h"
#include "measure/ChartModel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace diag {

std::int16_t ChartModuleIdx = 0;
std::int16_t ChartChannelIdx = 0;
std::string ChartUnit;

std::int16_t PlotModuleIdx = 0;
std::int16_t PlotChannelIdx = 0;
std::int64_t PlotSampleCount = 0;

namespace {

const TimeWindowField* timeWindowField = nullptr;

// The channels plotted beside the first (curves 1 on), with the number of values
// each was handed: the count of its next value on the chart's time axis.
struct AddedChannel {
    std::int16_t module = 0;
    std::int16_t channel = 0;
    std::int64_t samples = 0;
};
std::vector<AddedChannel> addedChannels;

std::string TimeWindowText() { return timeWindowField != nullptr ? timeWindowField->Text() : kDefaultTimeWindowText; }

// Seconds since the set-up of sample n. Without a known rate there is no time
// axis: the sample number stands in, so the curve goes on and nothing divides by 0.
float TimeStamp(std::int64_t sample) {
    const double rate = MeasureRateHz;
    return static_cast<float>(rate > 0 ? static_cast<double>(sample) / rate : static_cast<double>(sample));
}

ChartCurve CurveOf(std::int16_t module, std::int16_t channel, const std::string& unit) {
    return {"Module: " + std::to_string(module) + "  Channel: " + std::to_string(channel), unit};
}

// Hands the first count values of ValueBuffer to a curve, the first counted samples from.
void AppendToCurve(std::size_t curve, std::int64_t& samples, std::int32_t count) {
    // Never more than ValueBuffer holds; the time stamps go in batches of their buffer.
    const auto total = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kValueBufferSize));
    std::array<float, kTimeStampBufferSize> timeStamps;
    for (std::size_t first = 0; first < total; first += timeStamps.size()) {
        const std::size_t batch = std::min(timeStamps.size(), total - first);
        for (std::size_t i = 0; i < batch; ++i) {
            timeStamps[i] = TimeStamp(samples + static_cast<std::int64_t>(first + i));
        }
        TheChart.Append(curve, timeStamps.data(), ValueBuffer.data() + first, batch);
    }
    TheChart.RequestRefresh();
    samples += static_cast<std::int64_t>(total);
}

// The curve of a plotted channel; none for a channel not plotted.
std::optional<std::size_t> CurveOfChannel(std::int16_t module, std::int16_t channel) {
    if (module == PlotModuleIdx && channel == PlotChannelIdx) {
        return 0;
    }
    const auto added = std::find_if(addedChannels.begin(), addedChannels.end(), [&](const AddedChannel& plotted) {
        return plotted.module == module && plotted.channel == channel;
    });
    if (added == addedChannels.end()) {
        return std::nullopt;
    }
    return 1 + static_cast<std::size_t>(added - addedChannels.begin());
}

void RemoveChartChannel(std::size_t curve) {
    if (addedChannels.empty()) {
        return;  // the chart keeps one channel
    }
    if (curve == 0) {  // the first added one takes the first place
        PlotModuleIdx = addedChannels.front().module;
        PlotChannelIdx = addedChannels.front().channel;
        PlotSampleCount = addedChannels.front().samples;
    }
    addedChannels.erase(addedChannels.begin() + static_cast<std::ptrdiff_t>(curve == 0 ? 0 : curve - 1));
    TheChart.RemoveCurve(curve);
}

}  // namespace

void Main_SetTimeWindowField(const TimeWindowField* field) { timeWindowField = field; }

double TimeWindowSeconds(const std::string& text) {
    std::string withoutBlanks = text;
    std::erase_if(withoutBlanks, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return LeadingNumber(withoutBlanks);
}

void Main_SetupChart() {
    PlotModuleIdx = ChartModuleIdx;
    PlotChannelIdx = ChartChannelIdx;
    PlotSampleCount = 0;
    TheChart.Resume();  // the new chart is live
    TheChart.RemoveCursor();
    TheChart.SetMaxPoints(0);  // drops the points of the last set-up
    TheChart.SetMaxPoints(TimeWindowSeconds(TimeWindowText()) * static_cast<double>(MeasureRateHz));
    TheChart.SetCaption("Channel: " + std::to_string(ChartChannelIdx));
    TheChart.SetFontFace("Verdana");
    TheChart.SetUnit(ChartUnit);
    addedChannels.clear();
    TheChart.KeepOnlyFirstCurve(CurveOf(ChartModuleIdx, ChartChannelIdx, ChartUnit));
}

void Main_UpdateChart(std::int32_t count) { AppendToCurve(0, PlotSampleCount, count); }

void Main_AddOrRemoveChartChannel() {
    if (const auto plotted = CurveOfChannel(ChartModuleIdx, ChartChannelIdx)) {
        RemoveChartChannel(*plotted);
    } else if (TheChart.AddCurve(CurveOf(ChartModuleIdx, ChartChannelIdx, ChartUnit))) {
        addedChannels.push_back({ChartModuleIdx, ChartChannelIdx, PlotSampleCount});
    }
}

void Main_UpdateAddedChartChannel(std::int16_t module, std::int16_t channel, std::int32_t count) {
    const auto curve = CurveOfChannel(module, channel);
    if (curve && *curve > 0) {
        AppendToCurve(*curve, addedChannels[*curve - 1].samples, count);
    }
}

}  // namespace diag
