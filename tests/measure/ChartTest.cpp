// The chart set-up and the chart update: number of points, plotted channel, time stamps.
#include "MeasureFixture.h"
#include "core/Globals.h"
#include "device/ValueBuffer.h"
#include "measure/Chart.h"

#include <algorithm>
#include <cmath>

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

class ChartPoints : public MeasureTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(ChartPoints, TimeWindowTimesRateGivesTheNumberOfPoints) {
    timeWindow.text = GetParam().timeWindow;
    diag::MeasureRateHz = GetParam().rateHz;
    ChooseForChart(0, 0);
    EXPECT_EQ(diag::TheChart.MaxPoints(), GetParam().points);
}

// Seconds times rate is rounded: 0.01 * 37.5 = 0.375 gives 0 points, 0.02 * 37.5 = 0.75 gives 1.
// Blanks inside a number are skipped and text after it is ignored. No number, a negative one or a
// rate of 0 gives 0 points, and a huge product stops at the limit.
INSTANTIATE_TEST_SUITE_P(TimeWindows, ChartPoints,
                         ::testing::Values(PointsCase{"10", 50, 500}, PointsCase{"10", 37.5f, 375},
                                           PointsCase{"2.5", 300, 750}, PointsCase{"10 s", 50, 500},
                                           PointsCase{" 1 0", 50, 500}, PointsCase{"abc", 50, 0}, PointsCase{"", 50, 0},
                                           PointsCase{"-5", 50, 0}, PointsCase{"10", 0, 0},
                                           PointsCase{"0.01", 37.5f, 0}, PointsCase{"0.02", 37.5f, 1},
                                           PointsCase{"600", 300, 180'000},
                                           PointsCase{"1e300", 300, diag::ChartModel::kMaxPointLimit}));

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
    // No set-up follows, so the limit stays at the 500 points worked out for 50 Hz, while the
    // running sample count is divided by the new rate.
    diag::MeasureRateHz = 100;
    diag::Main_UpdateChart(10);
    EXPECT_EQ(diag::TheChart.MaxPoints(), 500);
    EXPECT_FLOAT_EQ(ChartTimes()[10], 0.1f);  // sample 10 at 100 Hz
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
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    std::copy_n(Ramp(101).begin(), 101, diag::ValueBuffer.begin());
    diag::Main_UpdateChart(101);  // 0 to 2 s
    diag::TheChart.ZoomTime(1, 0.5);
    EXPECT_FALSE(diag::TheChart.TimeView());  // live: no zoom
    diag::TheChart.Pause();
    // The chart itself now runs to 3 s, so a view that followed it could pan past 2 s.
    diag::Main_UpdateChart(50);  // the picture stays 0 to 2 s

    struct Step {
        double around;  // NaN: pan instead
        double by;      // zoom factor or seconds
        double first;
        double last;
    };
    const double kPan = std::nan("");
    // Each step works on the view before it. Zooming keeps the given time at its place in the
    // view: halving 0 to 2 around 0.5 gives 0.5 - 0.25 to 0.5 + 0.75. Panning keeps the width and
    // stops at the picture's ends. A time of 9 counts as 2, so 1.5 to 2 widened by 1.25 is 1.375
    // to 2. The factor 1e-9 stops at a width of 0.01 s.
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
    // 0.01 s times 1000 is wider than the picture's 2 s, so the view is dropped altogether instead
    // of being set to 0 to 2.
    diag::TheChart.ZoomTime(1.6, 1000);  // wider than the picture: the whole of it
    EXPECT_FALSE(diag::TheChart.TimeView());
    EXPECT_EQ(chartWindow.refreshes, refreshes + 1);
    diag::TheChart.PanTime(1);  // nothing to pan
    EXPECT_FALSE(diag::TheChart.TimeView());

    diag::TheChart.ZoomTime(1, 0.5);
    diag::TheChart.Resume();
    EXPECT_FALSE(diag::TheChart.TimeView());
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
