// Measurement under Wine: tarvexdiag.exe beside the simulated Tarvex.dll, worked
// from this process as the technician works it.
#include "DecimalSeparator.h"
#include "MeasureProbe.h"
#include "RealKeyboard.h"
#include "RealMouse.h"
#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <regex>
#include <set>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;
using e2e::DiagDriver;
using e2e::MeasureProbe;
using e2e::ValueLine;

// A bus with two full modules: the bring-up refuses nothing, the bus measures at 50 Hz;
// beside it a bus with one.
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
[bus]
net = CAN2 Climate Chamber
init-time-ms = 200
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
        std::wstring path = folder.path + L"\\scenario.txt";
        e2e::WriteTextFile(path, kTwoFullModules);
        return path;
    }

    std::vector<e2e::Poll> NextPolls(int count, std::chrono::milliseconds timeout = 20s) {
        return probe.NextPolls(count, timeout);
    }

    // Ctrl+double-click on a channel node, as the user does it, until the chart has that many curves.
    void CtrlDoubleClick(const wchar_t* node, int curvesAfter) {
        program.SelectNode(node);
        probe.DoubleClickSelectedNode(true);
        program.WaitUntil([&] { return probe.ChartCurveCount() == curvesAfter; }, 5s, "the chart's channels");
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

// "Measure Off" keeps the last poll's lines; a "Scan" of another bus takes them away, as
// their bus is shut down.
TEST_F(MeasureWindow, AScanOfAnotherBusEmptiesTheValueList) {
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    NextPolls(1);
    program.Click(diag::CMD_MEASURE_OFF);
    program.WaitForStateText(L" State: Bus Ready For Measurement");
    EXPECT_EQ(MeasureProbe::ParseValueList(probe.ValueListText()).size(), 20u);

    program.SelectNode(L"Bus: 1");
    program.Click(diag::CMD_SCAN);
    // Bus 0 goes back to its skeleton, bus 1 gets its ten channels.
    const auto channelNodes = [&] {
        const std::vector<e2e::TreeNode> tree = program.ReadTree();
        return std::count_if(tree.begin(), tree.end(),
                             [](const e2e::TreeNode& node) { return node.text.rfind(L"Channel: ", 0) == 0; });
    };
    program.WaitUntil([&] { return channelNodes() == 10; }, 10s, "bus 1 up");
    program.WaitForStateText(L" State: Bus Ready For Measurement");
    EXPECT_EQ(probe.ValueListText(), "");

    // Measuring bus 1 fills it with bus 1's lines alone.
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    EXPECT_EQ(MeasureProbe::ParseValueList(NextPolls(1).back().text).size(), 10u);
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

// The chart as the display shows it once it has settled after a poll (the chart repaints
// when the program's queue runs empty); its window has no border, so its pixels are its
// client's.
e2e::ScreenPixels SettledChart(const DiagDriver& program) {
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
    return shot;
}

// How many pixels of the area have the colour.
int PixelsOfColour(const e2e::ScreenPixels& shot, const RECT& area, std::uint32_t colour) {
    int count = 0;
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, shot.height); ++y) {
        for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, shot.width); ++x) {
            count += shot.At(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// The positions of the curve's pixels in the chart, as the display shows it once it has settled.
std::set<std::pair<int, int>> CurveOnTheScreen(const DiagDriver& program) {
    const e2e::ScreenPixels shot = SettledChart(program);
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
    probe.EnterTimeWindow(L"1");  // a window that the next polls fill
    program.WaitUntil([&] { return probe.ChartMaxPoints() == kRateHz; }, 5s, "the new time window");

    NextPolls(3);
    const std::set<std::pair<int, int>> before = CurveOnTheScreen(program);
    NextPolls(1);
    const std::set<std::pair<int, int>> after = CurveOnTheScreen(program);
    // The window's points run from the plot's left to its right edge: a line across most of the chart.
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
    probe.EnterTimeWindow(L"2");  // which the polls below about fill
    program.SelectNode(L"Channel: 2");
    probe.DoubleClickSelectedNode();  // before measuring: the chart's samples are the run's
    program.WaitUntil([&] { return probe.ChartCaption() == L"Channel: 2"; }, 5s, "the chart set-up");
    ASSERT_EQ(probe.ChartMaxPoints(), 2 * kRateHz);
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

    CtrlDoubleClick(L"Channel: 5", 2);
    NextPolls(2);
    EXPECT_GE(probe.ChartPointCount(1), kValuesPerPoll - 3);
    expectNewestValues({2, 5});
    EXPECT_EQ(probe.ChartCaption(), L"Channel: 2");  // the first channel's caption stays
    program.SaveScreenshot(e2e::ArtifactFolder() + L"\\measure-chart-channels.bmp");

    CtrlDoubleClick(L"Channel: 2", 1);  // the first leaves: channel 5 goes on alone
    expectNewestValues({5});
    EXPECT_TRUE(program.TakeMessages().empty());
}

// Three channels on the chart: their legend has a box of its own above the plot, with a
// background and each channel's colour in it; in the plot there is nothing of it (no text,
// no box) to hide a point, the newest included.
TEST_F(MeasureWindow, TheLegendHasABoxOfItsOwnAboveThePlot) {
    MeasureChannelTwoInFront();
    for (const auto& [node, curves] : {std::pair{L"Channel: 5", 2}, std::pair{L"Channel: 7", 3}}) {
        program.SelectNode(node);
        probe.DoubleClickSelectedNode(true);
        program.WaitUntil([&, wanted = curves] { return probe.ChartCurveCount() == wanted; }, 5s,
                          "the chart's channels");
    }
    RECT valueList{};
    GetWindowRect(program.Control(diag::kFlatEdit1Id), &valueList);
    e2e::MoveMouse({(valueList.left + valueList.right) / 2, (valueList.top + valueList.bottom) / 2});  // no read-out
    NextPolls(2);
    const RECT plot = probe.ChartPlot();
    const RECT legend = probe.ChartLegend();
    ASSERT_FALSE(IsRectEmpty(&legend));
    RECT common{};
    EXPECT_FALSE(IntersectRect(&common, &plot, &legend));
    EXPECT_LE(legend.bottom, plot.top);

    const e2e::ScreenPixels shot = SettledChart(program);
    constexpr std::uint32_t kLegendBackground = 0xf2f4f8;
    constexpr std::uint32_t kText = 0x000000;
    constexpr std::uint32_t kCurves[] = {kCurveColour, 0xd55e00, 0x009e73};
    const int legendArea = (legend.right - legend.left) * (legend.bottom - legend.top);
    EXPECT_GT(PixelsOfColour(shot, legend, kLegendBackground), legendArea / 2);
    EXPECT_GT(PixelsOfColour(shot, legend, kText), 0);
    EXPECT_EQ(PixelsOfColour(shot, plot, kLegendBackground), 0);
    EXPECT_EQ(PixelsOfColour(shot, plot, kText), 0);
    for (const std::uint32_t colour : kCurves) {
        SCOPED_TRACE(colour);
        EXPECT_GT(PixelsOfColour(shot, legend, colour), 0);
        EXPECT_GT(PixelsOfColour(shot, plot, colour), 0);
    }
    program.SaveScreenshot(e2e::ArtifactFolder() + L"\\measure-chart-legend.bmp");
    EXPECT_TRUE(program.TakeMessages().empty());
}

// The user's decimal separator "," from before the program starts.
class CommaSeparator {
    e2e::DecimalSeparator comma_{L","};
};
class MeasureWindowUnderComma : private CommaSeparator, public MeasureWindow {};

// Under a comma locale the chart's axis labels and read-out show "," as the value list
// does, never ".".
TEST_F(MeasureWindowUnderComma, TheChartsNumbersTakeTheUsersDecimalSeparator) {
    MeasureChannelTwoInFront();
    EXPECT_NE(probe.ValueListText().find(','), std::string::npos) << probe.ValueListText();

    probe.TypeKeyOnChart(VK_SPACE);
    program.WaitUntil([&] { return probe.ChartPaused(); }, 5s, "the pause");
    // Zoomed in to a third of the span: the time axis steps by fractions of a second.
    const auto [first, last] = probe.ChartTimeAxis();
    e2e::TurnWheel(probe.OnPlot(0.5), 5);
    program.WaitUntil(
        [&, span = last - first] { return probe.ChartTimeAxis().second - probe.ChartTimeAxis().first < span / 2; }, 5s,
        "the zoom");
    MeasureProbe::TypeKey(VK_LEFT);
    program.WaitUntil([&] { return !std::isnan(probe.ChartCursorTime()); }, 5s, "the read-out");
    const std::wstring readOut = probe.ChartShownText(diag::kReadOutText);
    EXPECT_TRUE(std::regex_match(readOut, std::wregex(L"\\d+,\\d{3} s:  -?\\d+,\\d{4} mV/V"))) << e2e::Narrow(readOut);
    for (const diag::ChartShownText labels : {diag::kValueLabelsText, diag::kTimeLabelsText}) {
        const std::wstring text = probe.ChartShownText(labels);
        SCOPED_TRACE(e2e::Narrow(text));
        EXPECT_NE(text.find(L','), std::wstring::npos);  // a sine of 1 and a zoomed axis step by fractions
        EXPECT_EQ(text.find(L'.'), std::wstring::npos);
    }
    EXPECT_TRUE(program.TakeMessages().empty());
}

// Enter in "Time window (s)" keeps the chart's channels, whatever was Ctrl+double-clicked
// last, and gives every one of them the new window.
TEST_F(MeasureWindow, EnterKeepsTheChannelsAndAppliesTheTimeWindowToAll) {
    MeasureChannelTwoInFront();
    CtrlDoubleClick(L"Channel: 5", 2);
    CtrlDoubleClick(L"Channel: 5", 1);  // taken off again
    probe.EnterTimeWindow(L"2");
    program.WaitUntil([&] { return probe.ChartMaxPoints() == 2 * kRateHz; }, 5s, "the new time window");
    EXPECT_EQ(probe.ChartCaption(), L"Channel: 2");
    EXPECT_EQ(probe.ChartCurveCount(), 1);

    CtrlDoubleClick(L"Channel: 5", 2);
    probe.EnterTimeWindow(L"1");
    program.WaitUntil([&] { return probe.ChartMaxPoints() == kRateHz; }, 5s, "the new time window");
    EXPECT_EQ(probe.ChartCurveCount(), 2);
    EXPECT_EQ(probe.ChartCaption(), L"Channel: 2");
    NextPolls(4);
    for (int curve = 0; curve < 2; ++curve) {
        EXPECT_EQ(probe.ChartPointCount(curve), kRateHz) << curve;  // the window of 1 s, full
    }
    EXPECT_TRUE(program.TakeMessages().empty());
}

// The time axis is the window typed: from 0 while it fills, never longer; once full,
// exactly its seconds, the newest point at its right edge, the axis moving on with it.
TEST_F(MeasureWindow, TheTimeAxisIsTheTypedTimeWindow) {
    MeasureChannelTwoInFront();
    probe.EnterTimeWindow(L"2");
    program.WaitUntil([&] { return probe.ChartMaxPoints() == 2 * kRateHz; }, 5s, "the new time window");
    NextPolls(1);
    EXPECT_EQ(probe.ChartTimeAxis(), std::make_pair(0.0f, 2.0f));
    NextPolls(1);
    EXPECT_EQ(probe.ChartTimeAxis(), std::make_pair(0.0f, 2.0f));  // it does not grow while it fills

    NextPolls(4);
    std::vector<float> firsts;
    for (int poll = 0; poll < 3; ++poll) {
        const int count = probe.ChartPointCount();
        const float newest = probe.ChartPointAt(0, count - 1).time;
        const auto [first, last] = probe.ChartTimeAxis();
        ASSERT_EQ(probe.ChartPointAt(0, count - 1).time, newest) << "a poll came in between";
        EXPECT_NEAR(last - first, 2.0f, 1e-4f);
        EXPECT_GE(last, newest - 1e-4f);
        EXPECT_LE(last - newest, 1.5f / kRateHz) << "at most a sample short";
        firsts.push_back(first);
        NextPolls(1);
    }
    EXPECT_LT(firsts[0], firsts[1]);  // the axis moves on with the data, poll by poll
    EXPECT_LT(firsts[1], firsts[2]);
    EXPECT_TRUE(program.TakeMessages().empty());
}

// "Measure Off", then "Measure On": the curve breaks between the two runs, and the new
// run's samples start after the pause, its first value the signal's at its start.
TEST_F(MeasureWindow, TheCurveBreaksBetweenTwoMeasurementRuns) {
    e2e::BringToFront(program.MainWindow());
    program.SelectNode(L"Channel: 2");
    probe.DoubleClickSelectedNode();
    program.WaitUntil([&] { return probe.ChartCaption() == L"Channel: 2"; }, 5s, "the chart set-up");
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    NextPolls(2);
    program.Click(diag::CMD_MEASURE_OFF);
    program.WaitForStateText(L" State: Bus Ready For Measurement");
    const std::vector<e2e::ChartPoint> firstRun = probe.ChartPoints();
    ASSERT_FALSE(firstRun.empty());
    const auto pause = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1500ms);
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    const double paused = std::chrono::duration<double>(std::chrono::steady_clock::now() - pause).count();
    NextPolls(2);
    program.Click(diag::CMD_MEASURE_OFF);
    program.WaitForStateText(L" State: Bus Ready For Measurement");

    const std::vector<e2e::ChartPoint> points = probe.ChartPoints();
    ASSERT_GT(points.size(), firstRun.size() + 1);
    const e2e::ChartPoint& gap = points[firstRun.size()];
    EXPECT_TRUE(std::isnan(gap.value)) << "no break after the first run's " << firstRun.size() << " points";
    const e2e::ChartPoint& start = points[firstRun.size() + 1];
    EXPECT_GT(start.time - firstRun.back().time, paused - 0.5) << "the pause left out";
    EXPECT_NEAR(start.value, DocumentedChannelTwoValue(0), kNoise);  // sample 0 of the new run
    for (std::size_t i = firstRun.size() + 1; i < points.size(); ++i) {
        ASSERT_FALSE(std::isnan(points[i].value)) << i;
        EXPECT_NEAR(points[i].value, DocumentedChannelTwoValue(points[i].time - start.time), kNoise) << i;
    }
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
        [&, span = last - first] { return probe.ChartTimeAxis().second - probe.ChartTimeAxis().first < 0.8f * span; },
        5s, "the zoom");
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

// The value list worked as the user works a read-only text: real clicks, keys and the
// clipboard, while the polls go on.
class ValueListText : public MeasureWindow {
protected:
    // Measuring in front, the value list low (a few of its 20 lines show) and clicked into.
    void MeasureIntoALowList(int width = 400) {
        e2e::BringToFront(program.MainWindow());
        program.Click(diag::CMD_MEASURE_ON);
        program.WaitForStateText(L" State: Bus Measurement Running");
        NextPolls(1);
        SetWindowPos(List(), nullptr, 0, 0, width, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        e2e::Click(OnList({30, 3}), e2e::MouseButton::Left);
        program.WaitUntil([&] { return Thread().hwndFocus == List(); }, 5s, "the focus in the value list");
    }

    HWND List() const { return program.Control(diag::kFlatEdit1Id); }

    POINT OnList(POINT client) const {
        ClientToScreen(List(), &client);
        return client;
    }

    GUITHREADINFO Thread() const {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof(thread);
        GetGUIThreadInfo(GetWindowThreadProcessId(program.MainWindow(), nullptr), &thread);
        return thread;
    }

    LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(List(), message, wParam, lParam);
    }

    // The selection's ends as lines and columns.
    std::pair<std::pair<LRESULT, LRESULT>, std::pair<LRESULT, LRESULT>> Selection() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(List(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const auto at = [&](DWORD offset) {
            const LRESULT line = Ask(EM_LINEFROMCHAR, offset);
            return std::pair{line, static_cast<LRESULT>(offset) - Ask(EM_LINEINDEX, static_cast<WPARAM>(line))};
        };
        return {at(start), at(end)};
    }

    LRESULT FirstLine() const { return Ask(EM_GETFIRSTVISIBLELINE); }

    static void PutOnClipboard(const std::wstring& text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }

    static std::wstring ClipboardText() {
        std::wstring text;
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
                text = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }

    // The keys' copy, once it replaced what the clipboard held.
    std::string CopiedBy(std::initializer_list<WORD> keys) {
        PutOnClipboard(L"before");
        e2e::PressKeys(keys);
        program.WaitUntil([] { return ClipboardText() != L"before"; }, 5s, "the copy");
        return e2e::Narrow(ClipboardText());
    }

    static HWND ShownPopupMenu() {
        HWND menu = FindWindowW(L"#32768", nullptr);
        return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
    }

    void WaitForPopupMenu() {
        program.WaitUntil([] { return ShownPopupMenu() != nullptr; }, 5s, "the context menu", DiagDriver::Boxes::Leave);
    }
};

TEST_F(ValueListText, KeysSelectScrollAndCopyWhileThePollsKeepTheSelection) {
    MeasureIntoALowList();
    program.WaitUntil([&] { return Thread().hwndCaret == List(); }, 5s, "the caret, the focus mark");

    e2e::PressKeys({VK_CONTROL, VK_HOME});
    e2e::PressKeys({VK_SHIFT, VK_DOWN});
    e2e::PressKeys({VK_SHIFT, VK_DOWN});
    program.WaitUntil([&] { return Selection().second.first == 2; }, 5s, "the selection of two lines");
    EXPECT_EQ(Selection(), std::pair(std::pair<LRESULT, LRESULT>{0, 0}, std::pair<LRESULT, LRESULT>{2, 0}));
    const std::string twoLines = CopiedBy({VK_CONTROL, 'C'});
    ASSERT_TRUE(twoLines.ends_with("\r\n")) << twoLines;
    const std::vector<ValueLine> copied = MeasureProbe::ParseValueList(twoLines.substr(0, twoLines.size() - 2));
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1].channel, 1);

    NextPolls(2);  // the lines stay, and so does the selection
    EXPECT_EQ(Selection(), std::pair(std::pair<LRESULT, LRESULT>{0, 0}, std::pair<LRESULT, LRESULT>{2, 0}));

    e2e::PressKeys({VK_CONTROL, 'A'});
    EXPECT_EQ(MeasureProbe::ParseValueList(CopiedBy({VK_CONTROL, VK_INSERT})).size(), 20u);

    e2e::PressKeys({VK_CONTROL, VK_END});
    program.WaitUntil([&] { return FirstLine() > 10; }, 5s, "the view at the end");
    const LRESULT atEnd = FirstLine();
    e2e::PressKeys({VK_PRIOR});
    program.WaitUntil([&] { return FirstLine() < atEnd; }, 5s, "a page up");
    e2e::PressKeys({VK_CONTROL, VK_HOME});
    program.WaitUntil([&] { return FirstLine() == 0; }, 5s, "the view at the start");

    // Other programs read the whole text, the newest poll's.
    const std::string text = probe.ValueListText();
    EXPECT_EQ(MeasureProbe::ParseValueList(text).size(), 20u);
    EXPECT_GE(static_cast<std::size_t>(Ask(WM_GETTEXTLENGTH)) + 8, text.size());
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(ValueListText, ContextMenuCopiesTheSelectionAndSelectsAll) {
    MeasureIntoALowList();
    e2e::PressKeys({VK_HOME});
    e2e::PressKeys({VK_SHIFT, VK_END});
    program.WaitUntil([&] { return Selection().second.second > 40; }, 5s, "the first line selected");

    e2e::Click(OnList({60, 5}), e2e::MouseButton::Right);
    WaitForPopupMenu();
    const std::string line = CopiedBy({'C'});
    ASSERT_EQ(MeasureProbe::ParseValueList(line).size(), 1u) << line;
    EXPECT_EQ(MeasureProbe::ParseValueList(line)[0].channel, 0);

    e2e::PressKeys({VK_SHIFT, VK_F10});  // the menu from the keyboard
    WaitForPopupMenu();
    e2e::PressKeys({'A'});
    program.WaitUntil([&] { return Selection().second.first == 19; }, 5s, "all selected");
    EXPECT_EQ(Selection().first, (std::pair<LRESULT, LRESULT>{0, 0}));
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(ValueListText, WheelAndScrollBarsScrollBothWays) {
    MeasureIntoALowList(200);  // narrower than its lines: the sideways bar shows
    EXPECT_NE(GetWindowLongW(List(), GWL_STYLE) & WS_HSCROLL, 0);
    RECT client{};
    GetClientRect(List(), &client);

    e2e::TurnWheel(OnList({50, 20}), -1);
    program.WaitUntil([&] { return FirstLine() == 3; }, 5s, "three lines down by a notch");
    e2e::TurnWheel(OnList({50, 20}), 1);
    program.WaitUntil([&] { return FirstLine() == 0; }, 5s, "back up");

    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    e2e::Click(OnList({client.right + arrow / 2, client.bottom - arrow / 2}), e2e::MouseButton::Left);
    // A line, or more when the button stayed down into the arrow's repeat (a loaded machine).
    program.WaitUntil([&] { return FirstLine() >= 1; }, 5s, "lines down by the bar's arrow");

    const auto lineStartX = [&] { return static_cast<short>(LOWORD(Ask(EM_POSFROMCHAR, Ask(EM_LINEINDEX, 1)))); };
    const short before = lineStartX();
    e2e::Click(OnList({client.right - arrow / 2, client.bottom + arrow / 2}), e2e::MouseButton::Left);
    program.WaitUntil([&] { return lineStartX() < before; }, 5s, "the text moved left by the sideways bar");

    SetWindowPos(List(), nullptr, 0, 0, 800, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    program.WaitUntil([&] { return (GetWindowLongW(List(), GWL_STYLE) & WS_HSCROLL) == 0; }, 5s,
                      "no sideways bar where the lines fit");
    EXPECT_EQ(lineStartX(), before);  // and nothing scrolled sideways then
    EXPECT_TRUE(program.TakeMessages().empty());
}

}  // namespace
