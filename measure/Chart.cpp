#include "measure/Chart.h"

#include "core/Globals.h"
#include "core/LeadingNumber.h"
#include "core/RealText.h"
#include "device/ValueBuffer.h"
#include "measure/ChartModel.h"
#include "measure/ChartTimeline.h"
#include "measure/MeasureClock.h"
#include "measure/MeasureState.h"
#include "measure/RangeState.h"
#include "measure/SampleFromStatus.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace diag {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::int16_t& ChartModuleIdx = TheMeasureState.chartModuleIdx;
std::int16_t& ChartChannelIdx = TheMeasureState.chartChannelIdx;
std::string& ChartUnit = TheMeasureState.chartUnit;

std::int16_t& PlotModuleIdx = TheMeasureState.plotModuleIdx;
std::int16_t& PlotChannelIdx = TheMeasureState.plotChannelIdx;
std::int64_t& PlotSampleCount = TheMeasureState.plotSampleCount;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

std::vector<PlottedChannel>& Plotted() { return TheMeasureState.plotted; }
ChartTimeline& Timeline() { return TheMeasureState.timeline; }

std::string TimeWindowText() {
    const TimeWindowField* const field = TheMeasureState.timeWindowField;
    return field != nullptr ? field->Text() : kDefaultTimeWindowText;
}

ChartCurve CurveOf(std::int16_t module, std::int16_t channel, const std::string& unit) {
    return {"Module: " + std::to_string(module) + "  Channel: " + std::to_string(channel), unit};
}

// Hands count values of ValueBuffer from first on to a curve, each at its sample; where
// values before them are missing, the curve breaks. Marked values are marked.
void AppendRun(std::size_t curve, std::size_t first, std::size_t count, std::optional<float> endScale,
               bool newestOfFetch) {
    const PlacedBatch placed = Timeline().Place(Plotted()[curve].samples, ValueStatusBuffer.data() + first, count,
                                                MeasureRateHz, MeasureWallSeconds(), newestOfFetch);
    if (placed.broken) {
        const auto time = static_cast<float>(placed.breakTime);
        const float none = std::numeric_limits<float>::quiet_NaN();
        TheChart.Append(curve, &time, &none, 1);
        TheChart.AppendRangeMarks(curve, &time, nullptr, 1);
    }
    // The time stamps go in batches of their buffer.
    std::array<float, kTimeStampBufferSize> timeStamps;
    std::array<RangeState, kTimeStampBufferSize> states;
    for (std::size_t done = 0; done < count; done += timeStamps.size()) {
        const std::size_t batch = std::min(timeStamps.size(), count - done);
        bool marked = false;
        for (std::size_t i = 0; i < batch; ++i) {
            const std::size_t at = first + done + i;
            timeStamps[i] = static_cast<float>(placed.firstTime + static_cast<double>(done + i) * placed.interval);
            states[i] = RangeStateOf(ValueBuffer[at], ValueStatusBuffer[at], endScale);
            marked = marked || states[i] != RangeState::InRange;
        }
        TheChart.Append(curve, timeStamps.data(), ValueBuffer.data() + first + done, batch);
        TheChart.AppendRangeMarks(curve, timeStamps.data(), marked ? states.data() : nullptr, batch);
    }
}

// Hands the first count values of ValueBuffer to a curve. A gap inside them (a module
// that answers again hands out what it had buffered, then what came after the gap)
// parts them into runs, each placed by its own first status byte.
void AppendToCurve(std::size_t curve, std::int32_t count, std::optional<float> endScale) {
    // Never more than ValueBuffer holds.
    const auto total = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kValueBufferSize));
    for (std::size_t first = 0; first < total;) {
        std::size_t end = first + 1;
        while (end < total && !LostBefore(ValueStatusBuffer[end])) {
            ++end;
        }
        AppendRun(curve, first, end - first, endScale, end == total);
        first = end;
    }
    if (total > 0) {
        PlotSampleCount = Plotted().front().samples.next;
    }
    TheChart.RequestRefresh();
}

// The curve of a plotted channel; none for a channel not plotted.
std::optional<std::size_t> CurveOfChannel(std::int16_t module, std::int16_t channel) {
    const auto found = std::find_if(Plotted().begin(), Plotted().end(), [&](const PlottedChannel& one) {
        return one.module == module && one.channel == channel;
    });
    if (found == Plotted().end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - Plotted().begin());
}

void RemoveChartChannel(std::size_t curve) {
    if (Plotted().size() < 2) {
        return;  // the chart keeps one channel
    }
    Plotted().erase(Plotted().begin() + static_cast<std::ptrdiff_t>(curve));
    PlotModuleIdx = Plotted().front().module;  // the first added one takes the first place
    PlotChannelIdx = Plotted().front().channel;
    PlotSampleCount = Plotted().front().samples.next;
    TheChart.RemoveCurve(curve);
}

// The chart empty again, its time from 0, with the time window now in the field: the
// number of points it holds and the seconds its time axis spans.
void StartChartAnew() {
    Timeline().Restart();
    for (PlottedChannel& channel : Plotted()) {
        channel.samples = {};
    }
    PlotSampleCount = 0;
    TheChart.Resume();  // the new chart is live
    TheChart.RemoveCursor();
    TheChart.SetMaxPoints(0);  // drops the points of the last set-up
    const double seconds = TimeWindowSeconds(TimeWindowText());
    TheChart.SetMaxPoints(seconds * static_cast<double>(MeasureRateHz));
    TheChart.SetTimeWindow(seconds);
}

}  // namespace

void Main_SetTimeWindowField(const TimeWindowField* field) { TheMeasureState.timeWindowField = field; }

double TimeWindowSeconds(const std::string& text) {
    std::string number = text;
    std::erase_if(number, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return LeadingNumber(WithDecimalPoint(number, UserDecimalSeparator()));
}

void Main_SetupChart() {
    PlotModuleIdx = ChartModuleIdx;
    PlotChannelIdx = ChartChannelIdx;
    Plotted() = {{ChartModuleIdx, ChartChannelIdx, {}}};
    StartChartAnew();
    TheChart.SetCaption("Channel: " + std::to_string(ChartChannelIdx));
    TheChart.SetFontFace("Verdana");
    TheChart.SetUnit(ChartUnit);
    TheChart.KeepOnlyFirstCurve(CurveOf(ChartModuleIdx, ChartChannelIdx, ChartUnit));
}

void Main_ApplyTimeWindow() {
    StartChartAnew();
    TheChart.SetCaption("Channel: " + std::to_string(PlotChannelIdx));
    TheChart.SetUnit(TheChart.UnitOf(0));
    TheChart.RequestRefresh();
}

void Main_ChartRunStarted() { Timeline().RunStarted(MeasureWallSeconds()); }

void Main_UpdateChart(std::int32_t count, std::optional<float> endScale) { AppendToCurve(0, count, endScale); }

void Main_AddOrRemoveChartChannel() {
    if (const auto curve = CurveOfChannel(ChartModuleIdx, ChartChannelIdx)) {
        RemoveChartChannel(*curve);
    } else if (TheChart.AddCurve(CurveOf(ChartModuleIdx, ChartChannelIdx, ChartUnit))) {
        Plotted().push_back({ChartModuleIdx, ChartChannelIdx, {}});
    }
}

void Main_UpdateAddedChartChannel(std::int16_t module, std::int16_t channel, std::int32_t count,
                                  std::optional<float> endScale) {
    const auto curve = CurveOfChannel(module, channel);
    if (curve && *curve > 0) {
        AppendToCurve(*curve, count, endScale);
    }
}

}  // namespace diag
