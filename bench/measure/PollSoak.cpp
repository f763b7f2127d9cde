// tarvexdiag.exe measuring 64 modules x 10 channels at 300 Hz for some minutes (5 unless
// told) and recording every channel, worked as the user works it; meant to run beside a load
// (docs/testing.md). The figure: how late each poll came, from the times of the simulated
// library's trace, and whether every value stands in the file once, on its sample's row, or
// is marked dropped by a gap record. Exits 1 when a poll came later than two intervals or a
// value is missing, doubled or misplaced.
#include "ConfigDialog.h"
#include "MeasureProbe.h"
#include "ModalWindowProbe.h"
#include "SaveDialog.h"
#include "SimulatorTrace.h"
#include "ui/CommandTable.h"
#include "ui/MenuTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The column index module * kChannelsPerModule + channel ties the file's columns, the gap records
// and the trace together, so ReadValues, DroppedValues and Run must go on using the same order.
constexpr int kModules = 64;
constexpr int kChannelsPerModule = 10;
constexpr int kRateHz = 300;
// A ramp of 30000 over 100 s without noise: at 300 Hz sample n reads n modulo 30000.
constexpr int kRampSamples = 30000;

// The channel sections are all alike, so one expected number per row serves for the whole row in
// ReadValues.
std::string Scenario() {
    std::string text = "[bus]\nnet = CAN1 Test Bench\n";
    for (int module = 0; module < kModules; ++module) {
        text += "[module]\ntype = RM-240\n";
        for (int channel = 0; channel < kChannelsPerModule; ++channel) {
            text += "[channel]\nsignal = ramp\namplitude = 30000\nperiod-s = 100\nnoise = 0\n";
        }
    }
    return text;
}

struct PollFigure {
    std::size_t spacings = 0;
    double medianMs = 0;
    double latestMs = 0;
    std::size_t later = 0;  // than two intervals
};

// The spacing of each channel's fetches, from the trace's times, over all channels.
PollFigure PollSpacings(const std::map<e2e::ChannelKey, std::vector<e2e::Fetch>>& fetches, double limitMs) {
    // Spacings are taken within a channel and then pooled; a channel with fewer than two fetches
    // adds none.
    std::vector<double> spacings;
    for (const auto& [channel, list] : fetches) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            spacings.push_back((list[i].seconds - list[i - 1].seconds) * 1000);
        }
    }
    PollFigure figure;
    figure.spacings = spacings.size();
    // back() and the middle element need at least one spacing. The zeros returned here make Run
    // fail through its spacings > 0 test.
    if (spacings.empty()) {
        return figure;
    }
    std::sort(spacings.begin(), spacings.end());
    // With an even count this is the upper of the two middle values: of four spacings, the third
    // smallest.
    figure.medianMs = spacings[spacings.size() / 2];
    figure.latestMs = spacings.back();
    // Relies on the sort above. upper_bound finds the first spacing strictly above the limit, so
    // one equal to it is still in time: with a limit of 1000, the spacings 480, 1000 and 1010
    // count one as later.
    figure.later =
        static_cast<std::size_t>(spacings.end() - std::upper_bound(spacings.begin(), spacings.end(), limitMs));
    return figure;
}

// A cell is counted as recorded, misplaced or pending. Pending cells move to empty only when a
// later row is whole; those left at the end belong to the tail and do not fail the run.
struct ColumnFigure {
    long recorded = 0;
    long empty = 0;      // up to the last whole row
    long misplaced = 0;  // a value that is not its row's sample
    long pending = 0;    // empty cells since the last whole row
};

struct ValuesFigure {
    long rows = 0;
    long tailRows = 0;  // after the last row that every channel reached
    std::vector<ColumnFigure> columns = std::vector<ColumnFigure>(kModules * kChannelsPerModule);
};

// Each channel's cells: its sample of the row, or empty.
ValuesFigure ReadValues(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    std::getline(file, line);  // the header
    ValuesFigure figure;
    // Starting at -1 makes tailRows equal to rows when no row is whole: for 5 rows, 5 - 1 + 1 = 5.
    // A file that cannot be read gives 0 rows and 0 tail rows.
    long lastWholeRow = -1;
    while (std::getline(file, line)) {
        // The expected value comes from the row's number, not from its time cell, so a lost or
        // doubled row puts the values after it off their rows. Row 30000 expects 0 again. Whole
        // numbers of this size are exact in a float, which allows the comparison with ==.
        const float expected = static_cast<float>(figure.rows % kRampSamples);
        // Steps over the time cell to the first channel's cell.
        std::size_t start = line.find(',') + 1;
        bool whole = true;
        for (ColumnFigure& column : figure.columns) {
            // The file is read as binary, so the carriage return is still in the line and has to
            // end the last cell as a comma ends the others.
            std::size_t end = line.find_first_of(",\r", start);
            if (end == std::string::npos) {
                end = line.size();
            }
            if (end == start) {
                ++column.pending;
                whole = false;
            } else if (std::strtof(line.c_str() + start, nullptr) == expected) {
                ++column.recorded;
            } else {
                ++column.misplaced;
            }
            start = end + 1;
        }
        // A misplaced value still counts as present here. If a column is empty in rows 3 and 4 and
        // row 5 is whole, its two pending cells become empty ones that a gap record must account
        // for.
        if (whole) {
            for (ColumnFigure& column : figure.columns) {
                column.empty += std::exchange(column.pending, 0);
            }
            lastWholeRow = figure.rows;
        }
        ++figure.rows;
    }
    // With 10 rows and row 7 the last whole one, 10 - 1 - 7 leaves 2 tail rows.
    figure.tailRows = figure.rows - 1 - lastWholeRow;
    return figure;
}

// The values each channel's gap records of the information file name as dropped.
std::map<int, long> DroppedValues(const fs::path& info) {
    static const std::regex gap(R"(^Gap,Module (\d+) Channel (\d+): (\d+) values dropped)");
    std::map<int, long> dropped;
    std::ifstream file(info, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (std::regex_search(line, match, gap)) {
            // "Gap,Module 3 Channel 7: 150 values dropped" adds 150 under key 37, the channel's
            // column index. Several gaps of one channel add up.
            dropped[std::stoi(match[1]) * kChannelsPerModule + std::stoi(match[2])] += std::stol(match[3]);
        }
    }
    return dropped;
}

void PassTime(e2e::DiagDriver& program, std::chrono::seconds time) {
    const auto end = e2e::DiagDriver::Clock::now() + time;
    // The limit is ten seconds longer than the time itself, so the condition comes true before the
    // wait can run out.
    program.WaitUntil([&] { return e2e::DiagDriver::Clock::now() >= end; }, time + 10s, "the time");
}

int Run(int minutes) {
    const e2e::ProgramFolder folder = e2e::MakeProgramFolder(L"pollsoak", true, true);
    const fs::path values = fs::path(folder.path) / "run.csv";
    const std::wstring trace = folder.path + L"\\trace.txt";
    std::error_code ignored;
    // Files left by an earlier run must not be read as this run's result. That there are none is
    // no error.
    fs::remove(values, ignored);
    fs::remove(fs::path(folder.path) / "run.info.csv", ignored);
    // Set before the program is started, as PollSpacings needs the times in the trace.
    SetEnvironmentVariableW(L"TARVEX_SIM_TRACE_TIMES", L"1");
    unsigned intervalMs = 0;
    {
        // The driver lives only in this block, so it is gone before the trace and the recording
        // are read below.
        auto program = e2e::StartTraced(folder, e2e::ScenarioFileIn(folder, Scenario()), trace);
        e2e::MeasureProbe probe(*program);
        program->WaitForWindow();
        program->SelectNode(L"Bus: 0");
        program->Click(diag::CMD_SCAN);
        program->WaitUntil([&] { return program->StatusPaneText(0) == L" State: Bus Ready For Measurement"; }, 300s,
                           "the bring-up");
        // This text picks the rate; kRateHz is only printed. A change of rate has to change both,
        // and kRampSamples with them.
        e2e::ChooseMeasureRate(*program, L"300 Hz");
        DWORD processId = 0;
        GetWindowThreadProcessId(program->MainWindow(), &processId);
        // Recording is switched on before measuring because ReadValues takes row 0 for the ramp's
        // first sample.
        program->ChooseMenuItem(diag::CMD_RECORD_VALUES);
        e2e::AnswerSaveDialog(processId, L"Record Values", values.wstring());
        program->WaitUntil([&] { return program->StatusPaneEdges().size() == 3; }, 20s, "the recording pane");
        program->Click(diag::CMD_MEASURE_ON);
        program->WaitForStateText(L" State: Bus Measurement Running");
        intervalMs = probe.PollIntervalMs();
        std::printf("measuring %d x %d channels at %d Hz for %d min, polls every %u ms\n", kModules, kChannelsPerModule,
                    kRateHz, minutes, intervalMs);
        PassTime(*program, std::chrono::minutes(minutes));
        program->Click(diag::CMD_MEASURE_OFF);
        program->WaitUntil([&] { return program->StatusPaneText(0) == L" State: Bus Ready For Measurement"; }, 60s,
                           "the stop");
        for (const std::wstring& message : program->TakeMessages()) {
            std::printf("message box: %s\n", e2e::Narrow(message).c_str());
        }
        program->Close();
    }
    SetEnvironmentVariableW(L"TARVEX_SIM_TRACE_TIMES", nullptr);

    const auto fetches = e2e::FetchesOf(e2e::Narrow(trace));
    const double limitMs = 2.0 * intervalMs;
    const PollFigure polls = PollSpacings(fetches, limitMs);
    std::printf("polls: %zu spacings over %zu channels, median %.0f ms, latest %.0f ms, %zu later than %.0f ms\n",
                polls.spacings, fetches.size(), polls.medianMs, polls.latestMs, polls.later, limitMs);

    const ValuesFigure file = ReadValues(values);
    const std::map<int, long> dropped = DroppedValues(fs::path(folder.path) / "run.info.csv");
    long recorded = 0, empty = 0, misplaced = 0, unmarked = 0, droppedAll = 0, unfetched = 0;
    for (std::size_t index = 0; index < file.columns.size(); ++index) {
        const ColumnFigure& column = file.columns[index];
        const auto marked = dropped.find(static_cast<int>(index));
        const long droppedHere = marked == dropped.end() ? 0 : marked->second;
        recorded += column.recorded;
        empty += column.empty;
        misplaced += column.misplaced;
        droppedAll += droppedHere;
        // Clamped per channel, so that surplus dropped values of one channel cannot hide empty
        // cells of another. 150 empty cells with 100 dropped leave 50 unmarked; dropped values may
        // exceed the empty cells, since those in the tail are not counted.
        unmarked += std::max(0L, column.empty - droppedHere);
        long fetched = 0;
        // Turns the column index back into the trace's key: 37 becomes module 3, channel 7 on bus
        // 0.
        const auto found = fetches.find(
            {0, static_cast<int>(index) / kChannelsPerModule, static_cast<int>(index) % kChannelsPerModule});
        if (found != fetches.end()) {
            for (const e2e::Fetch& fetch : found->second) {
                fetched += fetch.count;
            }
        }
        // More values on their rows than were fetched means that some were written twice. Fewer is
        // no fault here, as gaps and the tail account for them.
        unfetched += std::max(0L, column.recorded - fetched);
    }
    std::printf(
        "recording: %ld rows x %zu channels; %ld values on their rows, %ld values off their rows, "
        "%ld more than the library handed out; %ld cells empty, %ld values dropped by gap records, %ld "
        "empty cells no gap names; %ld rows after the last whole one\n",
        file.rows, file.columns.size(), recorded, misplaced, unfetched, empty, droppedAll, unmarked, file.tailRows);
    // The tests for spacings and rows keep an empty trace or file from passing with all its fault
    // counts at zero. Dropped values that a gap record names do not fail the run.
    const bool held =
        polls.spacings > 0 && polls.later == 0 && file.rows > 0 && unmarked == 0 && misplaced == 0 && unfetched == 0;
    std::printf("%s\n", held ? "held: no poll later than two intervals, every value recorded once or marked dropped"
                             : "FAILED");
    return held ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // _wtoi gives 0 for text that is no number, so such an argument ends in the usage line and
    // exit code 2.
    const int minutes = argc > 1 ? _wtoi(argv[1]) : 5;
    if (minutes <= 0) {
        std::fprintf(stderr, "usage: measure_PollSoak.exe [MINUTES]\n");
        return 2;
    }
    try {
        // An exception, such as a wait that ran out, exits with 1, the same code as a failed
        // figure; only the text on stderr tells them apart.
        return Run(minutes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "measure_PollSoak: %s\n", error.what());
        return 1;
    }
}
