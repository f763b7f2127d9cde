// One poll of 64 modules x 10 channels at 300 Hz into the real value list and
// chart windows, as the program's timer runs it; the library answers from memory.
#include "LargePoll.h"
#include "TimingFigures.h"
#include "base/win32/MessagePump.h"
#include "measure/Measurement.h"
#include "measure/Recording.h"
#include "measure/RecordingFile.h"
#include "measure/ValueList.h"
#include "measure/win32/MeasureWindows.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

// The same poll while all 640 channels are recorded into a file of the temporary
// folder: the difference to the poll before is what recording adds.
void RecordWhilePolling(const std::function<void()>& poll) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::filesystem::path path = std::filesystem::path(folder) / L"tarvex-poll-timing.csv";
    diag::RecordingFiles files;
    if (!diag::Main_StartRecording(files, path, "", "")) {
        std::printf("cannot record into %ls\n", path.c_str());
        return;
    }
    bench::PrintTimings("  the same while recording every channel into a file", 100, poll);
    diag::Main_StopRecording(diag::RecordingEnd::StopRecording);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(diag::RecordingInfoPath(path), ignored);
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
    bench::SetUpLargePoll();
    const auto poll = [] { diag::Main_UpdateValues(); };
    // Between two ticks the windows paint what the poll changed.
    const auto pollAndPaint = [frame] {
        diag::Main_UpdateValues();
        RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    pollAndPaint();
    bench::PrintTimings("poll of 64 x 10 channels at 300 Hz, into the shown windows", 100, poll);
    bench::PrintTimings("  the same with the repaint that follows", 100, pollAndPaint);
    ShowWindow(frame, SW_MINIMIZE);
    diag::PumpPendingMessages();
    bench::PrintTimings("  the same with the program minimised", 100, poll);
    ShowWindow(frame, SW_RESTORE);
    diag::PumpPendingMessages();
    diag::Main_SetValueListView(nullptr);
    bench::PrintTimings("the same poll without writing the value list", 100, poll);
    RecordWhilePolling(poll);
    diag::PumpPendingMessages();
    DestroyWindow(frame);
    return 0;
}
