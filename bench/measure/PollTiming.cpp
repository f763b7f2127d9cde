// One poll of 64 modules x 10 channels at 300 Hz into the real value list and
// chart windows, as the program's timer runs it; the library answers from memory.
#include "LargePoll.h"
#include "TimingFigures.h"

#include "measure/Measurement.h"
#include "measure/ValueList.h"
#include "measure/win32/frmGraph.h"
#include "measure/win32/frmMeasure.h"
#include "ui/win32/MessagePump.h"

#include <windows.h>

int wmain() {
    HWND frame = CreateWindowExW(0, L"STATIC", L"poll timing", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    HWND valueList = diag::FrmMeasure::Create(frame);
    HWND graph = diag::FrmGraph::Create(frame);
    MoveWindow(valueList, 0, 0, 400, 600, FALSE);
    MoveWindow(graph, 400, 0, 600, 600, FALSE);
    bench::SetUpLargePoll();
    bench::PrintTimings("poll of 64 x 10 channels at 300 Hz, into the windows", 100, [] { diag::Main_UpdateValues(); });
    diag::Main_SetValueListView(nullptr);
    bench::PrintTimings("the same poll without writing the value list", 100, [] { diag::Main_UpdateValues(); });
    diag::PumpPendingMessages();
    DestroyWindow(frame);
    return 0;
}
