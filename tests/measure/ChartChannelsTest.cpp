// Several channels on the chart: Ctrl+double-click adds or removes one, a plain
// set-up keeps one, each channel's values on one time axis.
#include "MeasureFixture.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "device/ValueBuffer.h"
#include "measure/Chart.h"
#include "measure/Measurement.h"

#include <algorithm>
#include <numeric>

namespace {

class ChartChannels : public MeasureTest {
protected:
    ChartChannels() {
        diag::MeasureRateHz = 50;
        ChooseForChart(0, 0, " mV/V");
    }

    // Ctrl+double-click on a channel node with this unit.
    void AddOrRemove(int module, int channel, const std::string& unit = " mV/V") {
        diag::ChartModuleIdx = static_cast<std::int16_t>(module);
        diag::ChartChannelIdx = static_cast<std::int16_t>(channel);
        diag::ChartUnit = unit;
        diag::Main_AddOrRemoveChartChannel();
    }

    static std::vector<std::string> Legends() {
        std::vector<std::string> legends;
        for (const diag::ChartCurve& curve : diag::TheChart.Curves()) {
            legends.push_back(curve.legend + "|" + curve.unit);
        }
        return legends;
    }

    // count values first, first + 1 ... into ValueBuffer, of samples from firstSample on.
    static std::int32_t Values(float first, std::int32_t count, std::int64_t firstSample = 0) {
        std::iota(diag::ValueBuffer.begin(), diag::ValueBuffer.begin() + count, first);
        StampSamples(firstSample, count);
        return count;
    }

    static std::vector<float> Times(std::size_t curve) {
        std::vector<float> times;
        for (const diag::ChartPoint& point : diag::TheChart.Traces().Trace(curve)) {
            times.push_back(point.time);
        }
        return times;
    }
};

TEST_F(ChartChannels, CtrlDoubleClickAddsAndRemovesChannels) {
    EXPECT_EQ(Legends(), std::vector<std::string>{"Module: 0  Channel: 0| mV/V"});
    AddOrRemove(1, 3, " V");
    AddOrRemove(0, 2);
    EXPECT_EQ(Legends(), (std::vector<std::string>{"Module: 0  Channel: 0| mV/V", "Module: 1  Channel: 3| V",
                                                   "Module: 0  Channel: 2| mV/V"}));
    EXPECT_EQ(diag::TheChart.Caption(), "Channel: 0");  // the first channel's caption and unit stay
    EXPECT_EQ(diag::TheChart.Unit(), " mV/V");

    AddOrRemove(1, 3);  // plotted: it goes
    EXPECT_EQ(Legends(), (std::vector<std::string>{"Module: 0  Channel: 0| mV/V", "Module: 0  Channel: 2| mV/V"}));
    AddOrRemove(0, 0);  // the first goes: the next one takes its place
    EXPECT_EQ(Legends(), std::vector<std::string>{"Module: 0  Channel: 2| mV/V"});
    EXPECT_EQ(diag::PlotModuleIdx, 0);
    EXPECT_EQ(diag::PlotChannelIdx, 2);
    AddOrRemove(0, 2);  // the only one stays
    EXPECT_EQ(Legends(), std::vector<std::string>{"Module: 0  Channel: 2| mV/V"});
}

TEST_F(ChartChannels, UpToEightChannels) {
    for (int channel = 1; channel < 10; ++channel) {
        AddOrRemove(0, channel);
    }
    ASSERT_EQ(diag::TheChart.Curves().size(), diag::kMaxChartTraces);
    EXPECT_EQ(diag::TheChart.Curves().back().legend, "Module: 0  Channel: 7");
    diag::Main_UpdateAddedChartChannel(0, 8, Values(1, 3));  // not plotted: its values go nowhere
    diag::Main_UpdateAddedChartChannel(0, 9, Values(1, 3));
    EXPECT_TRUE(diag::TheChart.Traces().Empty());
    AddOrRemove(0, 4);
    AddOrRemove(0, 9);  // room again
    EXPECT_EQ(diag::TheChart.Curves().back().legend, "Module: 0  Channel: 9");
}

TEST_F(ChartChannels, PlainDoubleClickReplacesThemAllByOne) {
    AddOrRemove(0, 1);
    AddOrRemove(0, 2);
    diag::Main_UpdateAddedChartChannel(0, 2, Values(1, 5));
    diag::TheChart.Pause();
    ChooseForChart(1, 4, " V");
    EXPECT_EQ(Legends(), std::vector<std::string>{"Module: 1  Channel: 4| V"});
    EXPECT_FALSE(diag::TheChart.Paused());
    EXPECT_TRUE(diag::TheChart.Traces().Empty());
    diag::Main_UpdateAddedChartChannel(0, 2, Values(1, 5));  // no longer plotted
    EXPECT_TRUE(diag::TheChart.Traces().Empty());
}

// An added channel's values go on the time axis at their samples, as the first channel's,
// so that the curves of one moment stand one above the other: its first values, fetched
// beside the first channel's, at the samples their status bytes name.
TEST_F(ChartChannels, AddedChannelsShareTheFirstChannelsTimeAxis) {
    diag::Main_UpdateChart(Values(0, 10));
    AddOrRemove(0, 5);
    wallSeconds += 0.1;
    diag::Main_UpdateChart(Values(10, 4, 10));
    diag::Main_UpdateAddedChartChannel(0, 5, Values(100, 6, 8));    // two older than the first channel's newest
    diag::Main_UpdateAddedChartChannel(0, 5, Values(106, 2, 999));  // goes on, whatever its status bytes say
    EXPECT_EQ(Times(1), (std::vector<float>{8 / 50.0f, 9 / 50.0f, 10 / 50.0f, 11 / 50.0f, 12 / 50.0f, 13 / 50.0f,
                                            14 / 50.0f, 15 / 50.0f}));
    EXPECT_EQ(diag::TheChart.Traces().Trace(1).back().value, 107.0f);
    EXPECT_EQ(diag::TheChart.Points().size(), 14u);

    AddOrRemove(0, 0);  // the added one first now: its times go on
    diag::Main_UpdateChart(Values(108, 1));
    EXPECT_FLOAT_EQ(diag::TheChart.Points().back().time, 16 / 50.0f);
    EXPECT_EQ(diag::PlotSampleCount, 17);
}

// Enter in the time window field: the channels stay as they are, the new window goes for
// every one of them (a Ctrl+double-click is no choice for the plain double click's set-up).
TEST_F(ChartChannels, EnterKeepsTheChannelsAndAppliesTheTimeWindowToAll) {
    AddOrRemove(0, 1);
    AddOrRemove(0, 1);  // taken off again
    timeWindow.text = "2";
    diag::Main_ApplyTimeWindow();
    EXPECT_EQ(Legends(), std::vector<std::string>{"Module: 0  Channel: 0| mV/V"});
    EXPECT_EQ(diag::TheChart.Caption(), "Channel: 0");
    EXPECT_EQ(diag::PlotChannelIdx, 0);
    EXPECT_EQ(diag::TheChart.MaxPoints(), 100);

    AddOrRemove(1, 3, " V");
    diag::Main_UpdateChart(Values(0, 30));
    diag::Main_UpdateAddedChartChannel(1, 3, Values(50, 30));
    diag::TheChart.Pause();
    timeWindow.text = "0.5";
    diag::Main_ApplyTimeWindow();
    EXPECT_EQ(Legends(), (std::vector<std::string>{"Module: 0  Channel: 0| mV/V", "Module: 1  Channel: 3| V"}));
    EXPECT_EQ(diag::TheChart.Caption(), "Channel: 0");
    EXPECT_EQ(diag::TheChart.Unit(), " mV/V");
    EXPECT_FALSE(diag::TheChart.Paused());
    EXPECT_TRUE(diag::TheChart.Traces().Empty());  // the chart starts anew, its time from 0
    diag::Main_UpdateChart(Values(0, 30, 30));
    diag::Main_UpdateAddedChartChannel(1, 3, Values(50, 30, 30));
    for (std::size_t curve = 0; curve < 2; ++curve) {
        EXPECT_EQ(diag::TheChart.Traces().Trace(curve).size(), 25u) << curve;  // half a second at 50 Hz
        EXPECT_FLOAT_EQ(Times(curve).back(), 29 / 50.0f) << curve;
    }

    AddOrRemove(0, 0);  // the first leaves: Enter names the one that took its place
    diag::Main_ApplyTimeWindow();
    EXPECT_EQ(diag::TheChart.Caption(), "Channel: 3");
    EXPECT_EQ(diag::TheChart.Unit(), " V");
}

TEST_F(ChartChannels, ChangingTheChannelsShowsTheChartLive) {
    diag::Main_UpdateChart(Values(0, 10));
    diag::TheChart.Pause();
    AddOrRemove(0, 1);
    EXPECT_FALSE(diag::TheChart.Paused());
    EXPECT_EQ(diag::TheChart.Shown().TraceCount(), 2u);
    diag::TheChart.PutCursor(0.1);
    diag::TheChart.Pause();
    AddOrRemove(0, 1);
    EXPECT_FALSE(diag::TheChart.Paused());
    EXPECT_FALSE(diag::TheChart.ReadCursor());  // it stood on a curve that may have gone
}

// The read-out gives each curve's value at the cursor's time, none where a curve has no point.
TEST_F(ChartChannels, CursorReadsEveryCurve) {
    diag::Main_UpdateChart(Values(0, 10));
    AddOrRemove(0, 1);
    diag::Main_UpdateChart(Values(10, 5, 10));
    diag::Main_UpdateAddedChartChannel(0, 1, Values(50, 5, 10));
    diag::TheChart.PutCursor(11 / 50.0);
    auto reading = diag::TheChart.ReadCursor();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->values, (std::vector<float>{11, 51}));
    diag::TheChart.PutCursor(2 / 50.0);
    reading = diag::TheChart.ReadCursor();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->values[0], 2.0f);
    EXPECT_EQ(reading->values[1], 50.0f);  // the nearest point of a curve that began later
}

TEST_F(ChartChannels, PollFeedsEveryPlottedChannel) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}});
    AddModule(1, {{1, diag::ICON_ACTIVE}});
    AddOrRemove(1, 1);
    values.Script(0, 0, {{1.0f}});
    values.Script(0, 1, {{2.0f}});
    values.Script(1, 1, {{3.0f, 4.0f}});
    diag::Main_UpdateValues();
    EXPECT_EQ(ChartValues(), std::vector<float>{1.0f});
    const diag::ChartTrace& added = diag::TheChart.Traces().Trace(1);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].value, 3.0f);
    EXPECT_EQ(added[1].value, 4.0f);
}

}  // namespace
