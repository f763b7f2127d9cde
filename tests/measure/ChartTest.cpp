// The chart set-up and the chart update: number of points, plotted channel, time stamps.
#include "CaseName.h"
#include "MeasureFixture.h"
#include "core/Globals.h"
#include "core/RealText.h"
#include "device/ValueBuffer.h"
#include "measure/Chart.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Drives the chart as a measurement does: a set-up reads the time-window text, the rate and the
// chosen channel, then each update takes a count of values from ValueBuffer, stamps them with
// times and appends them to TheChart. The tests work through the diag globals and the fixture's
// timeWindow and chartWindow. Rate and text must be set before the set-up, because the number of
// points is worked out there and not in the updates. Pause, cursor and zoom change what is shown,
// not what is held.
struct PointsCase {
    const char* timeWindow;
    float rateHz;
    std::int32_t points;
};

std::string DescribePoints(const PointsCase& c) {
    return "window " + std::string(c.timeWindow) + " at " + test_names::Number(c.rateHz) + " Hz";
}

class ChartPoints : public MeasureTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(ChartPoints, TimeWindowTimesRateGivesTheNumberOfPoints) {
    timeWindow.text = GetParam().timeWindow;
    diag::MeasureRateHz = GetParam().rateHz;
    ChooseForChart(0, 0);
    EXPECT_EQ(diag::TheChart.MaxPoints(), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(TimeWindows, ChartPoints,
                         ::testing::Values(PointsCase{"10", 50, 500}, PointsCase{"10", 37.5f, 375},
                                           PointsCase{"2.5", 300, 750}, PointsCase{"10 s", 50, 500},
                                           PointsCase{" 1 0", 50, 500}, PointsCase{"abc", 50, 0}, PointsCase{"", 50, 0},
                                           PointsCase{"-5", 50, 0}, PointsCase{"10", 0, 0},
                                           PointsCase{"0.01", 37.5f, 0}, PointsCase{"0.02", 37.5f, 1},
                                           PointsCase{"600", 300, 180'000},
                                           PointsCase{"1e300", 300, diag::ChartModel::kMaxPointLimit}),
                         test_names::NamedBy(DescribePoints));

using Chart = MeasureTest;

TEST_F(Chart, StartUpSetUpPlotsChannelZeroWithNoPoints) {
    diag::Main_SetupChart();
    EXPECT_EQ(diag::TheChart.Caption(), "Channel: 0");
    EXPECT_EQ(diag::TheChart.FontFace(), "Verdana");
    EXPECT_EQ(diag::TheChart.MaxPoints(), 0);
    EXPECT_TRUE(diag::TheChart.Points().empty());
}

TEST_F(Chart, SetUpTakesTheChosenChannelAndUnit) {
    diag::MeasureRateHz = 50;
    ChooseForChart(2, 7, " um/m");
    EXPECT_EQ(diag::PlotModuleIdx, 2);
    EXPECT_EQ(diag::PlotChannelIdx, 7);
    EXPECT_EQ(diag::TheChart.Caption(), "Channel: 7");
    EXPECT_EQ(diag::TheChart.Unit(), " um/m");
}

TEST_F(Chart, TimeStampsGoOnAcrossBatches) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    std::copy_n(Ramp(100).begin(), 100, diag::ValueBuffer.begin());
    diag::Main_UpdateChart(100);
    // The buffer still holds the same values. The times go on because the samples are counted
    // across batches, so this one starts at 100 / 50 = 2 s.
    diag::Main_UpdateChart(100);
    const std::vector<float> times = ChartTimes();
    ASSERT_EQ(times.size(), 200u);
    EXPECT_FLOAT_EQ(times[0], 0.0f);
    EXPECT_FLOAT_EQ(times[1], 0.02f);
    EXPECT_FLOAT_EQ(times[99], 1.98f);
    EXPECT_FLOAT_EQ(times[100], 2.0f);
    EXPECT_FLOAT_EQ(times[101], 2.02f);
    EXPECT_FLOAT_EQ(times[199], 3.98f);
    EXPECT_EQ(diag::PlotSampleCount, 200);
    EXPECT_EQ(chartWindow.refreshes, 3);  // the set-up and each update
}

TEST_F(Chart, OldestPointsAreDroppedBeyondTheTimeWindow) {
    timeWindow.text = "1";
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    std::copy_n(Ramp(80).begin(), 80, diag::ValueBuffer.begin());
    diag::Main_UpdateChart(80);
    diag::Main_UpdateChart(80);
    EXPECT_EQ(diag::TheChart.Points().size(), 50u);
    // Of 160 samples the last 50 stay, 110 to 159. Sample 110 has index 30 in the second batch,
    // hence the value 30.
    EXPECT_FLOAT_EQ(diag::TheChart.Points().front().time, 110 / 50.0f);
    EXPECT_FLOAT_EQ(diag::TheChart.Points().front().value, 30.0f);
    EXPECT_FLOAT_EQ(diag::TheChart.Points().back().time, 159 / 50.0f);
}

TEST_F(Chart, SetUpWhileMeasuringStartsAgainWithTheLastChoice) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    diag::Main_UpdateChart(100);
    // The choice alone does not switch the chart: PlotModuleIdx and PlotChannelIdx take it over in
    // Main_SetupChart, which also reads the new time window.
    diag::ChartModuleIdx = 1;
    diag::ChartChannelIdx = 3;
    timeWindow.text = "2";
    diag::Main_SetupChart();  // Enter in the time-window field
    EXPECT_TRUE(diag::TheChart.Points().empty());
    EXPECT_EQ(diag::TheChart.MaxPoints(), 100);
    EXPECT_EQ(diag::PlotModuleIdx, 1);
    EXPECT_EQ(diag::PlotChannelIdx, 3);
    diag::Main_UpdateChart(10);
    EXPECT_FLOAT_EQ(ChartTimes().front(), 0.0f);
}

TEST_F(Chart, RateChangeKeepsThePointsAndTimesTheNextValuesAtTheNewRate) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    diag::Main_UpdateChart(10);
    diag::MeasureRateHz = 100;
    diag::Main_UpdateChart(10);
    EXPECT_EQ(diag::TheChart.MaxPoints(), 500);
    EXPECT_FLOAT_EQ(ChartTimes()[10], 0.2f);  // after 10 samples at 50 Hz, then 100 a second
    EXPECT_FLOAT_EQ(ChartTimes()[11], 0.21f);
}

TEST_F(Chart, UnknownRateTimesTheValuesBySampleNumber) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    // Set to 0 after the set-up, since a set-up at rate 0 would leave room for no points. With no
    // rate to divide by, the sample number itself is the time.
    diag::MeasureRateHz = 0;
    diag::Main_UpdateChart(3);
    EXPECT_EQ(ChartTimes(), (std::vector<float>{0.0f, 1.0f, 2.0f}));
}

TEST_F(Chart, BatchLargerThanTheTimeStampBufferReachesTheChartWhole) {
    timeWindow.text = "100";
    diag::MeasureRateHz = 300;
    ChooseForChart(0, 0);
    std::copy_n(Ramp(3000).begin(), 3000, diag::ValueBuffer.begin());
    diag::Main_UpdateChart(3000);
    ASSERT_EQ(diag::TheChart.Points().size(), 3000u);
    for (std::size_t i = 0; i < 3000; i += 1024) {
        EXPECT_FLOAT_EQ(diag::TheChart.Points()[i].value, static_cast<float>(i));
        EXPECT_FLOAT_EQ(diag::TheChart.Points()[i].time, static_cast<float>(i / 300.0));
    }
}

// Ten minutes at 300 Hz, polled twice a second: every point of the window stays,
// and a spike of one sample from the first minute is still the window's highest.
TEST_F(Chart, LongestWindowKeepsEveryPoint) {
    timeWindow.text = "600";
    diag::MeasureRateHz = 300;
    ChooseForChart(0, 0);
    for (int poll = 0; poll < 2 * 660; ++poll) {
        // Refilled on each poll, which wipes the spike again after its one batch.
        std::fill_n(diag::ValueBuffer.begin(), 150, 1.0f);
        if (poll == 2 * 70) {
            diag::ValueBuffer[17] = 5.0f;
        }
        diag::Main_UpdateChart(150);
    }
    const diag::ChartTrace& points = diag::TheChart.Points();
    // 1320 polls of 150 make 198,000 samples; the limit of 600 * 300 drops the first 18,000, so
    // the window begins at 18,000 / 300 = 60 s.
    ASSERT_EQ(points.size(), 180'000u);
    EXPECT_FLOAT_EQ(points.front().time, 60.0f);
    const diag::ValueExtremes extremes = points.Extremes(0, points.size());
    EXPECT_EQ(extremes.high, 5.0f);
    // The spike is sample 140 * 150 + 17 = 21,017. highest is an index into the held points, 3,017
    // here, so the time has to be read through points.
    EXPECT_FLOAT_EQ(points[extremes.highest].time, (140 * 150 + 17) / 300.0f);
}

// Paused, the picture keeps the points of the moment, however long the pause,
// while the chart goes on taking every value; resumed, it shows them all.
TEST_F(Chart, PauseHoldsThePictureWhileThePointsGoOn) {
    timeWindow.text = "1";
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    std::copy_n(Ramp(50).begin(), 50, diag::ValueBuffer.begin());
    diag::Main_UpdateChart(20);
    const int refreshes = chartWindow.refreshes;
    diag::TheChart.Pause();
    diag::TheChart.Pause();  // a second pause keeps the first picture
    EXPECT_TRUE(diag::TheChart.Paused());
    EXPECT_EQ(chartWindow.refreshes, refreshes + 1);  // the picture shows the pause
    for (int poll = 0; poll < 3; ++poll) {
        diag::Main_UpdateChart(50);  // the window is full and rolls on
    }
    // The picture has the 20 points of the first update, though samples 20 to 169 came in since
    // and pushed those out of the live trace.
    const diag::ChartTrace& shown = diag::TheChart.Shown().Trace(0);
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_FLOAT_EQ(shown.back().time, 19 / 50.0f);
    EXPECT_EQ(diag::TheChart.Points().size(), 50u);
    EXPECT_FLOAT_EQ(diag::TheChart.Points().back().time, 169 / 50.0f);

    diag::TheChart.Resume();
    EXPECT_FALSE(diag::TheChart.Paused());
    // Compares addresses: once resumed, Shown is the live store itself and not a copy of it.
    EXPECT_EQ(&diag::TheChart.Shown(), &diag::TheChart.Traces());
    // One refresh for the pause, three for the updates during it and one for the resume; the
    // second Pause added none.
    EXPECT_EQ(chartWindow.refreshes, refreshes + 5);
}

TEST_F(Chart, SetUpWhilePausedShowsTheNewChartLive) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    diag::Main_UpdateChart(10);
    diag::TheChart.Pause();
    ChooseForChart(0, 3);
    EXPECT_FALSE(diag::TheChart.Paused());
    diag::Main_UpdateChart(5);
    EXPECT_EQ(diag::TheChart.Shown().Trace(0).size(), 5u);
}

// The read-out: the point nearest the mouse's time, moved point by point by the
// arrow keys and held at the ends; paused, it reads the picture, not the newest points.
TEST_F(Chart, CursorReadsThePointNearestItsTime) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0, " V");
    diag::TheChart.PutCursor(1);
    EXPECT_FALSE(diag::TheChart.ReadCursor());  // no points yet
    diag::TheChart.MoveCursor(1);
    EXPECT_FALSE(diag::TheChart.ReadCursor());
    std::copy_n(Ramp(100).begin(), 100, diag::ValueBuffer.begin());
    diag::Main_UpdateChart(100);

    struct Step {
        double putAt;  // NaN: move instead
        int move;
        float time;
        float value;
    };
    const double kMove = std::nan("");
    // Each step starts where the last left the cursor. 0.51 looks halfway between 0.50 and 0.52,
    // but 0.52 as a float is slightly smaller, so sample 26 is nearer. Three back from 0.54 is
    // 0.48, and moves or times beyond the trace stop at its first or last point.
    for (const Step& step :
         {Step{0.51, 0, 0.52f, 26}, Step{0.53, 0, 0.52f, 26}, Step{kMove, 1, 0.54f, 27}, Step{kMove, -3, 0.48f, 24},
          Step{-7, 0, 0, 0}, Step{kMove, -1, 0, 0}, Step{99, 0, 1.98f, 99}, Step{kMove, 5, 1.98f, 99}}) {
        if (std::isnan(step.putAt)) {
            diag::TheChart.MoveCursor(step.move);
        } else {
            diag::TheChart.PutCursor(step.putAt);
        }
        const auto reading = diag::TheChart.ReadCursor();
        ASSERT_TRUE(reading);
        EXPECT_FLOAT_EQ(static_cast<float>(reading->time), step.time) << step.putAt << " " << step.move;
        ASSERT_EQ(reading->values.size(), 1u);
        EXPECT_FLOAT_EQ(reading->values[0], step.value) << step.putAt << " " << step.move;
    }

    diag::TheChart.Pause();
    diag::Main_UpdateChart(100);
    // The cursor is already on the picture's last point, so it stays there although the chart
    // holds points up to 3.98 s. After Resume the same move finds sample 100 at 2 s.
    diag::TheChart.MoveCursor(1);  // the picture ends at 1.98 s
    EXPECT_FLOAT_EQ(static_cast<float>(diag::TheChart.ReadCursor()->time), 1.98f);
    diag::TheChart.Resume();
    diag::TheChart.MoveCursor(1);
    EXPECT_FLOAT_EQ(static_cast<float>(diag::TheChart.ReadCursor()->time), 2.0f);
    diag::TheChart.RemoveCursor();
    EXPECT_FALSE(diag::TheChart.ReadCursor());
    diag::TheChart.MoveCursor(-1);  // from none: the point before the newest
    EXPECT_FLOAT_EQ(static_cast<float>(diag::TheChart.ReadCursor()->time), 3.96f);
    ChooseForChart(0, 1);
    EXPECT_FALSE(diag::TheChart.ReadCursor());
}

// Paused, the wheel zooms around the mouse's time and a drag pans, inside the
// picture's span; zoomed out to the whole span, or resumed, the view goes.
TEST_F(Chart, PausedPictureZoomsAndPansItsTimeAxis) {
    timeWindow.text = "2";
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    std::copy_n(Ramp(100).begin(), 100, diag::ValueBuffer.begin());
    diag::Main_UpdateChart(100);  // the window of 0 to 2 s
    diag::TheChart.ZoomTime(1, 0.5);
    EXPECT_FALSE(diag::TheChart.TimeView());  // live: no zoom
    diag::TheChart.Pause();
    diag::Main_UpdateChart(50);  // the picture stays 0 to 2 s

    struct Step {
        double around;  // NaN: pan instead
        double by;      // zoom factor or seconds
        double first;
        double last;
    };
    const double kPan = std::nan("");
    for (const Step& step :
         {Step{0.5, 0.5, 0.25, 1.25}, Step{0.5, 0.5, 0.375, 0.875}, Step{kPan, 0.125, 0.5, 1.0}, Step{kPan, -5, 0, 0.5},
          Step{kPan, 99, 1.5, 2.0}, Step{9, 1.25, 1.375, 2.0}, Step{1.6, 1e-9, 1.5964, 1.6064}}) {
        if (std::isnan(step.around)) {
            diag::TheChart.PanTime(step.by);
        } else {
            diag::TheChart.ZoomTime(step.around, step.by);
        }
        const auto view = diag::TheChart.TimeView();
        ASSERT_TRUE(view) << step.around << " " << step.by;
        EXPECT_NEAR(view->first, step.first, 1e-6) << step.around << " " << step.by;
        EXPECT_NEAR(view->last, step.last, 1e-6) << step.around << " " << step.by;
    }
    const int refreshes = chartWindow.refreshes;
    diag::TheChart.ZoomTime(1.6, 1000);  // wider than the picture: the whole of it
    EXPECT_FALSE(diag::TheChart.TimeView());
    EXPECT_EQ(chartWindow.refreshes, refreshes + 1);
    diag::TheChart.PanTime(1);  // nothing to pan
    EXPECT_FALSE(diag::TheChart.TimeView());

    diag::TheChart.ZoomTime(1, 0.5);
    diag::TheChart.Resume();
    EXPECT_FALSE(diag::TheChart.TimeView());
}

// count values of samples first, first + 1 ... into ValueBuffer, each reading its sample
// number; the first flagged when values were dropped before it.
std::int32_t SampleValues(std::int64_t first, std::int32_t count, bool dropped = false) {
    for (std::int32_t i = 0; i < count; ++i) {
        diag::ValueBuffer[static_cast<std::size_t>(i)] = static_cast<float>(first + i);
    }
    StampSamples(first, count, dropped);
    return count;
}

// Each point's sample as its time tells, against the sample its value names; the
// points without a value (the breaks) apart.
struct SampledPoints {
    std::vector<double> offsets;  // time * rate - sample, of each point with a value
    std::vector<float> breaks;    // the times of the points without
};

SampledPoints Sampled(double rateHz) {
    SampledPoints sampled;
    for (const diag::ChartPoint& point : diag::TheChart.Points()) {
        if (std::isnan(point.value)) {
            sampled.breaks.push_back(point.time);
        } else {
            sampled.offsets.push_back(std::round(point.time * rateHz - point.value));
        }
    }
    return sampled;
}

struct DropCase {
    double rateHz;
    std::int64_t dropped;
    double clockError;  // samples the chart's clock is off from the library's
};

std::string DescribeDrop(const DropCase& c) {
    return test_names::Number(c.rateHz) + " Hz " + test_names::Number(static_cast<double>(c.dropped)) +
           " dropped clock off " + test_names::Number(c.clockError);
}

class ChartDrops : public MeasureTest, public ::testing::WithParamInterface<DropCase> {};

// After the library dropped values (a poll later than the channel buffer lasts), every
// later point stands at its sample, as the recording places them, and the curve breaks
// where the values are missing: a drop of a few samples or of many buffers, with the
// clock up to 31 samples off (the status bytes' span of 64 leaves less than 32 either side).
TEST_P(ChartDrops, LaterPointsStayAtTheirSamplesAndTheCurveBreaks) {
    const DropCase& c = GetParam();
    timeWindow.text = "100";
    diag::MeasureRateHz = static_cast<float>(c.rateHz);
    ChooseForChart(0, 0);
    const auto poll = static_cast<std::int32_t>(c.rateHz / 2);
    diag::Main_UpdateChart(SampleValues(0, poll));
    const std::int64_t after = poll + c.dropped;
    const auto buffered = static_cast<std::int32_t>(std::min<std::int64_t>(1000, after + poll));
    wallSeconds += (static_cast<double>(after + buffered - poll) + c.clockError) / c.rateHz;  // newest to newest
    diag::Main_UpdateChart(SampleValues(after, buffered, true));
    wallSeconds += 0.5;
    diag::Main_UpdateChart(SampleValues(after + buffered, poll));

    const SampledPoints sampled = Sampled(c.rateHz);
    ASSERT_EQ(sampled.offsets.size(), static_cast<std::size_t>(2 * poll + buffered));
    EXPECT_EQ(std::set<double>(sampled.offsets.begin(), sampled.offsets.end()), std::set<double>{0});
    ASSERT_EQ(sampled.breaks.size(), 1u);
    EXPECT_FLOAT_EQ(sampled.breaks.front(), static_cast<float>(poll / c.rateHz));  // the first sample missing
    EXPECT_EQ(diag::PlotSampleCount, after + buffered + poll);
}

INSTANTIATE_TEST_SUITE_P(Drops, ChartDrops,
                         ::testing::Values(DropCase{50, 1, 0}, DropCase{300, 500, 31}, DropCase{300, 500, -31},
                                           DropCase{50, 4000, 31}, DropCase{300, 31, 0}, DropCase{300, 32, 0},
                                           DropCase{300, 33, -31}, DropCase{300, 63, 0}, DropCase{300, 64, 0},
                                           DropCase{300, 65, 0}, DropCase{300, 64, 31}, DropCase{300, 65, -31},
                                           DropCase{300, 127, 0}, DropCase{300, 128, 0}, DropCase{10, 3, -5}),
                         test_names::NamedBy(DescribeDrop));

// "Measure Off", then "Measure On": the new run's samples count from 0 again; the curve
// breaks between the two runs and the new one starts where the clock puts its start,
// after the pause, not on from the last value.
TEST_F(Chart, ANewRunBreaksTheCurveAfterThePause) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    diag::Main_ChartRunStarted();
    wallSeconds += 0.5;
    diag::Main_UpdateChart(SampleValues(0, 25));
    wallSeconds += 0.5;
    diag::Main_UpdateChart(SampleValues(25, 25));  // 0 to 0.98 s
    wallSeconds += 3;                              // off for 3 s
    diag::Main_ChartRunStarted();
    wallSeconds += 0.5;
    diag::Main_UpdateChart(SampleValues(0, 25));

    const std::vector<float> times = ChartTimes();
    ASSERT_EQ(times.size(), 76u);
    EXPECT_FLOAT_EQ(times[49], 0.98f);
    EXPECT_TRUE(std::isnan(diag::TheChart.Points()[50].value));  // the break
    EXPECT_FLOAT_EQ(times[51], 3.98f);  // the run's start, 3 s after the last value was fetched
    EXPECT_FLOAT_EQ(times[75], 4.46f);
    EXPECT_EQ(diag::TheChart.Points()[51].value, 0.0f);
    EXPECT_EQ(diag::PlotSampleCount, 25);

    // A clock that says the run began before the last value still puts it after.
    wallSeconds -= 10;
    diag::Main_ChartRunStarted();
    diag::Main_UpdateChart(SampleValues(0, 5));
    EXPECT_GT(ChartTimes()[77], times.back());
}

// The time axis is the time window typed: from 0 while the window fills, then always
// the window's seconds, ending at the newest point (at most a sample short of it).
TEST_F(Chart, TimeAxisIsTheTimeWindow) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    EXPECT_FALSE(diag::TheChart.TimeAxisSpan());  // no points yet
    std::int64_t sample = 0;
    for (int poll = 0; poll < 60; ++poll, sample += 25) {
        diag::Main_UpdateChart(SampleValues(sample, 25));
        const auto span = diag::TheChart.TimeAxisSpan();
        ASSERT_TRUE(span);
        EXPECT_NEAR(span->last - span->first, 10, 1e-6) << poll;
        const double newest = diag::TheChart.Points().back().time;
        if (newest < 10) {
            EXPECT_EQ(span->first, 0) << poll;
        } else {
            EXPECT_GE(span->last, newest) << poll;
            EXPECT_LE(span->last - newest, 1 / 50.0 + 1e-5) << poll;
        }
    }
    timeWindow.text = "abc";
    diag::Main_ApplyTimeWindow();
    diag::Main_UpdateChart(SampleValues(sample, 25));
    EXPECT_FALSE(diag::TheChart.TimeAxisSpan());
}

struct SeparatorCase {
    const char* separator;
    const char* text;
    double seconds;
};

std::string DescribeSeparator(const SeparatorCase& c) {
    return std::string(c.text) + " with " + (std::string(c.separator) == "," ? "comma" : "point");
}

class TimeWindowText : public MeasureTest, public ::testing::WithParamInterface<SeparatorCase> {};

// The field takes the user's decimal separator too; what "." gave it gives as before.
TEST_P(TimeWindowText, TakesTheUsersDecimalSeparator) {
    diag::SetDecimalSeparator(GetParam().separator);
    EXPECT_DOUBLE_EQ(diag::TimeWindowSeconds(GetParam().text), GetParam().seconds) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Separators, TimeWindowText,
                         ::testing::Values(SeparatorCase{",", "2,5", 2.5}, SeparatorCase{",", "0,5", 0.5},
                                           SeparatorCase{",", "2.5", 2.5}, SeparatorCase{",", "10", 10},
                                           SeparatorCase{",", " 2 , 5 s", 2.5}, SeparatorCase{",", "1.234,5", 1.234},
                                           SeparatorCase{",", ",5", 0.5}, SeparatorCase{",", "2,5,7", 2.5},
                                           SeparatorCase{",", "-2,5", -2.5}, SeparatorCase{",", "abc", 0},
                                           SeparatorCase{",", "a,5", 0}, SeparatorCase{".", "2,5", 2},
                                           SeparatorCase{".", "2.5", 2.5}, SeparatorCase{"::", "2::25", 2.25},
                                           SeparatorCase{",", "1e1", 10}),
                         test_names::NamedBy(DescribeSeparator));

// A text that gives no time window: the plot says why, in place of the hint.
TEST_F(Chart, NoTimeWindowNamesWhyThePlotIsEmpty) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    EXPECT_STREQ(diag::TheChart.EmptyPlotText(), diag::kChartHintText);
    for (const char* text : {"0", "-1", "abc", "", "0,0"}) {
        timeWindow.text = text;
        diag::Main_ApplyTimeWindow();
        EXPECT_STREQ(diag::TheChart.EmptyPlotText(), "Time window: a number of seconds above 0") << text;
        EXPECT_EQ(diag::TheChart.MaxPoints(), 0) << text;
    }
    timeWindow.text = "2";
    diag::Main_ApplyTimeWindow();
    EXPECT_STREQ(diag::TheChart.EmptyPlotText(), diag::kChartHintText);
    diag::MeasureRateHz = 0;  // a rate not known gives no points, but the window is fine
    ChooseForChart(0, 0);
    EXPECT_STREQ(diag::TheChart.EmptyPlotText(), diag::kChartHintText);
}

TEST_F(Chart, CountsOutsideValueBufferAreCut) {
    // 100 s at 300 Hz has room for 30,000 points, so what cuts the batch is the buffer and not the
    // chart's limit.
    timeWindow.text = "100";
    diag::MeasureRateHz = 300;
    ChooseForChart(0, 0);
    diag::Main_UpdateChart(-5);
    EXPECT_TRUE(diag::TheChart.Points().empty());
    diag::Main_UpdateChart(50000);
    EXPECT_EQ(diag::TheChart.Points().size(), diag::kValueBufferSize);
    // The count takes in the 10,001 values plotted, not the 50,000 asked for, so the times of a
    // next batch would follow without a gap.
    EXPECT_EQ(diag::PlotSampleCount, 10001);
}

}  // namespace
