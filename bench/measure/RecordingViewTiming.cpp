// A values file to the chart's first picture, under Wine: a minute of 640 channels at
// 300 Hz (about 127 MB), opened and 8 of its channels plotted, against reading the same
// bytes in blocks and parsing every number with std::from_chars alone, both in this run;
// the working set above the idle one; an hour of 28 channels (about 350 MB) to its first
// picture; the repaints of zoom and pan. The files are made here in the temporary folder
// and deleted at the end.
#include "TimingFigures.h"
#include "core/ShortestFloatText.h"
#include "measure/ChartModel.h"
#include "measure/MeasureViews.h"
#include "measure/RecordingChart.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/MeasureWindows.h"

#include <windows.h>

#include <psapi.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kRateHz = 300;

// A file as the recorder writes it: the time column, then each value in its shortest text,
// nine or so digits of a slow wave with a little noise.
void WriteValuesFile(const std::filesystem::path& path, int channels, int rows) {
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    std::string text = "Time (s)";
    for (int channel = 0; channel < channels; ++channel) {
        text += ",Module " + std::to_string(channel / 10) + " Channel " + std::to_string(channel % 10) + " (mV/V)";
    }
    text += "\r\n";
    std::vector<char> row(static_cast<std::size_t>(channels) * 20 + 40);
    for (int r = 0; r < rows; ++r) {
        char* out = row.data();
        out = std::to_chars(out, out + 30, static_cast<double>(r) / kRateHz).ptr;
        for (int channel = 0; channel < channels; ++channel) {
            *out++ = ',';
            const double wave = std::sin(r * 0.001 * (1 + channel % 7)) * (channel + 1);
            out = diag::WriteShortestFloat(
                out, static_cast<float>((wave * 1.37 + ((r * 7919 + channel) % 1000) / 7e3) * 0.013));
        }
        *out++ = '\r';
        *out++ = '\n';
        text.append(row.data(), out);
        if (text.size() > (4 << 20)) {
            std::fwrite(text.data(), 1, text.size(), file);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// The bytes read in blocks and every number parsed with std::from_chars, nothing kept:
// what no reader of the file can do without. Answers the sum, so that nothing is left out.
double ReadAndParseAlone(const std::filesystem::path& path) {
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    std::vector<char> block(4 << 20);
    std::size_t kept = 0;
    double sum = 0;
    bool header = true;
    for (;;) {
        const std::size_t got = std::fread(block.data() + kept, 1, block.size() - kept, file);
        const std::size_t end = kept + got;
        const char* at = block.data();
        const char* last = block.data() + end;
        const char* lineEnd = nullptr;
        while ((lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(last - at))))) {
            if (!header) {
                for (const char* cell = at; cell < lineEnd;) {
                    float value = 0;
                    const auto parsed = std::from_chars(cell, lineEnd, value);
                    sum += value;
                    cell = parsed.ptr + 1;
                }
            }
            header = false;
            at = lineEnd + 1;
        }
        kept = static_cast<std::size_t>(last - at);
        std::memmove(block.data(), at, kept);
        if (got == 0) {
            break;
        }
    }
    std::fclose(file);
    return sum;
}

void RunPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Painted and on the display (one pixel read back waits for the X server).
void RepaintToScreen(HWND chart) {
    InvalidateRect(chart, nullptr, FALSE);
    RunPendingMessages();
    POINT origin{};
    ClientToScreen(chart, &origin);
    HDC screen = GetDC(nullptr);
    GetPixel(screen, origin.x, origin.y);
    ReleaseDC(nullptr, screen);
}

PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

double SecondsOf(const std::function<void()>& step) { return bench::MillisecondsOf(step) / 1000; }

void TimeZoomAndPan(HWND chart, const char* what) {
    const auto span = diag::TheChart.TimeAxisSpan();
    const double middle = span ? (span->first + span->last) / 2 : 30;
    int run = 0;
    std::printf("%s\n", what);
    bench::PrintTimings("  zoom by a wheel notch, to the display", 100, [&] {
        diag::TheChart.ZoomTime(middle, run++ < 50 ? 0.8 : 1.25);
        RepaintToScreen(chart);
    });
    diag::TheChart.ZoomTime(middle, 0.01);
    run = 0;
    bench::PrintTimings("  pan by 20 pixels' time, to the display", 100, [&] {
        diag::TheChart.PanTime((run++ % 20 < 10 ? 1 : -1) * 0.05);
        RepaintToScreen(chart);
    });
    diag::TheChart.Resume();
}

}  // namespace

int wmain() {
    HWND frame = CreateWindowExW(0, L"STATIC", L"recording timing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1100, 460,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    diag::Main_InstallMeasureViews(MeasureWindowViews());
    HWND graph = frmGraph_Create(frame);
    MoveWindow(graph, 0, 0, 1080, 420, TRUE);
    HWND chart = GetDlgItem(graph, diag::kPesgo1Id);
    RepaintToScreen(chart);

    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::filesystem::path minute = std::filesystem::path(folder) / L"recording-minute-640.csv";
    const std::filesystem::path hour = std::filesystem::path(folder) / L"recording-hour-28.csv";
    std::printf("writing the files ...\n");
    WriteValuesFile(minute, 640, 60 * kRateHz);
    WriteValuesFile(hour, 28, 3600 * kRateHz);
    std::printf("a minute of 640 channels: %.1f MB; an hour of 28: %.1f MB\n",
                Megabytes(std::filesystem::file_size(minute)), Megabytes(std::filesystem::file_size(hour)));

    const double alone = SecondsOf([&] { ReadAndParseAlone(minute); });  // the file in the cache first
    const double aloneAgain = SecondsOf([&] { ReadAndParseAlone(minute); });
    const std::size_t idle = Memory().WorkingSetSize;
    std::vector<std::size_t> eight(8);
    std::iota(eight.begin(), eight.end(), 0);
    const double opened = SecondsOf([&] {
        diag::Main_OpenRecording(minute);
        diag::Main_PlotRecordingColumns(eight);
        RepaintToScreen(chart);
    });
    const PROCESS_MEMORY_COUNTERS after = Memory();
    std::printf("minute of 640 channels: bytes and std::from_chars alone %.3f s (%.3f s the first time)\n", aloneAgain,
                alone);
    std::printf("  opened, 8 channels plotted, on the display: %.3f s, %.2f times that (aims: 1 s, 3 times)\n", opened,
                opened / aloneAgain);
    std::printf("  working set: %.1f MB idle, %.1f MB above it after, %.1f MB above it at the peak (aim: 64 MB)\n",
                Megabytes(idle), Megabytes(after.WorkingSetSize - idle), Megabytes(after.PeakWorkingSetSize - idle));
    std::printf("  the chart holds %zu points per curve, %zu curves\n", diag::TheChart.Points().size(),
                diag::TheChart.Curves().size());
    TimeZoomAndPan(chart, "minute of 640 channels, 8 curves of 18,000 points:");

    const double openedHour = SecondsOf([&] {
        diag::Main_OpenRecording(hour);
        RepaintToScreen(chart);
    });
    std::printf("hour of 28 channels: opened, its first channel on the display: %.3f s (aim: 3 s)\n", openedHour);
    std::printf("  working set after: %.1f MB above the idle one\n", Megabytes(Memory().WorkingSetSize - idle));
    TimeZoomAndPan(chart, "hour of 28 channels, 1 curve of 1,080,000 points:");

    diag::Main_LeaveRecording();
    std::filesystem::remove(minute);
    std::filesystem::remove(hour);
    DestroyWindow(frame);
    return 0;
}
