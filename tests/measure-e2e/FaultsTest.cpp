// What tarvexdiag shows of the simulated hardware's faults in time, under Wine: a
// module that drops out for four seconds of ten (one message, its node crossed out,
// the other modules polled and charted on, its lines and cells empty in the gap and
// its values after it), values over and under the range and of a broken sensor in
// the value list and the chart, a bus-off that ends the measurement and its recording,
// and a recording across a drop-out read back cell for cell.
#include "DiagDriver.h"
#include "MeasureProbe.h"
#include "ModalWindowProbe.h"
#include "SaveDialog.h"
#include "core/NodeTexts.h"
#include "measure/win32/MeasureWindowIds.h"
#include "tests/support/CsvRows.h"
#include "ui/CommandTable.h"
#include "ui/MenuTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRateHz = 50;                        // as the bring-up leaves the bus
constexpr std::uint32_t kRangeMarkColour = 0xDC2626;  // the chart's mark of values out of range
constexpr wchar_t kRunningText[] = L" State: Bus Measurement Running";
constexpr wchar_t kReadyText[] = L" State: Bus Ready For Measurement";

// Modules 0 and 1 with two channels, module 2 with four: its "Channel: 3" is the tree's only one.
constexpr char kThreeModules[] = R"([bus]
[module]
type = RM-240
channels = 2
[module]
type = RM-240
channels = 2
[module]
type = RM-210
)";
// Module 2 loses its supply 3 s into the run, for 4 s: its samples 150 to 349 are lost.
constexpr char kModuleTwoDropsOut[] = R"([fault]
kind = drop-out
bus = 0
module = 2
at-ms = 3000
duration-ms = 4000
)";
constexpr double kDropFrom = 3.0;
constexpr double kDropTo = 7.0;

std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
bool Has(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// A value list seen while measuring, at its time since "Measure On".
struct Seen {
    double seconds;
    std::vector<e2e::ValueLine> lines;
    bool Lists(int module) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const e2e::ValueLine& line) { return line.module == module; });
    }
};

class Faults : public ::testing::Test {
protected:
    void Start(const std::string& scenario) {
        folder_ = e2e::MakeProgramFolder(L"faults", true, true);
        trace_ = folder_.path + L"\\trace.txt";
        program_ = e2e::StartTraced(folder_, e2e::ScenarioFileIn(folder_, scenario), trace_);
        probe_ = std::make_unique<e2e::MeasureProbe>(*program_);
        program_->WaitForWindow();
        GetWindowThreadProcessId(program_->MainWindow(), &processId_);
        program_->SelectNode(L"Bus: 0");
        program_->Click(diag::CMD_SCAN);
        program_->WaitForStateText(kReadyText);
        program_->TakeMessages();  // the modules refuse the channels they lack
    }
    void Chart(const std::wstring& channelNode) {
        program_->SelectNode(channelNode);
        probe_->DoubleClickSelectedNode();
        program_->WaitUntil([&] { return probe_->ChartMaxPoints() > 0; }, 5s, "the chart set-up");
    }
    void MeasureOn() {
        program_->Click(diag::CMD_MEASURE_ON);
        program_->WaitUntil([&] { return program_->StatusPaneText(0) == kRunningText; }, 10s, "measuring",
                            e2e::DiagDriver::Boxes::Leave);
        started_ = Clock::now();
    }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

    // Watches the value list till the time since "Measure On", pressing "OK" on each
    // message box a moment after it opened, as a user does; keeps every new list.
    void Watch(double untilSeconds) {
        std::string last;
        while (Seconds() < untilSeconds) {
            for (HWND box : e2e::ModalWindowsOf(*program_)) {
                if (pressed_.insert(box).second) {
                    boxes_.push_back(e2e::MessageBoxText(box));
                    std::this_thread::sleep_for(200ms);
                    e2e::PressButton(box, IDOK);
                }
            }
            const std::string text = probe_->ValueListText();
            if (text != last && !text.empty()) {
                seen_.push_back({Seconds(), e2e::MeasureProbe::ParseValueList(text)});
                last = text;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    int ModuleImage(int module) const {
        const std::wstring text = L"Module: " + std::to_wstring(module);
        for (const e2e::TreeNode& node : program_->ReadTree()) {
            if (node.text == text) {
                return node.imageId;
            }
        }
        return -1;
    }
    void RecordInto(const fs::path& path) {
        std::error_code ignored;
        fs::remove(path, ignored);
        program_->ChooseMenuItem(diag::CMD_RECORD_VALUES);
        e2e::AnswerSaveDialog(processId_, L"Record Values", path.wstring());
        program_->WaitUntil([&] { return RecordingPane().rfind(L"Recording " + path.filename().wstring(), 0) == 0; },
                            10s, "the recording pane");
    }
    std::wstring RecordingPane() const {
        return program_->StatusPaneEdges().size() == 3 ? program_->StatusPaneText(2) : L"";
    }
    // Exit, and the program ends with code 0 after the bus's Exit.
    void ExitClean() {
        program_->Click(diag::CMD_EXIT);
        program_->WaitUntil([&] { return WaitForSingleObject(program_->Process(), 0) == WAIT_OBJECT_0; }, 30s,
                            "the end of the program", e2e::DiagDriver::Boxes::Leave);
        DWORD code = 99;
        GetExitCodeProcess(program_->Process(), &code);
        EXPECT_EQ(code, 0u);
        const std::vector<std::string> lines = e2e::TraceLines(trace_);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Exit(0) = 0");
    }

    e2e::ProgramFolder folder_;
    std::wstring trace_;
    std::unique_ptr<e2e::DiagDriver> program_;
    std::unique_ptr<e2e::MeasureProbe> probe_;
    DWORD processId_ = 0;
    Clock::time_point started_;
    std::set<HWND> pressed_;
    std::vector<std::wstring> boxes_;
    std::vector<Seen> seen_;
};

TEST_F(Faults, AModuleThatDropsOutGivesOneMessageAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(Start(std::string(kThreeModules) + kModuleTwoDropsOut));
    Chart(L"Channel: 3");  // module 2's
    MeasureOn();
    Watch(5.0);
    const int imageInTheGap = ModuleImage(2);
    Watch(10.0);
    const int imageAfter = ModuleImage(2);
    program_->Click(diag::CMD_MEASURE_OFF);
    program_->WaitForStateText(kReadyText);

    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(Has(boxes_[0], L"Function: Main_UpdateValues\r\nModule 2 is not answering: Invalid Module Index (4)"))
        << e2e::Narrow(boxes_[0]);
    EXPECT_EQ(imageInTheGap, diag::ICON_MODULE_LOST);
    EXPECT_EQ(imageAfter, diag::ICON_MODULE);
    EXPECT_EQ(ModuleImage(0), diag::ICON_MODULE);

    // Modules 0 and 1 delivered at every poll; module 2 not from a poll after the drop-out's
    // start to one after its end, and from then on again.
    ASSERT_GT(seen_.size(), 12u);
    int listedInTheGap = 0;
    for (const Seen& list : seen_) {
        SCOPED_TRACE("the value list at " + std::to_string(list.seconds) + " s");
        EXPECT_TRUE(list.Lists(0) && list.Lists(1));
        for (const e2e::ValueLine& line : list.lines) {
            EXPECT_GT(line.count, 0);
        }
        if (list.seconds > kDropFrom + 1.0 && list.seconds < kDropTo - 0.5) {
            listedInTheGap += list.Lists(2) ? 1 : 0;
        }
    }
    EXPECT_EQ(listedInTheGap, 0);
    EXPECT_TRUE(seen_.back().Lists(2));
    EXPECT_TRUE(std::any_of(seen_.begin(), seen_.end(),
                            [](const Seen& list) { return list.seconds < kDropFrom && list.Lists(2); }));

    // Module 2's line breaks over the lost samples and goes on at the time of its next ones.
    const std::vector<e2e::ChartPoint> points = probe_->ChartPoints();
    int breaks = 0;
    bool before = false;
    bool after = false;
    for (const e2e::ChartPoint& point : points) {
        if (std::isnan(point.value)) {
            ++breaks;
            continue;
        }
        EXPECT_FALSE(point.time > kDropFrom - 0.5 / kRateHz && point.time < kDropTo - 0.5 / kRateHz) << point.time;
        before = before || point.time < kDropFrom;
        after = after || point.time >= kDropTo;
    }
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(before && after);
    ExitClean();
}

// Channel 0 over its range from 1 s, channel 1 under it, channel 2's sensor broken.
TEST_F(Faults, ValuesOutOfRangeAreNamedInTheValueListAndMarkedOnTheChart) {
    ASSERT_NO_FATAL_FAILURE(Start(R"([bus]
[module]
type = RM-210
[fault]
kind = over-range
bus = 0
module = 0
channel = 0
at-ms = 1000
[fault]
kind = under-range
bus = 0
module = 0
channel = 1
at-ms = 1000
[fault]
kind = sensor-break
bus = 0
module = 0
channel = 2
at-ms = 1000
)"));
    Chart(L"Channel: 0");
    MeasureOn();
    program_->WaitUntil([&] { return Has(probe_->ValueListText(), "Last Value: overrange"); }, 10s, "the mark");
    // Half the chart's time window of 10 s marked.
    program_->WaitUntil([&] { return probe_->ChartPointAt(0, probe_->ChartPointCount() - 1).time > 6; }, 20s,
                        "six seconds on the chart");
    const std::vector<e2e::ValueLine> lines = e2e::MeasureProbe::ParseValueList(probe_->ValueListText());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].lastValue, "overrange");
    EXPECT_EQ(lines[1].lastValue, "underrange");
    EXPECT_EQ(lines[2].lastValue, "sensor break");
    EXPECT_NE(lines[3].lastValue.find_first_of("0123456789"), std::string::npos);

    const std::vector<e2e::MeasureProbe::RangeMark> marks = probe_->ChartRangeMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].state, diag::RangeState::OverRange);
    EXPECT_NEAR(marks[0].first, 1.0, 0.5 / kRateHz);
    EXPECT_NEAR(marks[0].last, probe_->ChartPoints().back().time, 0.5 / kRateHz);
    // The marked values stay at the end scale, on the mark's stretch of the chart.
    EXPECT_EQ(probe_->ChartLastValue(), 2.5f);
    EXPECT_TRUE(program_->TakeMessages().empty());

    // On the screen: the band runs along the plot's top over the marked stretch, none along its bottom.
    program_->Click(diag::CMD_MEASURE_OFF);
    program_->WaitForStateText(kReadyText);
    const HWND chart = program_->Control(diag::kPesgo1Id);
    const e2e::ScreenPixels shot = e2e::CaptureWindow(chart, 5s);
    const RECT plot = probe_->ChartPlot();
    const auto redIn = [&](int top, int bottom) {
        int red = 0;
        for (int y = std::max<int>(top, 0); y < std::min(bottom, shot.height); ++y) {
            for (int x = std::max<int>(plot.left, 0); x < std::min<int>(plot.right, shot.width); ++x) {
                red += shot.At(x, y) == kRangeMarkColour ? 1 : 0;
            }
        }
        return red;
    };
    const int plotWidth = plot.right - plot.left;
    EXPECT_GT(redIn(plot.top, plot.top + 1), plotWidth / 3) << "of " << plotWidth;
    EXPECT_EQ(redIn(plot.bottom - 3, plot.bottom), 0);
    ExitClean();
}

TEST_F(Faults, ABusOffEndsTheMeasurementAndItsRecordingWithOneMessage) {
    ASSERT_NO_FATAL_FAILURE(Start(std::string(kThreeModules) + R"([fault]
kind = bus-off
bus = 0
at-ms = 2000
)"));
    const fs::path path = fs::path(folder_.path) / "busoff.csv";
    RecordInto(path);
    MeasureOn();
    const HWND box = e2e::WaitForModalWindow(*program_, 20s);
    const std::wstring text = e2e::MessageBoxText(box);
    EXPECT_TRUE(
        Has(text, L"Function: Main_UpdateValues\r\nBus 0 went to the state Bus Error: measurement has ended (1)"))
        << e2e::Narrow(text);
    // While the user reads it, the state pane says so and the recording has ended.
    EXPECT_EQ(program_->StatusPaneText(0), L" State: Bus Error");
    EXPECT_EQ(RecordingPane(), L"");
    e2e::PressButton(box, IDOK);
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(e2e::ModalWindowsOf(*program_).empty());
    const std::vector<std::string> lines = e2e::TraceLines(trace_);
    const std::size_t busOff = e2e::FirstLineStarting(lines, "# fault: bus-off");
    ASSERT_LT(busOff, lines.size());
    // One poll's first channel met it; no poll asked after.
    const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(busOff), lines.end());
    EXPECT_EQ(e2e::CallLines(after, "GetValueCount").size(), 1u);

    const CsvRecords rows = CsvRows(FileText(path));
    ASSERT_GT(rows.size(), 50u);
    for (const std::string& cell : rows.back()) {
        EXPECT_NE(cell, "") << "the last row";
    }
    const std::string info = FileText(fs::path(folder_.path) / "busoff.info.csv");
    EXPECT_TRUE(Has(info, "\r\nRows," + std::to_string(rows.size() - 1) + "\r\n")) << info;
    EXPECT_TRUE(Has(info, "\r\nEnd,Bus Error\r\n")) << info;
    ExitClean();
}

// Sample n of each channel reads offset + n / 4 at 50 Hz; module 1 drops out from sample 150 to 349.
TEST_F(Faults, ARecordingAcrossADropOutKeepsTheOtherChannelsAndLeavesTheGapEmpty) {
    ASSERT_NO_FATAL_FAILURE(Start(R"([bus]
[module]
type = RM-210
[channel]
signal = ramp
amplitude = 1250
period-s = 100
noise = 0
[module]
type = RM-240
[channel]
signal = ramp
amplitude = 1250
period-s = 100
offset = 1000
noise = 0
[fault]
kind = drop-out
bus = 0
module = 1
at-ms = 3000
duration-ms = 4000
)"));
    const fs::path path = fs::path(folder_.path) / "dropout.csv";
    RecordInto(path);
    MeasureOn();
    Watch(10.0);
    program_->Click(diag::CMD_MEASURE_OFF);
    program_->WaitForStateText(kReadyText);
    EXPECT_EQ(boxes_.size(), 1u);

    const CsvRecords rows = CsvRows(FileText(path));
    ASSERT_GT(rows.size(), static_cast<std::size_t>(9 * kRateHz));
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Time (s)", "Module 0 Channel 0 (mV/V)", "Module 1 Channel 0 (V)"}));
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const auto n = static_cast<double>(row - 1);
        SCOPED_TRACE("row " + std::to_string(row - 1));
        ASSERT_EQ(rows[row].size(), 3u);
        EXPECT_NEAR(std::stod(rows[row][0]), n / kRateHz, 1e-9);
        EXPECT_NEAR(std::stod(rows[row][1]), n / 4, 0.01);
        if (n >= kDropFrom * kRateHz && n < kDropTo * kRateHz) {
            EXPECT_EQ(rows[row][2], "");
        } else {
            ASSERT_NE(rows[row][2], "");
            EXPECT_NEAR(std::stod(rows[row][2]), 1000 + n / 4, 0.01);
        }
    }
    const std::string info = FileText(fs::path(folder_.path) / "dropout.info.csv");
    EXPECT_TRUE(Has(info, "\r\nModule not answering,Module 1 from ")) << info;
    EXPECT_TRUE(Has(info, "\r\nModule answering again,Module 1 at ")) << info;
    EXPECT_TRUE(Has(info, "\r\nGap,Module 1 Channel 0: 200 values dropped before 7 s\r\n")) << info;
    EXPECT_TRUE(Has(info, "\r\nEnd,Measure Off\r\n")) << info;
    ExitClean();
}

}  // namespace
