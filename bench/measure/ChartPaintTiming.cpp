// A full repaint of the chart window holding 3,000 points (10 s at 300 Hz), the whole
// client area invalidated: drawn into the window's off-screen surface, and drawn until
// the display shows it. Each run adds a point, so that every frame differs from the last;
// after each run to the display, the screen is read back and held against the window's
// surface. Then the same for the longest window, 8 channels of 600 s at 300 Hz
// (1.44 million points), with the cost of a poll's new points for the 8 channels,
// the memory the window takes, and the curves' share, also when the time axis moves.
// Exits 1 when the display did not show a frame.
#include "TimingFigures.h"
#include "base/win32/WindowDpi.h"
#include "measure/ChartModel.h"
#include "measure/win32/ChartPainter.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/MeasureWindows.h"
#include "measure/win32/PixelBitmap.h"

#include <windows.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRateHz = 300;
constexpr int kPoints = 10 * kRateHz;
constexpr int kPointsPerPoll = kRateHz / 2;
constexpr int kRuns = 300;
constexpr int kLongPoints = 600 * kRateHz;

int appended = 0;
int polled = 0;

void AppendPoints(int count) {
    for (int i = 0; i < count; ++i, ++appended) {
        const float time = static_cast<float>(appended) / kRateHz;
        const float value = static_cast<float>(std::sin(time * 1.5) + 0.05 * std::sin(appended * 7.0));
        diag::TheChart.Append(&time, &value, 1);
    }
}

// One poll's new points for every curve of the chart, each curve its own wave.
void AppendPoll() {
    static std::vector<float> times(kPointsPerPoll);
    static std::vector<float> values(kPointsPerPoll);
    diag::ChartPointStore& traces = diag::TheChart.Traces();
    for (std::size_t trace = 0; trace < traces.TraceCount(); ++trace) {
        for (int i = 0; i < kPointsPerPoll; ++i) {
            const int sample = polled + i;
            times[i] = static_cast<float>(sample) / kRateHz;
            values[i] = static_cast<float>(std::sin(times[i] * (0.5 + 0.1 * trace)) + 0.3 * trace +
                                           (sample % 997 == 0 ? 2.0 : 0.05 * std::sin(sample * 7.0)));
        }
        traces.Trace(trace).Append(times.data(), values.data(), kPointsPerPoll);
    }
    polled += kPointsPerPoll;
}

// Every pending message runs (the paints of the frame and its other children too). Wine hands
// a thread's window surfaces to X when its queue is found empty, and at the end of a paint only
// when the thread has not found it empty for 50 ms.
void RunPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// What the program's own paint costs: into the window's surface, not yet on the display
// (run just after the queue was found empty).
void RepaintOffScreen(HWND chart) {
    InvalidateRect(chart, nullptr, FALSE);
    UpdateWindow(chart);
    GdiFlush();
}

// Painted, handed to X as the program's message loop does it, and one pixel read back from
// the screen, which waits until the X server has put the surface on the display.
void RepaintToScreen(HWND chart) {
    InvalidateRect(chart, nullptr, FALSE);
    RunPendingMessages();
    POINT origin{};
    ClientToScreen(chart, &origin);
    HDC screen = GetDC(nullptr);
    GetPixel(screen, origin.x, origin.y);
    ReleaseDC(nullptr, screen);
}

// The pixels of a rectangle of the device context, as 32-bit values.
std::vector<std::uint32_t> Capture(HDC source, POINT from, SIZE size) {
    diag::PixelBitmap copy;
    std::vector<std::uint32_t> pixels;
    if (copy.Keep(source, size) && BitBlt(copy.Dc(), 0, 0, size.cx, size.cy, source, from.x, from.y, SRCCOPY)) {
        GdiFlush();
        const diag::PixelImage image = copy.Image();
        pixels.assign(image.pixels,
                      image.pixels + static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    }
    copy.Release();
    return pixels;
}

// Holds each frame on the display against the window's surface and the frame before.
class DisplayCheck {
public:
    explicit DisplayCheck(HWND chart) : chart_(chart) {}

    void operator()() {
        RECT client{};
        GetClientRect(chart_, &client);
        POINT origin{};
        ClientToScreen(chart_, &origin);
        const SIZE size{client.right, client.bottom};
        HDC window = GetDC(chart_);
        const std::vector<std::uint32_t> painted = Capture(window, {0, 0}, size);
        ReleaseDC(chart_, window);
        HDC screen = GetDC(nullptr);
        std::vector<std::uint32_t> shown = Capture(screen, origin, size);
        ReleaseDC(nullptr, screen);
        ++frames_;
        matched_ += !shown.empty() && shown == painted;
        changed_ += shown != last_;
        last_ = std::move(shown);
    }

    bool Report() const {
        std::printf("  the display showed the painted frame after %d of %d runs, a changed one after %d\n", matched_,
                    frames_, changed_);
        return matched_ == frames_ && changed_ == frames_;
    }

private:
    HWND chart_;
    std::vector<std::uint32_t> last_;
    int frames_ = 0;
    int matched_ = 0;
    int changed_ = 0;
};

}  // namespace

int wmain() {
    HWND frame = CreateWindowExW(0, L"STATIC", L"chart timing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1100, 460,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(frame);
    diag::Main_InstallMeasureViews(MeasureWindowViews());
    HWND graph = frmGraph_Create(frame);
    MoveWindow(graph, 0, 0, 1080, 420, TRUE);
    HWND chart = GetDlgItem(graph, diag::kPesgo1Id);
    diag::TheChart.SetCaption("Channel: 0");
    diag::TheChart.SetUnit(" mV/V");
    diag::TheChart.SetFontFace("Verdana");
    diag::TheChart.SetMaxPoints(kPoints);
    diag::TheChart.SetTimeWindow(static_cast<double>(kPoints) / kRateHz);
    AppendPoints(kPoints);
    RepaintToScreen(chart);
    RunPendingMessages();

    bench::PrintTimings(
        "repaint of the chart with 3,000 points, into the window's surface", kRuns,
        [chart] {
            AppendPoints(1);
            RepaintOffScreen(chart);
        },
        RunPendingMessages);
    DisplayCheck shownWhole(chart);
    bench::PrintTimings(
        "repaint of the chart with 3,000 points, until the display shows it", kRuns,
        [chart] {
            AppendPoints(1);
            RepaintToScreen(chart);
        },
        [&shownWhole] {
            shownWhole();
            RunPendingMessages();  // so that no paint of the next run hands itself to X
        });
    bool shown = shownWhole.Report();

    // At 300 Hz every poll brings new points and now and then moves the axes.
    bench::PrintTimings(
        "  after each poll's 150 new points, into the window's surface", kRuns,
        [chart] {
            AppendPoints(kPointsPerPoll);
            RepaintOffScreen(chart);
        },
        RunPendingMessages);
    DisplayCheck shownAfterPolls(chart);
    bench::PrintTimings(
        "  after each poll's 150 new points, until the display shows it", kRuns,
        [chart] {
            AppendPoints(kPointsPerPoll);
            RepaintToScreen(chart);
        },
        [&shownAfterPolls] {
            shownAfterPolls();
            RunPendingMessages();
        });
    shown = shownAfterPolls.Report() && shown;

    // The shares of the two off-screen parts.
    RECT client{};
    GetClientRect(chart, &client);
    HDC screen = GetDC(chart);
    diag::PixelBitmap bitmap;
    bitmap.Keep(screen, {client.right, client.bottom});
    diag::ChartFonts fonts = diag::CreateChartFonts(L"Verdana", diag::WindowDpi(chart));
    const diag::ChartLayout layout = diag::LayOutChart(bitmap.Dc(), client, diag::TheChart, fonts);
    const diag::ChartScales scales = diag::ChartScalesOf(diag::TheChart, layout);
    bench::PrintTimings("  of which the background, when drawn anew", kRuns, [&] {
        diag::PaintChartBackground(bitmap.Dc(), layout, diag::TheChart, scales, fonts);
        GdiFlush();
    });
    bench::PrintTimings("  of which the curve, found anew", kRuns, [&] {
        diag::ChartCurveCaches anew;
        diag::PaintChartCurve(bitmap.Image(), layout, diag::TheChart, scales, anew);
    });

    // The longest window.
    diag::TheChart.SetMaxPoints(kLongPoints);
    diag::TheChart.SetTimeWindow(static_cast<double>(kLongPoints) / kRateHz);
    while (diag::TheChart.Traces().AddTrace()) {
    }
    while (polled < kLongPoints) {
        AppendPoll();
    }
    AppendPoll();  // the ring has wrapped
    RepaintToScreen(chart);
    RunPendingMessages();
    std::printf("the window of 8 channels of 600 s at 300 Hz (%d points) takes %.1f MB\n",
                static_cast<int>(diag::TheChart.Traces().TraceCount() * diag::TheChart.Traces().Trace(0).size()),
                static_cast<double>(diag::TheChart.Traces().MemoryBytes()) / 1e6);
    bench::PrintTimings("a poll's 150 new points for each of 8 channels", kRuns, AppendPoll);
    bench::PrintTimings(
        "repaint of the chart with 1.44 million points, into the window's surface", kRuns,
        [chart] { RepaintOffScreen(chart); },
        [] {
            AppendPoll();
            RunPendingMessages();
        });
    DisplayCheck shownLong(chart);
    bench::PrintTimings(
        "repaint of the chart with 1.44 million points, until the display shows it", kRuns,
        [chart] { RepaintToScreen(chart); },
        [&shownLong] {
            shownLong();
            AppendPoll();
            RunPendingMessages();
        });
    shown = shownLong.Report() && shown;
    const diag::ChartScales longScales = diag::ChartScalesOf(diag::TheChart, layout);
    bench::PrintTimings("  of which the 8 curves, found anew (as when the axes move)", kRuns, [&] {
        diag::ChartCurveCaches anew;
        diag::PaintChartCurve(bitmap.Image(), layout, diag::TheChart, longScales, anew);
    });
    diag::ChartCurveCaches caches;
    bench::PrintTimings(
        "  of which the 8 curves after a poll", kRuns,
        [&] {
            diag::PaintChartCurve(bitmap.Image(), layout, diag::TheChart, diag::ChartScalesOf(diag::TheChart, layout),
                                  caches);
        },
        AppendPoll);

    // Every 200 polls or so the live time axis moves on by a step, one way and then the other here.
    const diag::Axis& time = longScales.time;
    diag::ChartScales moved = longScales;
    bool on = false;
    bench::PrintTimings(
        "  of which the 8 curves after a poll that moved the time axis by a step", kRuns,
        [&] {
            on = !on;
            moved.time = on ? diag::Axis{time.low + time.step, time.high + time.step, time.step} : time;
            diag::PaintChartCurve(bitmap.Image(), layout, diag::TheChart, moved, caches);
        },
        AppendPoll);

    diag::DeleteChartFonts(fonts);
    bitmap.Release();
    ReleaseDC(chart, screen);
    DestroyWindow(frame);
    return shown ? 0 : 1;
}
