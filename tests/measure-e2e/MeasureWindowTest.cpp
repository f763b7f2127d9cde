// Measurement under Wine: tarvexdiag.exe beside the simulated Tarvex.dll, worked
// from this process as the technician works it.
#include "MeasureProbe.h"
#include "RealMouse.h"
#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;
using e2e::DiagDriver;
using e2e::MeasureProbe;
using e2e::ValueLine;

// One bus with two full modules: the bring-up refuses nothing, the bus measures at 50 Hz.
constexpr char kTwoFullModules[] = R"(
[bus]
net = CAN1 Test Bench
init-time-ms = 200
measure-switch-ms = 100
[module]
type = RM-210
channels = 10
[module]
type = RM-240
channels = 10
)";

constexpr int kRateHz = 50;
constexpr int kValuesPerPoll = kRateHz / 2;

class MeasureWindow : public ::testing::Test {
protected:
    MeasureWindow()
        : folder(e2e::MakeProgramFolder(L"measure", true, true)), program(folder, Scenario()), probe(program) {
        program.WaitForWindow();
        program.SelectNode(L"Bus: 0");
        program.Click(diag::CMD_SCAN);
        program.WaitForStateText(L" State: Bus Ready For Measurement");
    }

    std::wstring Scenario() const {
        const std::wstring path = folder.path + L"\\scenario.txt";
        e2e::WriteTextFile(path, kTwoFullModules);
        return path;
    }

    std::vector<e2e::Poll> NextPolls(int count, std::chrono::milliseconds timeout = 20s) {
        return probe.NextPolls(count, timeout);
    }

    // The program in front, where real input reaches it, measuring, channel 2 on the chart.
    void MeasureChannelTwoInFront() {
        e2e::BringToFront(program.MainWindow());
        program.Click(diag::CMD_MEASURE_ON);
        program.WaitForStateText(L" State: Bus Measurement Running");
        program.SelectNode(L"Channel: 2");
        probe.DoubleClickSelectedNode();
        program.WaitUntil([&] { return probe.ChartCaption() == L"Channel: 2"; }, 5s, "the chart set-up");
        NextPolls(2);
    }

    e2e::ProgramFolder folder;
    DiagDriver program;
    MeasureProbe probe;
};

TEST_F(MeasureWindow, ValueListShowsEveryChannelTwiceASecond) {
    EXPECT_EQ(probe.ValueListText(), "");
    EXPECT_EQ(probe.PollIntervalMs(), 0u);
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    EXPECT_EQ(probe.PollIntervalMs(), 500u);
    // Twice a second: the polls follow each other by 500 ms, give or take a few.
    const std::vector<e2e::Poll> polls = NextPolls(11);
    const double spacing = e2e::MedianSpacingMs(polls);
    RecordProperty("MedianPollSpacingMs", std::to_string(spacing));
    EXPECT_NEAR(spacing, 500, 25);  // 5 %

    std::set<int> counts;
    for (const e2e::Poll& poll : polls) {
        const std::string& text = poll.text;
        EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos);
        EXPECT_FALSE(text.ends_with("\r\n"));
        const std::vector<ValueLine> lines = MeasureProbe::ParseValueList(text);
        ASSERT_EQ(lines.size(), 20u) << text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].module, static_cast<int>(i / 10));
            EXPECT_EQ(lines[i].channel, static_cast<int>(i % 10));
            // Half a second of values, and what came in while the poll itself ran.
            EXPECT_GE(lines[i].count, kValuesPerPoll - 3) << text;
            EXPECT_LE(lines[i].count, 2 * kValuesPerPoll) << text;
            counts.insert(lines[i].count);
        }
    }
    RecordProperty("ValueCounts", ::testing::PrintToString(counts));
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(MeasureWindow, PollsThatNeverCameAreExplainedByTheProgramsState) {
    std::string failure;
    try {
        NextPolls(1, 1500ms);
    } catch (const std::runtime_error& error) {
        failure = error.what();
    }
    for (const char* part :
         {"timed out waiting for the polls: 0 of 1 in 1500 ms", "Timer1's interval 0 ms", "a device wait does not run",
          "a modal window is not open", "State: Bus Ready For Measurement"}) {
        EXPECT_NE(failure.find(part), std::string::npos) << "no \"" << part << "\" in: " << failure;
    }
}

TEST_F(MeasureWindow, PollsKeepTheUsersScrollPositionAndSelection) {
    HWND valueList = program.Control(diag::kFlatEdit1Id);
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    NextPolls(1);
    // A low value list, as in a small pane: it shows a few of its 20 lines and scrolls.
    SetWindowPos(valueList, nullptr, 0, 0, 400, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(valueList, EM_SETSEL, 70, 130);  // brings its end into view
    SendMessageW(valueList, EM_LINESCROLL, 0, 6);
    const LRESULT selection = SendMessageW(valueList, EM_GETSEL, 0, 0);
    const LRESULT firstLine = SendMessageW(valueList, EM_GETFIRSTVISIBLELINE, 0, 0);
    ASSERT_GT(firstLine, 0);

    const std::vector<e2e::Poll> polls = NextPolls(2);
    EXPECT_EQ(SendMessageW(valueList, EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);
    EXPECT_EQ(SendMessageW(valueList, EM_GETSEL, 0, 0), selection);
    EXPECT_EQ(MeasureProbe::ParseValueList(polls.back().text).size(), 20u);
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(MeasureWindow, ValueListAnswersTheNewestPollWhileMinimised) {
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    NextPolls(1);
    SendMessageW(program.MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(IsIconic(program.MainWindow()));
    // Every poll's lines, though the minimised program lays them out only when asked.
    for (const e2e::Poll& poll : NextPolls(3)) {
        EXPECT_EQ(MeasureProbe::ParseValueList(poll.text).size(), 20u) << poll.text;
    }
    SendMessageW(program.MainWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(program.MainWindow()));
    EXPECT_EQ(MeasureProbe::ParseValueList(NextPolls(1).back().text).size(), 20u);
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(MeasureWindow, ChosenChannelRunsThroughTheChart) {
    EXPECT_EQ(probe.ChartCaption(), L"Channel: 0");
    EXPECT_EQ(probe.ChartPointCount(), 0);
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    NextPolls(1);
    EXPECT_EQ(probe.ChartPointCount(), 0);  // the chart's rate was 0 at start-up: it holds no points

    program.SelectNode(L"Channel: 2");
    probe.DoubleClickSelectedNode();
    program.WaitUntil([&] { return probe.ChartCaption() == L"Channel: 2"; }, 5s, "the chart set-up");
    EXPECT_EQ(probe.ChartMaxPoints(), 10 * kRateHz);

    NextPolls(3);
    const int points = probe.ChartPointCount();
    EXPECT_GE(points, 2 * (kValuesPerPoll - 3));
    EXPECT_LE(points, 4 * 2 * kValuesPerPoll);
    // The chart's newest point is the newest value of module 0, channel 2 in the list, read
    // right after a poll: the next is half a second away.
    const std::string text = NextPolls(1).back().text;
    const float chartLast = probe.ChartLastValue();
    ASSERT_EQ(probe.ValueListText(), text) << "a poll came in between";
    const ValueLine line = MeasureProbe::ParseValueList(text)[2];
    ASSERT_EQ(line.channel, 2);
    EXPECT_NEAR(std::stod(line.lastValue), chartLast, 0.00006);
    program.SaveScreenshot(e2e::ArtifactFolder() + L"\\measure-chart.bmp");

    // A shorter time window, entered while measuring: the chart starts again with fewer points.
    probe.EnterTimeWindow(L"0.5");
    program.WaitUntil([&] { return probe.ChartMaxPoints() == kRateHz / 2; }, 5s, "the new time window");
    NextPolls(2);
    EXPECT_EQ(probe.ChartPointCount(), kRateHz / 2);

    program.Click(diag::CMD_MEASURE_OFF);
    program.WaitForStateText(L" State: Bus Ready For Measurement");
    EXPECT_EQ(probe.PollIntervalMs(), 0u);
    const std::string lastPoll = probe.ValueListText();
    const int lastPoints = probe.ChartPointCount();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(probe.ValueListText(), lastPoll);  // no poll after "Measure Off"; the list keeps its lines
    EXPECT_EQ(probe.ChartPointCount(), lastPoints);
    EXPECT_TRUE(program.TakeMessages().empty());
}

// The chart's curve colour, as the display shows it.
constexpr std::uint32_t kCurveColour = 0x0046c8;

// The positions of the curve's pixels in the chart, as the display shows it once it has settled
// after a poll (the chart repaints when the program's queue runs empty).
std::set<std::pair<int, int>> CurveOnTheScreen(const DiagDriver& program) {
    RECT chart{};
    GetWindowRect(program.Control(diag::kPesgo1Id), &chart);
    e2e::ScreenPixels shot = e2e::CaptureScreen(chart);
    for (const auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(30ms);
        e2e::ScreenPixels again = e2e::CaptureScreen(chart);
        if (again.pixels == shot.pixels) {
            break;
        }
        shot = std::move(again);
    }
    std::set<std::pair<int, int>> curve;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.At(x, y) == kCurveColour) {
                curve.insert({x, y});
            }
        }
    }
    return curve;
}

std::size_t ColumnsOf(const std::set<std::pair<int, int>>& pixels) {
    std::set<int> columns;
    for (const auto& [x, y] : pixels) {
        columns.insert(x);
    }
    return columns.size();
}

TEST_F(MeasureWindow, TheLiveCurveIsOnTheScreenAndMoves) {
    MeasureChannelTwoInFront();
    RECT chart{};
    GetWindowRect(program.Control(diag::kPesgo1Id), &chart);
    const std::size_t width = static_cast<std::size_t>(chart.right - chart.left);

    NextPolls(1);
    const std::set<std::pair<int, int>> before = CurveOnTheScreen(program);
    NextPolls(1);
    const std::set<std::pair<int, int>> after = CurveOnTheScreen(program);
    // The held points run from the plot's left to its right edge: a line across most of the chart.
    EXPECT_GT(ColumnsOf(before), width / 2) << "of " << width;
    EXPECT_GT(ColumnsOf(after), width / 2) << "of " << width;
    EXPECT_NE(before, after);  // the newest half second came in, the oldest moved on
    EXPECT_TRUE(program.TakeMessages().empty());
}

// Space on the clicked chart: the picture holds while the value list and the chart's
// points go on; Space again shows the newest window, with the points of the pause.
TEST_F(MeasureWindow, SpaceOnTheChartPausesAndResumesThePicture) {
    MeasureChannelTwoInFront();

    probe.TypeKeyOnChart(VK_SPACE);
    program.WaitUntil([&] { return probe.ChartPaused(); }, 5s, "the pause");
    const std::set<std::pair<int, int>> frozen = CurveOnTheScreen(program);
    const int pointsAtPause = probe.ChartPointCount();
    const std::vector<e2e::Poll> polls = NextPolls(2);
    EXPECT_NE(polls.front().text, polls.back().text);  // the value list goes on
    EXPECT_EQ(CurveOnTheScreen(program), frozen);
    EXPECT_GE(probe.ChartPointCount(), pointsAtPause + kValuesPerPoll);

    probe.TypeKeyOnChart(VK_SPACE);
    program.WaitUntil([&] { return !probe.ChartPaused(); }, 5s, "the resume");
    NextPolls(1);
    EXPECT_NE(CurveOnTheScreen(program), frozen);
    EXPECT_GE(probe.ChartPointCount(), pointsAtPause + 3 * kValuesPerPoll - 3);  // nothing lost
    EXPECT_TRUE(program.TakeMessages().empty());
}

// The value the simulated library documents for channel 2 of a bridge module at a
// time of the run: a sine of amplitude 1 and period 4 s + 0.5 s per channel index.
double DocumentedChannelTwoValue(double seconds) { return std::sin(2 * 3.14159265358979 * seconds / 5.0); }
constexpr double kNoise = 0.0025 + 0.0001;  // 0.1 % of the end scale 2.5, and the float's rounding

struct CursorReading {
    float time;
    float value;
};

// The cursor's time and value once it has stood still for a while (the mouse's moves
// reach the chart one by one); its time read before and after its value.
CursorReading SettledCursor(DiagDriver& program, const MeasureProbe& probe) {
    CursorReading reading{};
    program.WaitUntil(
        [&] {
            const float before = probe.ChartCursorTime();
            reading.value = probe.ChartCursorValue();
            std::this_thread::sleep_for(150ms);
            reading.time = probe.ChartCursorTime();
            return !std::isnan(before) && before == reading.time && probe.ChartCursorTime() == reading.time;
        },
        5s, "the cursor standing still");
    return reading;
}

// The read-out on the paused chart: the mouse puts the cursor on a sample and the
// arrow key moves it on by one, each reading the value documented for that sample;
// the mouse off the plot takes the cursor away.
TEST_F(MeasureWindow, ReadOutShowsTheSampleAtTheCursor) {
    e2e::BringToFront(program.MainWindow());
    program.SelectNode(L"Channel: 2");
    probe.DoubleClickSelectedNode();  // before measuring: the chart's samples are the run's
    program.WaitUntil([&] { return probe.ChartCaption() == L"Channel: 2"; }, 5s, "the chart set-up");
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    NextPolls(3);

    probe.TypeKeyOnChart(VK_SPACE);
    program.WaitUntil([&] { return probe.ChartPaused(); }, 5s, "the pause");
    e2e::MoveMouse(probe.OnPlot(0.6));
    const CursorReading atMouse = SettledCursor(program, probe);
    const double sample = atMouse.time * kRateHz;
    EXPECT_NEAR(sample, std::round(sample), 0.01);
    EXPECT_GT(atMouse.time, 0.1f);
    EXPECT_NEAR(atMouse.value, DocumentedChannelTwoValue(atMouse.time), kNoise) << "at " << atMouse.time << " s";

    MeasureProbe::TypeKey(VK_RIGHT);  // the chart keeps the focus of the click
    program.WaitUntil([&] { return probe.ChartCursorTime() != atMouse.time; }, 5s, "the cursor's step");
    const CursorReading next = SettledCursor(program, probe);
    EXPECT_NEAR(next.time - atMouse.time, 1.0 / kRateHz, 1e-4);
    EXPECT_NEAR(next.value, DocumentedChannelTwoValue(next.time), kNoise) << "at " << next.time << " s";

    RECT valueList{};
    GetWindowRect(program.Control(diag::kFlatEdit1Id), &valueList);
    e2e::MoveMouse({(valueList.left + valueList.right) / 2, (valueList.top + valueList.bottom) / 2});
    program.WaitUntil([&] { return std::isnan(probe.ChartCursorTime()); }, 5s, "the cursor gone");
    EXPECT_TRUE(program.TakeMessages().empty());
}

// Ctrl+double-click on channel nodes, as the user does it: the channel joins the chart
// beside the first, each poll's values on it as the value list shows them; on a plotted
// channel it leaves the chart.
TEST_F(MeasureWindow, CtrlDoubleClickAddsAndRemovesChannels) {
    MeasureChannelTwoInFront();
    const auto ctrlDoubleClick = [&](const wchar_t* node, int curvesAfter) {
        program.SelectNode(node);
        probe.DoubleClickSelectedNode(true);
        program.WaitUntil([&] { return probe.ChartCurveCount() == curvesAfter; }, 5s, "the chart's channels");
    };
    // The newest values of the chart's curves against the value list, read right after a poll.
    const auto expectNewestValues = [&](const std::vector<std::size_t>& lines) {
        const std::string text = NextPolls(1).back().text;
        std::vector<float> newest;
        for (std::size_t curve = 0; curve < lines.size(); ++curve) {
            newest.push_back(probe.ChartLastValue(static_cast<int>(curve)));
        }
        ASSERT_EQ(probe.ValueListText(), text) << "a poll came in between";
        const std::vector<ValueLine> parsed = MeasureProbe::ParseValueList(text);
        for (std::size_t curve = 0; curve < lines.size(); ++curve) {
            EXPECT_NEAR(std::stod(parsed[lines[curve]].lastValue), newest[curve], 0.00006)
                << "curve " << curve << " of " << probe.ChartCurveCount() << " in " << text;
        }
    };

    ctrlDoubleClick(L"Channel: 5", 2);
    NextPolls(2);
    EXPECT_GE(probe.ChartPointCount(1), kValuesPerPoll - 3);
    expectNewestValues({2, 5});
    EXPECT_EQ(probe.ChartCaption(), L"Channel: 2");  // the first channel's caption stays
    program.SaveScreenshot(e2e::ArtifactFolder() + L"\\measure-chart-channels.bmp");

    ctrlDoubleClick(L"Channel: 2", 1);  // the first leaves: channel 5 goes on alone
    expectNewestValues({5});
    EXPECT_TRUE(program.TakeMessages().empty());
}

// Paused: the wheel over the plot zooms the time axis in, a drag pans it to earlier
// times, and a double click on the plot goes back to the live window.
TEST_F(MeasureWindow, PausedChartZoomsPansAndGoesBackLive) {
    MeasureChannelTwoInFront();
    NextPolls(2);
    probe.TypeKeyOnChart(VK_SPACE);
    program.WaitUntil([&] { return probe.ChartPaused(); }, 5s, "the pause");
    const auto [first, last] = probe.ChartTimeAxis();
    const POINT middle = probe.OnPlot(0.5);

    e2e::TurnWheel(middle, 2);
    program.WaitUntil(
        [&] { return probe.ChartTimeAxis().second - probe.ChartTimeAxis().first < 0.8f * (last - first); }, 5s,
        "the zoom");
    const auto zoomed = probe.ChartTimeAxis();
    EXPECT_GE(zoomed.first, first);
    EXPECT_LE(zoomed.second, last);

    const POINT dragFrom{middle.x - 100, middle.y};  // away from the click that gave the focus
    e2e::PressLeft(dragFrom);
    e2e::MoveInSteps(dragFrom, {dragFrom.x + 80, dragFrom.y});
    e2e::ReleaseLeft({dragFrom.x + 80, dragFrom.y});
    program.WaitUntil([&] { return probe.ChartTimeAxis().first < zoomed.first; }, 5s, "the pan");
    const auto panned = probe.ChartTimeAxis();
    EXPECT_NEAR(panned.second - panned.first, zoomed.second - zoomed.first, 1e-3);
    EXPECT_TRUE(probe.ChartPaused());

    std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 100));
    e2e::DoubleClick({middle.x - 60, middle.y});
    program.WaitUntil([&] { return !probe.ChartPaused(); }, 5s, "the live window");
    EXPECT_GE(probe.ChartTimeAxis().second, last);
    EXPECT_TRUE(program.TakeMessages().empty());
}

}  // namespace
