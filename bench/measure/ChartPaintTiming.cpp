// A full repaint of the chart window holding 3,000 points (10 s at 300 Hz).
#include "TimingFigures.h"

#include "measure/ChartModel.h"
#include "measure/win32/ChartPainter.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/frmGraph.h"

#include <windows.h>

#include <cmath>

int wmain() {
    HWND frame = CreateWindowExW(0, L"STATIC", L"chart timing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1100, 460,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND graph = diag::FrmGraph::Create(frame);
    MoveWindow(graph, 0, 0, 1080, 420, TRUE);
    HWND chart = GetDlgItem(graph, diag::kPesgo1Id);
    diag::TheChart.SetCaption("Channel: 0");
    diag::TheChart.SetUnit(" mV/V");
    diag::TheChart.SetFontFace("Verdana");
    diag::TheChart.SetMaxPoints(3000);
    for (int i = 0; i < 3000; ++i) {
        const float time = static_cast<float>(i) / 300;
        const float value = static_cast<float>(std::sin(time * 1.5) + 0.05 * std::sin(i * 7.0));
        diag::TheChart.Append(&time, &value, 1);
    }
    UpdateWindow(chart);
    bench::PrintTimings("repaint of the chart with 3,000 points", 300, [chart] {
        InvalidateRect(chart, nullptr, FALSE);
        UpdateWindow(chart);
    });
    // The share of drawing into the off-screen bitmap, without the copy to the screen.
    RECT client{};
    GetClientRect(chart, &client);
    HDC screen = GetDC(chart);
    HDC back = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(back, bitmap);
    diag::ChartFonts fonts = diag::CreateChartFonts(L"Verdana");
    bench::PrintTimings("  of which drawing off screen", 300,
                        [&] { diag::PaintChart(back, client, diag::TheChart, fonts); });
    diag::DeleteChartFonts(fonts);
    SelectObject(back, old);
    DeleteObject(bitmap);
    DeleteDC(back);
    ReleaseDC(chart, screen);
    DestroyWindow(frame);
    return 0;
}
