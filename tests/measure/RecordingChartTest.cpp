// A values file of the recorder in the chart: its first channel plotted, more
// added and removed, gaps as breaks, the read-out in the file's own texts; a
// refused file or a cancelled reading leaves the chart as it was.
#include "MeasureFixture.h"
#include "RecordedFiles.h"
#include "core/CsvText.h"
#include "measure/ChartModel.h"
#include "measure/RecordingChart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder holding run.csv and run.info.csv, generated by the real recorder
// from kPlan: three channels, 600 samples at 300 Hz, with known drops. The tests then drive the
// program through its Main_ functions and read the outcome from the shared diag::TheChart,
// comparing it with the values kept in file.fed. Opening has to come first, because plotting
// columns, zooming and the read-out all act on the recording that is open. Tests that need a
// special file write their own beside run.csv, some without an information file.
class RecordingChart : public MeasureTest {
protected:
    // The process id in the name keeps test processes running in parallel out of each other's
    // folder. The live channel chosen at the end is what TheLiveChartComesBack expects to find
    // again as "Channel: 0".
    RecordingChart() : folder(fs::temp_directory_path() / ("recording-chart-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
        file = fake::RecordWithTheRecorder(kPlan);
        Write("run.csv", file.values);
        Write("run.info.csv", file.info);
        ChooseForChart(0, 0, " mV/V");
    }
    ~RecordingChart() override { fs::remove_all(folder); }

    // Binary mode keeps the "\r\n" line ends byte for byte. The temporary stream is closed at the
    // end of the statement, so the file is complete before a test opens it.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    // A curve's empty cells, and the breaks put in beside its rows (the gaps the information file names).
    static std::pair<std::size_t, std::size_t> Breaks(std::size_t curve) {
        const diag::ChartTrace& trace = diag::TheChart.Traces().Trace(curve);
        std::size_t empty = 0;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            empty += diag::IsEmptyCell(trace[i].value) ? 1 : 0;
        }
        // The 600 is kPlan's 4 polls of 150 samples, so this helper fits only curves of run.csv. A
        // trace with fewer points would wrap the unsigned difference round to a huge number.
        return {empty, trace.size() - 600};
    }

    // Channel 1 drops 37 values before the third poll; module 3 channel 9 five before the second.
    static inline const fake::RecordedPlan kPlan{
        {{0, 0, " mV/V"}, {0, 1, " mV/V"}, {3, 9, " V"}}, 4, 150, {{1, {2, 37}}, {2, {1, 5}}}, 5};
    fs::path folder;
    // The fed samples hold no value where kPlan drops them: 300 to 336 in column 1 and 150 to 154
    // in column 2. Check a sample against these ranges before dereferencing it.
    fake::RecordedFile file;
};

// Of the three columns in the file only the first is plotted on opening, while
// Main_RecordingColumns lists them all.
TEST_F(RecordingChart, ShowsTheFirstChannelOfTheFileWhole) {
    const diag::RecordingOpened opened = diag::Main_OpenRecording(folder / "run.csv");
    ASSERT_EQ(opened.outcome, diag::ReadOutcome::Read) << opened.message;
    EXPECT_EQ(opened.message, "");
    EXPECT_TRUE(diag::Main_ShowingRecording());
    EXPECT_EQ(diag::TheChart.Caption(), "Recording run.csv");
    ASSERT_EQ(diag::TheChart.Curves().size(), 1u);
    EXPECT_EQ(diag::TheChart.Curves()[0].legend, "Module: 0  Channel: 0");
    EXPECT_EQ(diag::TheChart.Curves()[0].unit, " mV/V");
    const diag::ChartTrace& trace = diag::TheChart.Points();
    ASSERT_EQ(trace.size(), 600u);
    for (std::size_t row = 0; row < trace.size(); ++row) {
        // Exact equality works because the division is done in double and rounded to float once,
        // so the expectation has to be computed in the same way.
        EXPECT_EQ(trace[row].time, static_cast<float>(row / 300.0));
        // A NaN's bit pattern is not expected to survive the way through text, so those rows are
        // left out. The others are compared as bits, which also tells -0 from 0. Column 0 has no
        // drops, so each of its samples can be dereferenced.
        if (!std::isnan(*file.fed[0][row])) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(trace[row].value), std::bit_cast<std::uint32_t>(*file.fed[0][row]));
        }
    }
    EXPECT_TRUE(diag::TheChart.Recorded());
    EXPECT_FALSE(diag::TheChart.Paused());
    EXPECT_FALSE(diag::TheChart.TimeAxisSpan());  // the whole file
    ASSERT_EQ(diag::Main_RecordingColumns().size(), 3u);
    EXPECT_EQ(diag::Main_RecordingColumns()[2].name, "Module 3 Channel 9 (V)");
}

// No span means the whole file is in view. Zooming sets a span, panning shifts it without leaving
// the recording, and Resume clears it again.
TEST_F(RecordingChart, ZoomPanAndBackToTheWholeFile) {
    ASSERT_EQ(diag::Main_OpenRecording(folder / "run.csv").outcome, diag::ReadOutcome::Read);
    diag::TheChart.ZoomTime(1.0, 0.001);  // to the shortest view, about a few samples
    ASSERT_TRUE(diag::TheChart.TimeAxisSpan());
    EXPECT_NEAR(diag::TheChart.TimeAxisSpan()->last - diag::TheChart.TimeAxisSpan()->first,
                diag::ChartModel::kShortestTimeView, 1e-9);
    // Only the shift is checked, relative to this start, so the test does not depend on where
    // exactly the zoom placed the view.
    const double first = diag::TheChart.TimeAxisSpan()->first;
    diag::TheChart.PanTime(0.5);
    EXPECT_NEAR(diag::TheChart.TimeAxisSpan()->first, first + 0.5, 1e-9);
    diag::TheChart.Pause();  // Space: a recording holds still already
    EXPECT_FALSE(diag::TheChart.Paused());
    diag::TheChart.Resume();  // the double click
    EXPECT_FALSE(diag::TheChart.TimeAxisSpan());
    EXPECT_TRUE(diag::TheChart.Recorded());
}

TEST_F(RecordingChart, TheReadOutSaysWhatTheFileSays) {
    ASSERT_EQ(diag::Main_OpenRecording(folder / "run.csv").outcome, diag::ReadOutcome::Read);
    ASSERT_EQ(diag::Main_PlotRecordingColumns({0, 1}).outcome, diag::ReadOutcome::Read);
    // Row n stands at n / 300 s, so the cursor starts on sample 100 and the step of one puts it on
    // 101, which both plotted channels have.
    diag::TheChart.PutCursor(100 / 300.0);
    diag::TheChart.MoveCursor(1);  // the arrow key: the next sample
    const auto reading = diag::TheChart.ReadCursor();
    ASSERT_TRUE(reading);
    const std::string expected = diag::ShortestText(101 / 300.0) + " s:  " + diag::ShortestText(*file.fed[0][101]) +
                                 " mV/V:  " + diag::ShortestText(*file.fed[1][101]) + " mV/V";
    EXPECT_EQ(diag::TheChart.RecordedReadOut()(*reading), expected);
    // Where the library dropped channel 1's values, its cell is empty.
    diag::TheChart.PutCursor(310 / 300.0);
    // Sample 310 lies in column 1's drop (300 to 336), while column 0 has a value there. The empty
    // cell reads "-" but keeps its unit.
    EXPECT_EQ(diag::TheChart.RecordedReadOut()(*diag::TheChart.ReadCursor()),
              diag::ShortestText(310 / 300.0) + " s:  " + diag::ShortestText(*file.fed[0][310]) + " mV/V:  - mV/V");
}

// Curves follow the order of the request, not that of the header: with {0, 2, 1}, curve 1 is
// column 2 with its 5 empty cells and curve 2 is column 1 with its 37.
TEST_F(RecordingChart, ChannelsPlottedLaterAreReadFromTheFileAndGapsBreakTheirCurves) {
    ASSERT_EQ(diag::Main_OpenRecording(folder / "run.csv").outcome, diag::ReadOutcome::Read);
    EXPECT_EQ(Breaks(0), std::make_pair(std::size_t{0}, std::size_t{0}));
    ASSERT_EQ(diag::Main_PlotRecordingColumns({0, 2, 1}).outcome, diag::ReadOutcome::Read);
    EXPECT_EQ(diag::Main_PlottedRecordingColumns(), (std::vector<std::size_t>{0, 2, 1}));
    ASSERT_EQ(diag::TheChart.Curves().size(), 3u);
    EXPECT_EQ(diag::TheChart.Curves()[1].legend, "Module: 3  Channel: 9");
    EXPECT_EQ(diag::TheChart.Curves()[1].unit, " V");
    // The gap's empty cells break the curve, and the gap record adds nothing to them.
    EXPECT_EQ(Breaks(1), std::make_pair(std::size_t{5}, std::size_t{0}));
    EXPECT_EQ(Breaks(2), std::make_pair(std::size_t{37}, std::size_t{0}));
    // The first channel goes; the one after it takes its place.
    ASSERT_EQ(diag::Main_PlotRecordingColumns({2, 1}).outcome, diag::ReadOutcome::Read);
    EXPECT_EQ(diag::Main_PlottedRecordingColumns(), (std::vector<std::size_t>{2, 1}));
    EXPECT_EQ(diag::TheChart.Curves()[0].legend, "Module: 3  Channel: 9");
    // The chart's unit comes from the curve that is now first, so it changes from " mV/V" to " V"
    // when column 0 goes.
    EXPECT_EQ(diag::TheChart.Unit(), " V");
    // All new ones: the old one leaves once they are in.
    ASSERT_EQ(diag::Main_PlotRecordingColumns({0}).outcome, diag::ReadOutcome::Read);
    EXPECT_EQ(diag::Main_PlottedRecordingColumns(), (std::vector<std::size_t>{0}));
    EXPECT_EQ(diag::TheChart.Curves().size(), 1u);
}

// Without a rate, a drop of a whole turn of the status bytes' sample index leaves no
// empty cell: only the information file tells of it.
TEST_F(RecordingChart, AGapOnlyTheInformationFileNamesBreaksTheCurve) {
    // The header starts with "Sample" instead of "Time (s)", so the time axis counts rows. Each
    // value is twice its row number, which makes a shifted row easy to spot.
    std::string values = "Sample,Module 0 Channel 0 (V)\r\n";
    for (int row = 0; row < 10; ++row) {
        values += std::to_string(row) + "," + std::to_string(row * 2) + "\r\n";
    }
    Write("turn.csv", values);
    // The first record names the plotted channel and puts a break before row 5. The second names a
    // channel that the file has no column for, and it must not add a break to this curve.
    Write("turn.info.csv",
          "Item,Value\r\nGap,Module 0 Channel 0: 0 (or that plus a multiple of 64) values dropped "
          "before 5 s\r\nGap,Module 0 Channel 1: 5 values dropped before 2 s\r\n");
    ASSERT_EQ(diag::Main_OpenRecording(folder / "turn.csv").outcome, diag::ReadOutcome::Read);
    const diag::ChartTrace& trace = diag::TheChart.Points();
    // Ten rows and one break make 11 points. The break is an added NaN point at 4.5, halfway
    // between rows 4 and 5, so row 5 with its value 10 moves to index 6.
    ASSERT_EQ(trace.size(), 11u);
    EXPECT_EQ(trace[5].time, 4.5f);
    EXPECT_TRUE(std::isnan(trace[5].value));
    EXPECT_EQ(trace[6].time, 5.0f);
    EXPECT_EQ(trace[6].value, 10.0f);
}

// Asking for too many columns is not an error: the call still answers Read, and the plot stops at
// eight. The file is opened without an information file beside it.
TEST_F(RecordingChart, NoMoreThanEightChannels) {
    fake::RecordedPlan plan{{}, 1, 10, {}, 2};
    for (std::int16_t channel = 0; channel < 10; ++channel) {
        plan.channels.push_back({1, channel, " V"});
    }
    Write("ten.csv", fake::RecordWithTheRecorder(plan).values);
    ASSERT_EQ(diag::Main_OpenRecording(folder / "ten.csv").outcome, diag::ReadOutcome::Read);
    ASSERT_EQ(diag::Main_PlotRecordingColumns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}).outcome, diag::ReadOutcome::Read);
    EXPECT_EQ(diag::Main_PlottedRecordingColumns().size(), 8u);
    EXPECT_EQ(diag::TheChart.Curves().size(), 8u);
}

TEST_F(RecordingChart, ACutFileOpensWithWhatItHasAndSaysSo) {
    Write("cut.csv", file.values.substr(0, file.values.size() - 5));
    const diag::RecordingOpened opened = diag::Main_OpenRecording(folder / "cut.csv");
    ASSERT_EQ(opened.outcome, diag::ReadOutcome::Read);
    EXPECT_EQ(opened.message,
              "cut.csv ends in a cut row (line 601), as a fault leaves it: the 599 rows before it "
              "are shown.");
    EXPECT_EQ(diag::TheChart.Points().size(), 599u);
}

TEST_F(RecordingChart, ARefusedFileOrACancelledReadingLeavesTheChartAsItWas) {
    ASSERT_EQ(diag::Main_OpenRecording(folder / "run.csv").outcome, diag::ReadOutcome::Read);
    // The view is narrowed first, so that a failed opening that reset it to the whole file would
    // show up in the last check.
    diag::TheChart.ZoomTime(1.0, 0.5);
    const auto view = diag::TheChart.TimeAxisSpan();
    Write("other.csv", "Name,Age\r\nAnna,31\r\n");
    const diag::RecordingOpened refused = diag::Main_OpenRecording(folder / "other.csv");
    EXPECT_EQ(refused.outcome, diag::ReadOutcome::Refused);
    // Finding the text at position 0 means the message starts with it. The rest is left open, here
    // and for the missing file below.
    EXPECT_EQ(refused.message.rfind("other.csv, line 1: it is not a values file of tarvexdiag", 0), 0u)
        << refused.message;
    const diag::RecordingOpened missing = diag::Main_OpenRecording(folder / "none.csv");
    EXPECT_EQ(missing.message.rfind("none.csv: it cannot be opened: ", 0), 0u) << missing.message;
    // A progress callback that answers false cancels the reading. The test needs it to be asked at
    // least once, even for a file this small.
    const diag::RecordingOpened cancelled =
        diag::Main_OpenRecording(folder / "run.csv", [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_EQ(cancelled.outcome, diag::ReadOutcome::Cancelled);
    // Adding a column has to be cancellable too: column 1 must not be left half read, so the chart
    // still has one curve afterwards.
    EXPECT_EQ(diag::Main_PlotRecordingColumns({0, 1}, [](std::uint64_t, std::uint64_t) { return false; }).outcome,
              diag::ReadOutcome::Cancelled);
    EXPECT_EQ(diag::TheChart.Caption(), "Recording run.csv");
    EXPECT_EQ(diag::TheChart.Curves().size(), 1u);
    EXPECT_EQ(diag::TheChart.Points().size(), 600u);
    EXPECT_EQ(diag::TheChart.TimeAxisSpan(), view);
}

// Each record is shown as "item: value", so "Measure rate,300 Hz" in the file becomes "Measure
// rate: 300 Hz".
TEST_F(RecordingChart, TheInformationFileOnRequest) {
    ASSERT_EQ(diag::Main_OpenRecording(folder / "run.csv").outcome, diag::ReadOutcome::Read);
    const std::string text = diag::Main_RecordingInformationText();
    EXPECT_NE(text.find("Measure rate: 300 Hz"), std::string::npos) << text;
    EXPECT_NE(text.find("Gap: Module 3 Channel 9: 5 values dropped before"), std::string::npos) << text;
    // The recording stays open while its information file goes. The changed answer shows that the
    // text is read from the disk at each request, not kept from the opening.
    fs::remove(folder / "run.info.csv");
    EXPECT_EQ(
        diag::Main_RecordingInformationText().rfind("There is no information file beside run.csv (run.info.csv: ", 0),
        0u);
}

// Both ways back are tried, each from a freshly opened recording. The live chart has no points,
// since no measurement has run in this test.
TEST_F(RecordingChart, TheLiveChartComesBack) {
    ASSERT_EQ(diag::Main_OpenRecording(folder / "run.csv").outcome, diag::ReadOutcome::Read);
    diag::Main_LeaveRecording();
    EXPECT_FALSE(diag::Main_ShowingRecording());
    EXPECT_FALSE(diag::TheChart.Recorded());
    EXPECT_EQ(diag::TheChart.Caption(), "Channel: 0");
    EXPECT_TRUE(diag::TheChart.Points().empty());
    // A double click on a channel node sets the live chart up as well.
    ASSERT_EQ(diag::Main_OpenRecording(folder / "run.csv").outcome, diag::ReadOutcome::Read);
    diag::Main_SetupChart();
    EXPECT_FALSE(diag::Main_ShowingRecording());
    // Leaving a recording also has to empty its column list, or columns of a closed file could
    // still be offered for plotting.
    EXPECT_TRUE(diag::Main_RecordingColumns().empty());
}

}  // namespace
