// Setting the chart up for the channel chosen in the system tree, and handing
// it the values that the polling fetched for that channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace diag {

// The channel the chart is to draw, chosen by a double click on a channel node
// in the system view; Main_SetupChart takes it up. These and the plotted channel
// are members of TheMeasureState (measure/MeasureState.h).
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern std::int16_t& ChartModuleIdx;
extern std::int16_t& ChartChannelIdx;
extern std::string& ChartUnit;

// The plotted channel, and the sample of its next value: counted in the measurement
// run from the first value the chart took after the last set-up, or from the run's
// start. Without dropped values, the number of values handed to the chart.
extern std::int16_t& PlotModuleIdx;
extern std::int16_t& PlotChannelIdx;
extern std::int64_t& PlotSampleCount;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

inline constexpr std::size_t kTimeStampBufferSize = 1025;

inline constexpr char kDefaultTimeWindowText[] = "10";

// Seam for txtTimeWindow of frmGraph; kDefaultTimeWindowText while there is none.
class TimeWindowField {
public:
    virtual ~TimeWindowField() = default;
    virtual std::string Text() const = 0;  // ANSI text
};

void Main_SetTimeWindowField(const TimeWindowField* field);

// Seconds of a time window text: its leading decimal number, "." or the user's
// decimal separator as the decimal point, blanks ignored; 0 when it does not begin
// with a number.
double TimeWindowSeconds(const std::string& text);

void Main_SetupChart();
// Enter in the time window field: the chart starts anew with the field's time
// window, its channels kept.
void Main_ApplyTimeWindow();
// Measurement was switched on: its samples count from 0 again, on the chart after
// those it holds, where the clock puts them.
void Main_ChartRunStarted();
// Hands the first count values of ValueBuffer to the chart, each at its sample as
// ValueStatusBuffer gives it; values with the range mark are marked as their channel's
// end scale (when known) says.
void Main_UpdateChart(std::int32_t count, std::optional<float> endScale = std::nullopt);

// Ctrl+double-click on a channel node: the chosen channel (ChartModuleIdx,
// ChartChannelIdx, ChartUnit) joins the plotted ones, its time axis the first
// channel's from its next values on; a plotted one leaves the chart, unless it is
// the only one. Up to kMaxChartTraces channels; beyond, nothing changes.
void Main_AddOrRemoveChartChannel();
// The values of a poll of a channel plotted beside the first, as Main_UpdateChart
// hands those of the first; the values of a channel not plotted go nowhere.
void Main_UpdateAddedChartChannel(std::int16_t module, std::int16_t channel, std::int32_t count,
                                  std::optional<float> endScale = std::nullopt);

}  // namespace diag
