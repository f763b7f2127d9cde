#include "measure/Chart.h"

#include "core/Globals.h"
#include "core/LeadingNumber.h"
#include "device/ValueBuffer.h"
#include "measure/ChartModel.h"

#include <algorithm>
#include <array>

namespace diag {

std::int16_t ChartModuleIdx = 0;
std::int16_t ChartChannelIdx = 0;
std::string ChartUnit;

std::int16_t PlotModuleIdx = 0;
std::int16_t PlotChannelIdx = 0;
std::int64_t PlotSampleCount = 0;

namespace {

const TimeWindowField* timeWindowField = nullptr;

std::string TimeWindowText() { return timeWindowField != nullptr ? timeWindowField->Text() : kDefaultTimeWindowText; }

// Seconds since the set-up of sample n. Without a known rate there is no time
// axis: the sample number stands in, so the curve goes on and nothing divides by 0.
float TimeStamp(std::int64_t sample) {
    const double rate = MeasureRateHz;
    return static_cast<float>(rate > 0 ? static_cast<double>(sample) / rate : static_cast<double>(sample));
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
    TheChart.RequestRefresh();
}

void Main_UpdateChart(std::int32_t count) {
    // Never more than ValueBuffer holds; the time stamps go in batches of their buffer.
    const auto total = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, kValueBufferSize));
    std::array<float, kTimeStampBufferSize> timeStamps;
    for (std::size_t first = 0; first < total; first += timeStamps.size()) {
        const std::size_t batch = std::min(timeStamps.size(), total - first);
        for (std::size_t i = 0; i < batch; ++i) {
            timeStamps[i] = TimeStamp(PlotSampleCount + static_cast<std::int64_t>(first + i));
        }
        TheChart.Append(timeStamps.data(), ValueBuffer.data() + first, batch);
    }
    TheChart.RequestRefresh();
    PlotSampleCount += static_cast<std::int64_t>(total);
}

}  // namespace diag
