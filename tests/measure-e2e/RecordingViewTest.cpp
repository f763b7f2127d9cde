// A values file of the recorder in tarvexdiag.exe's chart under Wine: opened by the
// menu, by a drop onto the window and from the command line; the read-out at a
// chosen sample, a gap as a break on the screen, the zoom down to one sample and back
// to the whole file; a reading cancelled and a file refused leave the chart as it was.
#include "DiagDriver.h"
#include "MeasureProbe.h"
#include "RealMouse.h"
#include "RemoteBuffer.h"
#include "SaveDialog.h"
#include "core/CsvText.h"
#include "measure/win32/MeasureWindowIds.h"
#include "tests/measure/RecordedFiles.h"
#include "ui/MenuTable.h"
#include "ui/win32/RecordingDialogIds.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using e2e::DiagDriver;
using e2e::MeasureProbe;

// The first channel's curve as the display shows it.
constexpr std::uint32_t kCurveColour = 0x0046c8;

// Three channels at 10 Hz for 40 s, a second channel that lost 30 values in the middle.
const fake::RecordedPlan kPlan{{{0, 0, " mV/V"}, {0, 1, " mV/V"}, {1, 4, " V"}}, 8, 50, {{1, {4, 30}}}, 27, 10};

// Each test gets its own program folder, a freshly recorded run.csv with its run.info.csv, and a
// running program. The tests act on the program through its windows, then wait for the outcome
// with a deadline, because the program works in a process of its own.
class RecordingView : public ::testing::Test {
protected:
    // The base runs with an empty command line; a derived fixture passes arguments to have a file
    // opened at the start.
    explicit RecordingView(const std::wstring& arguments = L"")
        : folder(e2e::MakeProgramFolder(L"recording-view", true, true)),
          recorded(fake::RecordWithTheRecorder(kPlan)),
          values(WriteFile(L"run.csv", recorded.values)),
          info(WriteFile(L"run.info.csv", recorded.info)),
          program(folder, L"", arguments.empty() ? L"" : arguments),
          probe(program) {
        program.WaitForWindow();
    }

    std::wstring WriteFile(const std::wstring& name, const std::string& text) const {
        std::wstring path = folder.path + L"\\" + name;
        // The stream is a temporary, so it is closed and flushed by the end of this statement,
        // before another process gets the path. Binary mode keeps the line ends exactly as they
        // are in the text.
        std::ofstream(std::filesystem::path(path), std::ios::binary) << text;
        return path;
    }

    // This only answers the file dialog. The caller must wait for what follows: the recording in
    // the chart, a message or the progress window.
    void OpenByMenu(const std::wstring& path) {
        program.ChooseMenuItem(diag::CMD_OPEN_RECORDING);
        e2e::AnswerSaveDialog(GetProcessId(program.Process()), L"Open Recording", path);
    }

    // The defaults fit kPlan: 40 s at 10 Hz give 400 rows, and a row without a value still counts
    // as a point.
    void WaitForRecording(const std::wstring& caption = L"Recording run.csv", int points = 400) {
        program.WaitUntil([&] { return probe.ChartCaption() == caption && probe.ChartPointCount() == points; }, 20s,
                          "the recording in the chart");
    }

    // Every point of the first curve is the first channel's value, at its row's time.
    void ExpectTheFirstChannel() const {
        const std::vector<e2e::ChartPoint> points = probe.ChartPoints();
        // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop
        // from running past the fed values.
        ASSERT_EQ(points.size(), 400u);
        for (std::size_t row = 0; row < points.size(); ++row) {
            // The expected time is divided as a double and rounded to float once, so exact
            // equality is required: row 3 must give the float nearest to 0.3.
            EXPECT_EQ(points[row].time, static_cast<float>(row / 10.0)) << row;
            const float fed = *recorded.fed[0][row];
            if (!std::isnan(fed)) {
                // Comparing the bits demands that the value survives the way through the file's
                // text unchanged; it would even tell 0 from -0, which == does not.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(points[row].value), std::bit_cast<std::uint32_t>(fed)) << row;
            }
        }
    }

    // The order of these members matters: they are built from top to bottom. The folder must exist
    // before the files are written, and the files before the program starts, since it may open one
    // at once. Destruction runs the other way, so the program goes before its folder.
    e2e::ProgramFolder folder;
    fake::RecordedFile recorded;
    std::wstring values;
    std::wstring info;
    DiagDriver program;
    MeasureProbe probe;
};

TEST_F(RecordingView, OpenedByTheMenuItShowsTheFirstChannelAndReadsOutTheFile) {
    e2e::BringToFront(program.MainWindow());
    OpenByMenu(values);
    WaitForRecording();
    ExpectTheFirstChannel();
    EXPECT_EQ(probe.ChartCurveCount(), 1);
    // A click on the plot puts the read-out there; the arrow key goes a sample on.
    probe.TypeKeyOnChart(VK_RIGHT);
    // The cursor time is NaN as long as there is no read-out.
    program.WaitUntil([&] { return !std::isnan(probe.ChartCursorTime()); }, 5s, "the read-out");
    const float time = probe.ChartCursorTime();
    // Rounding recovers the row from the float time: about 20.1 s times 10 gives row 201. The text
    // below is then built from 201 / 10.0 as a double, so that it reads 20.1 without the float's
    // extra digits.
    const auto row = static_cast<std::size_t>(std::lround(time * 10));
    EXPECT_EQ(e2e::Narrow(probe.ChartShownText(diag::kReadOutText)),
              diag::ShortestText(row / 10.0) + " s:  " + diag::ShortestText(*recorded.fed[0][row]) + " mV/V");
    MeasureProbe::TypeKey(VK_LEFT);
    program.WaitUntil([&] { return probe.ChartCursorTime() < time; }, 5s, "a sample back");
    EXPECT_FLOAT_EQ(probe.ChartCursorTime(), static_cast<float>((row - 1) / 10.0));
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(RecordingView, TheWheelZoomsToOneSampleAndADoubleClickShowsTheWholeFile) {
    e2e::BringToFront(program.MainWindow());
    OpenByMenu(values);
    WaitForRecording();
    const auto whole = probe.ChartTimeAxis();
    EXPECT_LE(whole.first, 0.0f);
    // The last of the 400 rows lies at 399 / 10 = 39.9 s.
    EXPECT_GE(whole.second, 39.9f);
    const POINT middle = probe.OnPlot(0.5);
    e2e::TurnWheel(middle, 40);
    // Samples are 0.1 s apart, so an axis shorter than 0.011 s has room for one at most.
    program.WaitUntil([&] { return probe.ChartTimeAxis().second - probe.ChartTimeAxis().first < 0.011f; }, 10s,
                      "the zoom to one sample");
    const auto zoomed = probe.ChartTimeAxis();
    int inView = 0;
    for (const e2e::ChartPoint& point : probe.ChartPoints()) {
        inView += point.time >= zoomed.first && point.time <= zoomed.second ? 1 : 0;
    }
    // None in view is right as well, as the axis may lie between two samples.
    EXPECT_LE(inView, 1);
    // Waiting longer than the system's double-click time keeps an earlier click from being paired
    // with the coming ones.
    std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 100));
    e2e::DoubleClick(middle);
    program.WaitUntil([&] { return probe.ChartTimeAxis() == whole; }, 5s, "the whole file");
    EXPECT_TRUE(program.TakeMessages().empty());
}

// Channel 1 lost 30 values from 20 s on: no pixel of its curve there, but on both sides.
TEST_F(RecordingView, AGapIsABreakOnTheScreen) {
    e2e::BringToFront(program.MainWindow());
    OpenByMenu(values);
    WaitForRecording();
    // Only channel 1 plotted: the recorded channels' dialog, as the user chooses there.
    program.ChooseMenuItem(diag::CMD_RECORDED_CHANNELS);
    HWND dialog = nullptr;
    // The lambda stores the handle it finds in dialog, which the steps below use.
    program.WaitUntil([&] { return (dialog = program.ProgramWindow(L"#32770", L"Recorded Channels")) != nullptr; }, 5s,
                      "the channels' dialog", DiagDriver::Boxes::Leave);
    HWND list = GetDlgItem(dialog, IDC_RECORDED_CHANNEL_LIST);
    // Index -1 clears the whole selection, then entry 1 alone is selected. Both messages carry
    // plain numbers, so they work across the process border.
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    SendMessageW(list, LB_SETSEL, TRUE, 1);
    // Posting returns at once, while sending would block until the program had handled the button.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    program.WaitUntil([&] { return !IsWindow(dialog); }, 5s, "the dialog's end", DiagDriver::Boxes::Leave);
    // The point count alone can't tell the channels apart, as both have 400. The missing value at
    // row 200, where the gap begins, shows that curve 0 is now channel 1.
    program.WaitUntil([&] { return probe.ChartPointCount() == 400 && std::isnan(probe.ChartPointAt(0, 200).value); },
                      10s, "channel 1 alone");
    const RECT plot = probe.ChartPlot();
    RECT chart{};
    GetWindowRect(program.Control(diag::kPesgo1Id), &chart);
    // The chart's data can be in place before the picture is painted, and the capture below reads
    // the screen.
    std::this_thread::sleep_for(300ms);
    const e2e::ScreenPixels shot = e2e::CaptureScreen(chart);
    const auto [first, last] = probe.ChartTimeAxis();
    // Maps a time linearly to a pixel column, the axis ends falling on the plot's first and last
    // column. With an axis from 0 to 40 s and a plot 401 pixels wide, 20 s lies 200 columns right
    // of plot.left.
    const auto columnOf = [&, first = first, last = last](double seconds) {
        return plot.left + static_cast<int>((seconds - first) / (last - first) * (plot.right - plot.left - 1));
    };
    const auto curvePixels = [&](int fromX, int toX) {
        int count = 0;
        for (int x = fromX; x <= toX; ++x) {
            for (int y = plot.top; y < plot.bottom; ++y) {
                count += shot.At(x, y) == kCurveColour ? 1 : 0;
            }
        }
        return count;
    };
    // The neighbouring values lie at 19.9 s and 23.0 s, so the searched stretch keeps 0.3 s away
    // from each and the curve's line width does not count.
    EXPECT_EQ(curvePixels(columnOf(20.2), columnOf(22.7)), 0);  // rows 200 to 229 are empty
    // Curve pixels on both sides show that the zero above comes from the gap and not from an empty
    // plot or another colour.
    EXPECT_GT(curvePixels(columnOf(10), columnOf(19.5)), 0);
    EXPECT_GT(curvePixels(columnOf(23.5), columnOf(30)), 0);
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(RecordingView, AFileDroppedOntoTheWindowIsOpened) {
    // The list of dropped names ends with an empty name, so two terminators are needed: this one,
    // counted in size(), and the one c_str() adds, which the + 1 below includes.
    const std::wstring path = values + L'\0';
    DROPFILES header{};
    // pFiles is the offset of the names from the start of the structure; they follow it directly.
    header.pFiles = sizeof(header);
    header.fWide = TRUE;
    e2e::RemoteBuffer drop(program.MainWindow(), sizeof(header) + (path.size() + 1) * sizeof(wchar_t));
    drop.Write(&header, sizeof(header));
    drop.Write(path.c_str(), (path.size() + 1) * sizeof(wchar_t), sizeof(header));
    // The message carries only an address, so the buffer must outlive its handling; drop stays in
    // scope until the test ends.
    PostMessageW(program.MainWindow(), WM_DROPFILES, static_cast<WPARAM>(drop.Address()), 0);
    WaitForRecording();
    ExpectTheFirstChannel();
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(RecordingView, ARefusedFileSaysWhyAndTheChartKeepsWhatItShowed) {
    OpenByMenu(values);
    WaitForRecording();
    const std::wstring other = WriteFile(L"other.csv", "Name,Age\r\nAnna,31\r\n");
    OpenByMenu(other);
    std::vector<std::wstring> messages;
    program.WaitUntil(
        [&] {
            // Messages are gathered over all polls, so the count below covers each one taken.
            for (std::wstring& message : program.TakeMessages()) {
                messages.push_back(message);
            }
            return !messages.empty();
        },
        10s, "the refusal");
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(messages[0].rfind(L"other.csv, line 1: it is not a values file of tarvexdiag", 0), 0u) << messages[0];
    EXPECT_EQ(probe.ChartCaption(), L"Recording run.csv");
    ExpectTheFirstChannel();
}

// A file of 100 channels and 100,000 rows (about 80 MB): "Cancel" as soon as its
// progress window shows.
TEST_F(RecordingView, ACancelledReadingLeavesTheChartAsItWas) {
    OpenByMenu(values);
    WaitForRecording();
    {
        // The inner block closes the big file before the program is told to open it. The cells are
        // the same in every row, so they are built once and only the time changes; channel 37 is
        // headed "Module 3 Channel 7 (V)".
        std::string header = "Time (s)";
        std::string cells;
        for (int channel = 0; channel < 100; ++channel) {
            header += ",Module " + std::to_string(channel / 10) + " Channel " + std::to_string(channel % 10) + " (V)";
            cells += ",0.123456" + std::to_string(channel % 10);
        }
        std::ofstream big(std::filesystem::path(folder.path + L"\\big.csv"), std::ios::binary);
        big << header << "\r\n";
        for (int row = 0; row < 100000; ++row) {
            big << diag::ShortestText(row / 300.0) << cells << "\r\n";
        }
    }
    OpenByMenu(folder.path + L"\\big.csv");
    HWND reading = nullptr;
    // The loop polls without a pause, so that the window is caught early, while there is still a
    // reading to cancel.
    for (const auto end = std::chrono::steady_clock::now() + 20s;
         reading == nullptr && std::chrono::steady_clock::now() < end;) {
        reading = FindWindowW(kReadingWindowClass, nullptr);
    }
    ASSERT_NE(reading, nullptr) << "no progress window";
    PostMessageW(reading, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    program.WaitUntil([] { return FindWindowW(kReadingWindowClass, nullptr) == nullptr; }, 20s,
                      "the end of the reading");
    EXPECT_EQ(probe.ChartCaption(), L"Recording run.csv");
    ExpectTheFirstChannel();
    EXPECT_TRUE(program.TakeMessages().empty());
    // The main window must take input again once the progress window has gone.
    EXPECT_TRUE(IsWindowEnabled(program.MainWindow()));
    DeleteFileW((folder.path + L"\\big.csv").c_str());
}

// The file is already written when the program starts, so the test has only to wait for the chart.
class RecordingOnTheCommandLine : public RecordingView {
protected:
    RecordingOnTheCommandLine() : RecordingView(L"run.csv") {}
};

TEST_F(RecordingOnTheCommandLine, OpensTheFileAtTheStart) {
    WaitForRecording();
    ExpectTheFirstChannel();
    EXPECT_TRUE(program.TakeMessages().empty());
}

}  // namespace
