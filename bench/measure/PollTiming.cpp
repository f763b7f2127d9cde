// One poll of 64 and of 127 modules x 10 channels at 300 Hz into the real value list
// and chart windows, as the program's timer runs it; the library answers from memory.
// For each bus: the poll, the repaint that follows (both windows, and each alone), the
// poll while minimised and without the value list, and what recording every channel
// adds, beside the least that writing the same values takes: each one's shortest text
// by std::to_chars, the rows as the values file has them, and one write.
#include "LargePoll.h"
#include "TimingFigures.h"
#include "base/win32/MessagePump.h"
#include "measure/Measurement.h"
#include "measure/Recording.h"
#include "measure/RecordingFile.h"
#include "measure/ValueList.h"
#include "measure/win32/MeasureWindows.h"

#include <windows.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

std::filesystem::path TemporaryFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::filesystem::path(folder) / name;
}

// The rows of a poll's values, written with std::to_chars into a buffer and in one write
// to a file kept open.
class ToCharsRows {
public:
    ToCharsRows(const std::filesystem::path& path, int channels)
        : file_(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY, nullptr)),
          values_(static_cast<std::size_t>(channels) * bench::kValuesPerPoll),
          channels_(channels),
          text_(values_.size() * 16 + bench::kValuesPerPoll * 24) {}
    ToCharsRows(const ToCharsRows&) = delete;
    ToCharsRows& operator=(const ToCharsRows&) = delete;
    ~ToCharsRows() { CloseHandle(file_); }

    // The values of the next poll, as the library answers them; outside the time.
    void NextValues() {
        ++polls_;
        for (int channel = 0; channel < channels_; ++channel) {
            for (int sample = 0; sample < bench::kValuesPerPoll; ++sample) {
                values_[static_cast<std::size_t>(sample * channels_ + channel)] = bench::LargePollValue(
                    channel / bench::kChannels, channel % bench::kChannels, sample, polls_ * channels_ + channel);
            }
        }
    }

    void Write() {
        char* out = text_.data();
        for (int sample = 0; sample < bench::kValuesPerPoll; ++sample) {
            const double time = static_cast<double>(polls_ * bench::kValuesPerPoll + sample) / bench::kRateHz;
            out = std::to_chars(out, out + 24, time).ptr;
            for (int channel = 0; channel < channels_; ++channel) {
                *out++ = ',';
                out = std::to_chars(out, out + 16, values_[static_cast<std::size_t>(sample * channels_ + channel)]).ptr;
            }
            *out++ = '\r';
            *out++ = '\n';
        }
        DWORD written = 0;
        WriteFile(file_, text_.data(), static_cast<DWORD>(out - text_.data()), &written, nullptr);
    }

private:
    HANDLE file_;
    std::vector<float> values_;
    int channels_;
    std::vector<char> text_;
    unsigned polls_ = 0;
};

// The poll while all channels are recorded into a file of the temporary folder, against
// the poll alone and the least that writing the values takes: the three in turns of ten,
// so that a change of the machine's load falls on all three alike. A recording starts
// anew for each turn, its first polls untimed (they write no rows yet).
void RecordWhilePolling(const std::function<void()>& poll, int channels) {
    constexpr int kTurns = 10;
    constexpr int kPollsPerTurn = 10;
    const std::filesystem::path path = TemporaryFile(L"tarvex-poll-timing.csv");
    const std::filesystem::path leastPath = TemporaryFile(L"tarvex-poll-timing-to-chars.csv");
    std::vector<double> alone;
    std::vector<double> recording;
    std::vector<double> least;
    {
        ToCharsRows rows(leastPath, channels);
        for (int turn = 0; turn < kTurns; ++turn) {
            for (int run = 0; run < kPollsPerTurn; ++run) {
                alone.push_back(bench::MillisecondsOf(poll));
            }
            diag::RecordingFiles files;
            if (!diag::Main_StartRecording(files, path, "", "")) {
                std::printf("cannot record into %ls\n", path.c_str());
                return;
            }
            poll();
            poll();
            for (int run = 0; run < kPollsPerTurn; ++run) {
                recording.push_back(bench::MillisecondsOf(poll));
            }
            diag::Main_StopRecording(diag::RecordingEnd::StopRecording);
            for (int run = 0; run < kPollsPerTurn; ++run) {
                rows.NextValues();
                least.push_back(bench::MillisecondsOf([&] { rows.Write(); }));
            }
        }
    }
    const int runs = kTurns * kPollsPerTurn;
    const bench::Timings without = bench::Summarised(alone);
    const bench::Timings with = bench::Summarised(recording);
    const bench::Timings toChars = bench::Summarised(least);
    bench::PrintTimings("  the same poll, in turns with the two below", runs, without);
    bench::PrintTimings("  the same while recording every channel into a file", runs, with);
    bench::PrintTimings("  the same values by std::to_chars and one write", runs, toChars);
    const double added = with.median - without.median;
    std::printf(
        "  recording adds %.3f ms per poll: %.2fx the std::to_chars rows and write (aim <= 1.2x), "
        "%.2f ns per value\n",
        added, added / toChars.median, added * 1e6 / (channels * bench::kValuesPerPoll));
    std::error_code ignored;
    for (const auto& file : {path, diag::RecordingInfoPath(path), leastPath}) {
        std::filesystem::remove(file, ignored);
    }
}

double MicrosecondsPerChannel(const bench::Timings& timings, int channels) { return timings.median * 1000 / channels; }

void TimeBus(int modules, HWND frame, HWND valueList) {
    const int channels = modules * bench::kChannels;
    bench::SetUpLargePoll(modules);
    diag::Main_SetValueListView(MeasureWindowViews().valueList);
    const auto poll = [] { diag::Main_UpdateValues(); };
    const auto repaint = [](HWND window) {
        return [window] { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); };
    };
    // Between two ticks the windows paint what the poll changed.
    const auto pollAndPaint = [&] {
        poll();
        repaint(frame)();
    };
    pollAndPaint();
    const std::string what =
        "poll of " + std::to_string(modules) + " x " + std::to_string(bench::kChannels) + " channels at 300 Hz";
    const bench::Timings shown = bench::PrintTimings((what + ", into the shown windows").c_str(), 100, poll);
    bench::PrintTimings("  the same with the repaint that follows", 100, pollAndPaint);
    bench::PrintTimings("  the repaint that follows alone", 100, repaint(frame), poll);
    const bench::Timings listRepaint =
        bench::PrintTimings("    of which the value list's (aim <= 2 ms)", 100, repaint(valueList), poll);
    ShowWindow(frame, SW_MINIMIZE);
    diag::PumpPendingMessages();
    bench::PrintTimings("  the same with the program minimised", 100, poll);
    ShowWindow(frame, SW_RESTORE);
    diag::PumpPendingMessages();
    diag::Main_SetValueListView(nullptr);
    const bench::Timings without = bench::PrintTimings("the same poll without writing the value list", 100, poll);
    std::printf(
        "  into the shown windows: %.2fx the poll without the value list (aim <= 2x); per channel %.3f us, "
        "%.3f us without the value list, the value list's repaint %.3f us\n",
        shown.median / without.median, MicrosecondsPerChannel(shown, channels),
        MicrosecondsPerChannel(without, channels), MicrosecondsPerChannel(listRepaint, channels));
    RecordWhilePolling(poll, channels);
    diag::PumpPendingMessages();
}

}  // namespace

int wmain() {
    HWND frame = CreateWindowExW(0, L"STATIC", L"poll timing", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    diag::Main_InstallMeasureViews(MeasureWindowViews());
    HWND valueList = frmMeasure_Create(frame);
    HWND graph = frmGraph_Create(frame);
    MoveWindow(valueList, 0, 0, 400, 600, FALSE);
    MoveWindow(graph, 400, 0, 600, 600, FALSE);
    ShowWindow(frame, SW_SHOWNORMAL);
    for (const int modules : {bench::kModules, bench::kMostModules}) {
        TimeBus(modules, frame, valueList);
    }
    DestroyWindow(frame);
    return 0;
}
