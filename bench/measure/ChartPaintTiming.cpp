// A full repaint of the chart window holding 3,000 points (10 s at 300 Hz):
// the whole client area invalidated, painted and handed to the display.
#include "TimingFigures.h"

#include "measure/ChartModel.h"
#include "measure/win32/ChartPainter.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/PixelBitmap.h"
#include "measure/win32/frmGraph.h"

#include <windows.h>

#include <cmath>

namespace {

constexpr int kRateHz = 300;
constexpr int kPoints = 10 * kRateHz;
constexpr int kPointsPerPoll = kRateHz / 2;

int appended = 0;

void AppendPoints(int count) {
    for (int i = 0; i < count; ++i, ++appended) {
        const float time = static_cast<float>(appended) / kRateHz;
        const float value = static_cast<float>(std::sin(time * 1.5) + 0.05 * std::sin(appended * 7.0));
        diag::TheChart.Append(&time, &value, 1);
    }
}

void RepaintToScreen(HWND chart) {
    InvalidateRect(chart, nullptr, FALSE);
    UpdateWindow(chart);
    // A thread that finds its queue empty hands its painted windows to the display (X under Wine).
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace

int wmain() {
    HWND frame = CreateWindowExW(0, L"STATIC", L"chart timing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1100, 460,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND graph = diag::FrmGraph::Create(frame);
    MoveWindow(graph, 0, 0, 1080, 420, TRUE);
    HWND chart = GetDlgItem(graph, diag::kPesgo1Id);
    diag::TheChart.SetCaption("Channel: 0");
    diag::TheChart.SetUnit(" mV/V");
    diag::TheChart.SetFontFace("Verdana");
    diag::TheChart.SetMaxPoints(kPoints);
    AppendPoints(kPoints);
    UpdateWindow(chart);
    bench::PrintTimings("repaint of the chart with 3,000 points", 300, [chart] { RepaintToScreen(chart); });
    // At 300 Hz every poll brings new points and now and then moves the axes.
    bench::PrintTimings("  after each poll's 150 new points", 300, [chart] {
        AppendPoints(kPointsPerPoll);
        RepaintToScreen(chart);
    });

    // The shares of the two off-screen parts.
    RECT client{};
    GetClientRect(chart, &client);
    HDC screen = GetDC(chart);
    diag::PixelBitmap bitmap;
    bitmap.Keep(screen, {client.right, client.bottom});
    diag::ChartFonts fonts = diag::CreateChartFonts(L"Verdana");
    const diag::ChartLayout layout = diag::LayOutChart(client);
    const diag::ChartScales scales = diag::ChartScalesOf(diag::TheChart, layout);
    bench::PrintTimings("  of which the background, when drawn anew", 300, [&] {
        diag::PaintChartBackground(bitmap.Dc(), layout, diag::TheChart, scales, fonts);
        GdiFlush();
    });
    bench::PrintTimings("  of which the curve", 300,
                        [&] { diag::PaintChartCurve(bitmap.Image(), layout, diag::TheChart, scales); });
    diag::DeleteChartFonts(fonts);
    bitmap.Release();
    ReleaseDC(chart, screen);
    DestroyWindow(frame);
    return 0;
}
