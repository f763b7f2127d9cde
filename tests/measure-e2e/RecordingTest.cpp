// Recording values through the menus under Wine: ten seconds at 300 Hz of three
// channels whose values the simulated library makes countable (a ramp without
// noise: sample n reads offset + n / 4, a fraction in three of four rows), checked
// row by row; the same under a German decimal comma; a scenario that drops values;
// the stops, each ending the file with a whole row; and the write faults, a full
// disk among them.
#include "ConfigDialog.h"
#include "DecimalSeparator.h"
#include "DiagDriver.h"
#include "MeasureProbe.h"
#include "ModalWindowProbe.h"
#include "SaveDialog.h"
#include "tests/support/CsvRows.h"
#include "ui/CommandTable.h"
#include "ui/MenuTable.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kRateHz = 300;
// The three channels' ramps: 7500 over 100 s, so that sample n reads offset + n / 4.
constexpr double kOffsets[] = {0, 100000, 200000};
constexpr double kStep = 0.25;
constexpr char kRampScenario[] = R"([bus]
[module]
type = RM-210
[channel]
signal = ramp
amplitude = 7500
period-s = 100
noise = 0
[channel]
signal = ramp
amplitude = 7500
period-s = 100
offset = 100000
noise = 0
[module]
type = RM-240
[channel]
signal = ramp
amplitude = 7500
period-s = 100
offset = 200000
noise = 0
)";
// Channel 1 is not asked for its values in ten polls: its buffer of 1000 overflows.
constexpr char kDroppingFault[] = R"([fault]
call = GetValueCount
module = 0
channel = 1
result = ER_Can
times = 10
)";
// Channel 0 of module 1 refused once at the first poll: its message box holds the polls
// while it is open.
constexpr char kRefusalAtTheFirstPoll[] = R"([fault]
call = GetValueCount
module = 1
channel = 0
result = ER_Can
times = 1
)";
constexpr char kHeader[] = "Time (s),Module 0 Channel 0 (mV/V),Module 0 Channel 1 (mV/V),Module 1 Channel 0 (V)";

using Rows = CsvRecords;

std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class Recording : public ::testing::Test {
protected:
    // The program on the scenario, bus 0 brought up at 300 Hz.
    void Start(const std::string& scenario) {
        folder_ = e2e::MakeProgramFolder(L"recording", true, true);
        program_ = std::make_unique<e2e::DiagDriver>(folder_, e2e::ScenarioFileIn(folder_, scenario));
        program_->WaitForWindow();
        GetWindowThreadProcessId(program_->MainWindow(), &processId_);
        ScanAt300Hz();
    }
    void ScanAt300Hz(bool busWasUp = false) {
        program_->SelectNode(L"Bus: 0");
        program_->Click(diag::CMD_SCAN);
        if (busWasUp) {
            Pass(5s);  // it reads ready before its bring-up too: time enough for that to end
        }
        program_->WaitForStateText(L" State: Bus Ready For Measurement");
        program_->TakeMessages();  // the modules refuse the channels they lack
        e2e::ChooseMeasureRate(*program_, L"300 Hz");
    }
    fs::path Folder() const { return fs::path(folder_.path); }

    // "Record Values..." with the file chosen in the save dialog; the recording pane shows.
    void RecordInto(const fs::path& path) {
        std::error_code ignored;
        fs::remove(path, ignored);  // of an earlier run: no question to replace it
        program_->ChooseMenuItem(diag::CMD_RECORD_VALUES);
        e2e::AnswerSaveDialog(processId_, L"Record Values", path.wstring());
        program_->WaitUntil([&] { return RecordingPane().rfind(L"Recording " + path.filename().wstring(), 0) == 0; },
                            10s, "the recording pane");
    }
    std::wstring RecordingPane() const {
        return program_->StatusPaneEdges().size() == 3 ? program_->StatusPaneText(2) : L"";
    }
    void MeasureOn() {
        program_->Click(diag::CMD_MEASURE_ON);
        program_->WaitForStateText(L" State: Bus Measurement Running");
    }
    void MeasureOff() {
        program_->Click(diag::CMD_MEASURE_OFF);
        program_->WaitForStateText(L" State: Bus Ready For Measurement");
    }
    // Lets the time pass, closing the program's message boxes as a user would.
    void Pass(std::chrono::seconds time) {
        const auto end = e2e::DiagDriver::Clock::now() + time;
        program_->WaitUntil([&] { return e2e::DiagDriver::Clock::now() >= end; }, time + 5s, "the time");
    }
    // Ten seconds recorded while measuring, from the start of the measurement.
    Rows RecordTenSeconds() {
        const fs::path path = Folder() / "run.csv";
        RecordInto(path);
        MeasureOn();
        Pass(10s);
        MeasureOff();
        EXPECT_EQ(RecordingPane(), L"");
        EXPECT_EQ(program_->StatusPaneEdges().size(), 2u);
        return CsvRows(FileText(path));
    }

    e2e::ProgramFolder folder_;
    std::unique_ptr<e2e::DiagDriver> program_;
    DWORD processId_ = 0;
};

// Every row's time is its index at 300 Hz; every cell holds its channel's sample of that
// row or, inside the gap of a channel, nothing. Answers the rows without a value per column.
std::vector<int> CheckRows(const Rows& rows) {
    std::vector<int> empty(3, 0);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const auto n = static_cast<double>(row - 1);
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(rows[row].size(), 4u);
        if (rows[row].size() != 4u) {
            break;
        }
        EXPECT_NEAR(std::stod(rows[row][0]), n / kRateHz, 1e-9);
        for (std::size_t column = 1; column < 4; ++column) {
            if (rows[row][column].empty()) {
                ++empty[column - 1];
            } else {
                EXPECT_NEAR(std::stod(rows[row][column]), kOffsets[column - 1] + n * kStep, 0.01)
                    << "column " << column;
            }
        }
    }
    return empty;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The file ends with a whole row, and its information file says so and why.
void ExpectEndsWhole(const Rows& rows, const std::string& info, const std::string& why) {
    ASSERT_GT(rows.size(), 1u);
    for (const std::string& cell : rows.back()) {
        EXPECT_NE(cell, "") << "the last row";
    }
    const std::string end =
        "\r\nRows," + std::to_string(rows.size() - 1) + "\r\nLast row," + rows.back()[0] + " s\r\nEnd," + why + "\r\n";
    EXPECT_NE(info.find(end), std::string::npos) << info;
}

TEST_F(Recording, TenSecondsAt300HzHoldEverySampleOnceOnItsRowAlsoUnderADecimalComma) {
    Rows rows;
    {
        ASSERT_NO_FATAL_FAILURE(Start(kRampScenario));
        rows = RecordTenSeconds();
        EXPECT_TRUE(program_->TakeMessages().empty());
        EXPECT_EQ(program_->Close(), 0u);
    }
    ASSERT_GT(rows.size(), 9u * kRateHz);
    EXPECT_EQ(rows[0].size(), 4u);
    EXPECT_EQ(rows[0][0] + "," + rows[0][1] + "," + rows[0][2] + "," + rows[0][3], kHeader);
    EXPECT_EQ(CheckRows(rows), (std::vector<int>{0, 0, 0}));
    const std::string info = FileText(Folder() / "run.info.csv");
    ExpectEndsWhole(rows, info, "Measure Off");
    EXPECT_NE(info.find("Measure rate,300 Hz\r\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Module 1 type,RM-240\r\n"), std::string::npos) << info;

    const e2e::DecimalSeparator comma(L",");
    ASSERT_NO_FATAL_FAILURE(Start(kRampScenario));
    MeasureOn();
    const e2e::MeasureProbe probe(*program_);
    program_->WaitUntil([&] { return probe.ValueListText().find("Last Value: 100") != std::string::npos; }, 5s,
                        "the value list");
    const std::string list = probe.ValueListText();
    EXPECT_NE(list.find(',', list.find("Last Value: ")), std::string::npos) << list;  // the comma is on
    MeasureOff();
    const Rows german = RecordTenSeconds();
    EXPECT_EQ(program_->Close(), 0u);
    ASSERT_GT(german.size(), 9u * kRateHz);
    EXPECT_EQ(CheckRows(german), (std::vector<int>{0, 0, 0}));
    // Measured anew, the same samples: the same text, row for row, as far as both go.
    const std::size_t common = std::min(rows.size(), german.size());
    EXPECT_EQ(Rows(german.begin(), german.begin() + common), Rows(rows.begin(), rows.begin() + common));
}

TEST_F(Recording, ValuesTheLibraryDroppedLeaveEmptyCellsAndAGapRecord) {
    ASSERT_NO_FATAL_FAILURE(Start(std::string(kRampScenario) + kDroppingFault));
    const Rows rows = RecordTenSeconds();
    const std::vector<std::wstring> messages = program_->TakeMessages();
    EXPECT_EQ(program_->Close(), 0u);
    ASSERT_GT(rows.size(), 9u * kRateHz);
    const std::vector<int> empty = CheckRows(rows);
    EXPECT_EQ(empty[0], 0);
    EXPECT_EQ(empty[2], 0);
    ExpectEndsWhole(rows, FileText(Folder() / "run.info.csv"), "Measure Off");
    // Ten polls without a fetch leave about 5 s less the 1000 values the buffer kept.
    EXPECT_GT(empty[1], 100);
    EXPECT_LT(empty[1], 5 * kRateHz);
    const std::string info = FileText(Folder() / "run.info.csv");
    EXPECT_NE(info.find("Gap,Module 0 Channel 1: " + std::to_string(empty[1]) + " values dropped before "),
              std::string::npos)
        << info;
}

// The box stays open for longer than the buffers last (1000 values, 3.3 s at 300 Hz):
// every channel drops values, none goes on to tell how many, and the clock since
// "Measure On" puts each value after the drop on the row of its sample.
TEST_F(Recording, AMessageBoxHoldingThePollsTillEveryChannelDropsKeepsEveryValueOnItsRow) {
    ASSERT_NO_FATAL_FAILURE(Start(std::string(kRampScenario) + kRefusalAtTheFirstPoll));
    const fs::path path = Folder() / "run.csv";
    RecordInto(path);
    program_->Click(diag::CMD_MEASURE_ON);
    program_->WaitUntil([&] { return !e2e::ModalWindowsOf(*program_).empty(); }, 10s, "the refusal's box",
                        e2e::DiagDriver::Boxes::Leave);
    std::this_thread::sleep_for(5s);  // the user reads it
    program_->WaitUntil([&] { return e2e::ModalWindowsOf(*program_).empty(); }, 5s, "the box closed");
    program_->WaitForStateText(L" State: Bus Measurement Running");
    Pass(2s);
    MeasureOff();
    EXPECT_EQ(program_->TakeMessages().size(), 1u);
    EXPECT_EQ(program_->Close(), 0u);

    const Rows rows = CsvRows(FileText(path));
    ASSERT_GT(rows.size(), 6u * kRateHz);
    const std::vector<int> empty = CheckRows(rows);
    const std::string info = FileText(Folder() / "run.info.csv");
    const char* const names[] = {"Module 0 Channel 0", "Module 0 Channel 1", "Module 1 Channel 0"};
    for (std::size_t column = 0; column < 3; ++column) {
        EXPECT_GT(empty[column], 100) << names[column];
        EXPECT_NE(info.find(std::string("Gap,") + names[column] + ": " + std::to_string(empty[column]) +
                            " values dropped before "),
                  std::string::npos)
            << info;
    }
    EXPECT_EQ(info.find("or that plus"), std::string::npos) << info;
    ExpectEndsWhole(rows, info, "Measure Off");
}

// Whatever stops it, the recording ends with the last row that every channel reached.
TEST_F(Recording, StopRecordingAScanAndClosingEndTheFileWithAWholeRow) {
    ASSERT_NO_FATAL_FAILURE(Start(kRampScenario));
    // A stop comes at any moment of a poll's rows: a few times, each into a file of its own.
    for (int stop = 1; stop <= 3; ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        const fs::path path = Folder() / ("stop " + std::to_string(stop) + ".csv");
        RecordInto(path);
        MeasureOn();
        Pass(1s);
        program_->ChooseMenuItem(diag::CMD_STOP_RECORDING);
        program_->WaitUntil([&] { return RecordingPane().empty(); }, 10s, "the recording's end");
        MeasureOff();
        const Rows rows = CsvRows(FileText(path));
        ASSERT_GT(rows.size(), static_cast<std::size_t>(kRateHz / 2));
        EXPECT_EQ(CheckRows(rows), (std::vector<int>{0, 0, 0}));
        ExpectEndsWhole(rows, FileText(Folder() / ("stop " + std::to_string(stop) + ".info.csv")), "Stop Recording");
    }

    const fs::path beforeScan = Folder() / "before scan.csv";
    RecordInto(beforeScan);
    ScanAt300Hz(true);
    EXPECT_EQ(RecordingPane(), L"");
    EXPECT_EQ(FileText(beforeScan), "Time (s)\r\n");  // not a poll: no channel, the header alone
    EXPECT_NE(FileText(Folder() / "before scan.info.csv").find("\r\nRows,0\r\nEnd,Scan\r\n"), std::string::npos);

    const fs::path beforeClosing = Folder() / "before closing.csv";
    RecordInto(beforeClosing);
    MeasureOn();
    Pass(2s);
    EXPECT_EQ(program_->Close(), 0u);
    const Rows rows = CsvRows(FileText(beforeClosing));
    ASSERT_GT(rows.size(), static_cast<std::size_t>(kRateHz));
    EXPECT_EQ(CheckRows(rows), (std::vector<int>{0, 0, 0}));
    ExpectEndsWhole(rows, FileText(Folder() / "before closing.info.csv"), "Exit");
    EXPECT_TRUE(program_->TakeMessages().empty());
}

// 640 channels: a poll fetches the last of them some samples after the first, so that a stop
// finds most channels ahead of the first ones fetched. The file still ends with a whole row,
// every later value is counted after the end, and no cell is empty.
TEST_F(Recording, ManyChannelsFetchedMomentsApartEndWithAWholeRow) {
    std::string scenario = "[bus]\n";
    for (int module = 0; module < 64; ++module) {
        scenario += "[module]\ntype = RM-240\n";
    }
    ASSERT_NO_FATAL_FAILURE(Start(scenario));
    const fs::path path = Folder() / "many.csv";
    RecordInto(path);
    MeasureOn();
    Pass(2s);
    program_->ChooseMenuItem(diag::CMD_STOP_RECORDING);
    program_->WaitUntil([&] { return RecordingPane().empty(); }, 10s, "the recording's end");
    MeasureOff();
    EXPECT_EQ(program_->Close(), 0u);
    const Rows rows = CsvRows(FileText(path));
    ASSERT_GT(rows.size(), static_cast<std::size_t>(kRateHz));
    ASSERT_EQ(rows[0].size(), 641u);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        ASSERT_EQ(rows[row].size(), 641u) << "row " << row;
        for (std::size_t column = 1; column < rows[row].size(); ++column) {
            ASSERT_NE(rows[row][column], "") << "row " << row << ", column " << column;
        }
    }
    const std::string info = FileText(Folder() / "many.info.csv");
    ExpectEndsWhole(rows, info, "Stop Recording");
    // The case in point: at the stop, channels had values for later times (639 of 640 here).
    EXPECT_GT(Count(info, "\r\nAfter the end,"), 0u) << info;
}

// The text of the one message, once it has come; every message is taken.
std::wstring OneMessage(e2e::DiagDriver& program) {
    std::vector<std::wstring> messages;
    program.WaitUntil(
        [&] {
            for (std::wstring& message : program.TakeMessages()) {
                messages.push_back(std::move(message));
            }
            return !messages.empty();
        },
        10s, "the message");
    std::this_thread::sleep_for(1s);
    for (std::wstring& message : program.TakeMessages()) {
        messages.push_back(std::move(message));
    }
    EXPECT_EQ(messages.size(), 1u);
    return messages.front();
}

// Measuring goes on: the value list takes new polls, the bus still measures.
void ExpectMeasuringGoesOn(e2e::DiagDriver& program) {
    const e2e::MeasureProbe probe(program);
    EXPECT_EQ(probe.NextPolls(2, 5s).size(), 2u);
    EXPECT_EQ(program.StatusPaneText(0), L" State: Bus Measurement Running");
}

TEST_F(Recording, AFolderRemovedWhileRecordingStopsItWithOneMessage) {
    ASSERT_NO_FATAL_FAILURE(Start(kRampScenario));
    const fs::path inner = Folder() / "inner";
    fs::create_directories(inner);
    RecordInto(inner / "run.csv");
    MeasureOn();
    Pass(2s);
    // The program holds the files only while it writes.
    program_->WaitUntil(
        [&] {
            std::error_code failed;
            fs::remove_all(inner, failed);
            return !fs::exists(inner);
        },
        5s, "the removal of the folder");
    const std::wstring message = OneMessage(*program_);
    EXPECT_EQ(message.rfind(L"The recording has stopped. ", 0), 0u) << e2e::Narrow(message);
    // The file went with its folder: no word of rows that stay.
    EXPECT_NE(message.find(L"\\inner\\run.csv: The folder no longer exists.\r\n"
                           L"run.csv and the rows written before are gone; measuring goes on."),
              std::wstring::npos)
        << e2e::Narrow(message);
    EXPECT_EQ(RecordingPane(), L"");
    ExpectMeasuringGoesOn(*program_);
    MeasureOff();
    EXPECT_EQ(program_->Close(), 0u);
}

TEST_F(Recording, AFileHeldByAnotherProgramStopsItAndKeepsTheRowsWritten) {
    ASSERT_NO_FATAL_FAILURE(Start(kRampScenario));
    const fs::path path = Folder() / "held.csv";
    RecordInto(path);
    MeasureOn();
    Pass(2s);
    HANDLE held = INVALID_HANDLE_VALUE;
    program_->WaitUntil(
        [&] {
            held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return held != INVALID_HANDLE_VALUE;
        },
        5s, "the file held without sharing");
    const std::wstring message = OneMessage(*program_);
    CloseHandle(held);
    EXPECT_EQ(message.rfind(L"The recording has stopped. ", 0), 0u) << e2e::Narrow(message);
    EXPECT_NE(message.find(L"\\held.csv: Another program has the file open.\r\n"), std::wstring::npos)
        << e2e::Narrow(message);
    EXPECT_EQ(RecordingPane(), L"");
    ExpectMeasuringGoesOn(*program_);
    const Rows rows = CsvRows(FileText(path));
    const std::wstring kept =
        L"The " + std::to_wstring(rows.size() - 1) + L" rows written before stay in held.csv; measuring goes on.";
    EXPECT_NE(message.find(kept), std::wstring::npos) << e2e::Narrow(message);
    EXPECT_GT(rows.size(), static_cast<std::size_t>(kRateHz));
    EXPECT_EQ(CheckRows(rows), (std::vector<int>{0, 0, 0}));
    ExpectEndsWhole(rows, FileText(Folder() / "held.info.csv"), "held.csv: Another program has the file open");
    MeasureOff();
    EXPECT_EQ(program_->Close(), 0u);
}

// Drive R: is a disk of 64 KB of its own (tools/wine/small-disk.sh): a few seconds fill it.
TEST_F(Recording, AFullDiskStopsItAndKeepsTheRowsWritten) {
    const fs::path disk = L"R:\\";
    if (GetDriveTypeW(disk.c_str()) == DRIVE_NO_ROOT_DIR) {
        GTEST_SKIP() << "no small disk R: (tools/wine/small-disk.sh mounts one as root)";
    }
    std::error_code ignored;
    fs::remove(disk / "full.info.csv", ignored);
    ASSERT_NO_FATAL_FAILURE(Start(kRampScenario));
    RecordInto(disk / "full.csv");
    MeasureOn();
    const std::wstring message = OneMessage(*program_);
    EXPECT_EQ(message.rfind(L"The recording has stopped. R:\\full.csv: The disk is full.\r\n", 0), 0u)
        << e2e::Narrow(message);
    EXPECT_EQ(RecordingPane(), L"");
    ExpectMeasuringGoesOn(*program_);
    const Rows rows = CsvRows(FileText(disk / "full.csv"));
    const std::wstring kept =
        L"The " + std::to_wstring(rows.size() - 1) + L" rows written before stay in full.csv; measuring goes on.";
    EXPECT_NE(message.find(kept), std::wstring::npos) << e2e::Narrow(message);
    EXPECT_GT(rows.size(), static_cast<std::size_t>(kRateHz));
    EXPECT_EQ(CheckRows(rows), (std::vector<int>{0, 0, 0}));
    ExpectEndsWhole(rows, FileText(disk / "full.info.csv"), "full.csv: The disk is full");
    MeasureOff();
    EXPECT_EQ(program_->Close(), 0u);
    fs::remove(disk / "full.csv", ignored);
    fs::remove(disk / "full.info.csv", ignored);
}

}  // namespace
