// Measurement under Wine: tarvexdiag.exe beside the simulated Tarvex.dll, worked
// from this process as the technician works it.
#include "MeasureProbe.h"

#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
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

    // The value list texts of the next count polls (each poll writes new values).
    std::vector<std::string> NextPolls(int count) {
        std::vector<std::string> texts;
        std::string last = probe.ValueListText();
        program.WaitUntil(
            [&] {
                const std::string text = probe.ValueListText();
                if (!text.empty() && text != last) {
                    texts.push_back(text);
                    last = text;
                }
                return static_cast<int>(texts.size()) >= count;
            },
            20s, "the polls");
        return texts;
    }

    e2e::ProgramFolder folder;
    DiagDriver program;
    MeasureProbe probe;
};

TEST_F(MeasureWindow, ValueListShowsEveryChannelTwiceASecond) {
    EXPECT_EQ(probe.ValueListText(), "");
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> polls = NextPolls(4);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(seconds, 4 * 0.5 - 0.3);  // one poll every 500 ms at least, counted from the end of the last
    EXPECT_LT(seconds, 4 * 1.0 + 1.0);

    std::set<int> counts;
    for (const std::string& text : polls) {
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

    const std::vector<std::string> polls = NextPolls(2);
    EXPECT_EQ(SendMessageW(valueList, EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);
    EXPECT_EQ(SendMessageW(valueList, EM_GETSEL, 0, 0), selection);
    EXPECT_EQ(MeasureProbe::ParseValueList(polls.back()).size(), 20u);
    EXPECT_TRUE(program.TakeMessages().empty());
}

TEST_F(MeasureWindow, ValueListAnswersTheNewestPollWhileMinimised) {
    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    NextPolls(1);
    SendMessageW(program.MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(IsIconic(program.MainWindow()));
    // Every poll's lines, though the minimised program lays them out only when asked.
    for (const std::string& text : NextPolls(3)) {
        EXPECT_EQ(MeasureProbe::ParseValueList(text).size(), 20u) << text;
    }
    SendMessageW(program.MainWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(program.MainWindow()));
    EXPECT_EQ(MeasureProbe::ParseValueList(NextPolls(1).back()).size(), 20u);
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

    const std::vector<std::string> polls = NextPolls(3);
    const int points = probe.ChartPointCount();
    EXPECT_GE(points, 2 * (kValuesPerPoll - 3));
    EXPECT_LE(points, 4 * 2 * kValuesPerPoll);
    // The chart's newest point is the newest value of module 0, channel 2 in the list.
    const std::string text = probe.ValueListText();
    const float chartLast = probe.ChartLastValue();
    if (text == probe.ValueListText()) {
        const ValueLine line = MeasureProbe::ParseValueList(text)[2];
        ASSERT_EQ(line.channel, 2);
        EXPECT_NEAR(std::stod(line.lastValue), chartLast, 0.00006);
    }
    program.SaveScreenshot(e2e::ArtifactFolder() + L"\\measure-chart.bmp");

    // A shorter time window, entered while measuring: the chart starts again with fewer points.
    probe.EnterTimeWindow(L"0.5");
    program.WaitUntil([&] { return probe.ChartMaxPoints() == kRateHz / 2; }, 5s, "the new time window");
    NextPolls(2);
    EXPECT_EQ(probe.ChartPointCount(), kRateHz / 2);

    program.Click(diag::CMD_MEASURE_OFF);
    program.WaitForStateText(L" State: Bus Ready For Measurement");
    const std::string lastPoll = probe.ValueListText();
    const int lastPoints = probe.ChartPointCount();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(probe.ValueListText(), lastPoll);  // no poll after "Measure Off"; the list keeps its lines
    EXPECT_EQ(probe.ChartPointCount(), lastPoints);
    EXPECT_TRUE(program.TakeMessages().empty());
}

}  // namespace
