#include "measure/win32/ChartWindow.h"

#include "base/win32/AnsiText.h"
#include "base/win32/WindowDpi.h"
#include "measure/win32/ChartMessages.h"

#include <windowsx.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace diag {

namespace {

struct ReaderMessages {
    UINT curveCount = RegisterWindowMessageW(kChartCurveCountMessage);
    UINT timeAxis = RegisterWindowMessageW(kChartTimeAxisMessage);
    UINT pointCount = RegisterWindowMessageW(kChartPointCountMessage);
    UINT lastValue = RegisterWindowMessageW(kChartLastValueMessage);
    UINT maxPoints = RegisterWindowMessageW(kChartMaxPointsMessage);
    UINT pointTime = RegisterWindowMessageW(kChartPointTimeMessage);
    UINT pointValue = RegisterWindowMessageW(kChartPointValueMessage);
    UINT emptyText = RegisterWindowMessageW(kChartEmptyTextMessage);
    UINT paused = RegisterWindowMessageW(kChartPausedMessage);
    UINT cursorTime = RegisterWindowMessageW(kChartCursorTimeMessage);
    UINT cursorValue = RegisterWindowMessageW(kChartCursorValueMessage);
    UINT plotHeight = RegisterWindowMessageW(kChartPlotHeightMessage);
    UINT plotTop = RegisterWindowMessageW(kChartPlotTopMessage);
    UINT plotEdge = RegisterWindowMessageW(kChartPlotEdgeMessage);
    UINT legendEdge = RegisterWindowMessageW(kChartLegendEdgeMessage);
    UINT shownText = RegisterWindowMessageW(kChartShownTextMessage);
    UINT liveBottom = RegisterWindowMessageW(kChartLiveBottomMessage);
    UINT rangeMark = RegisterWindowMessageW(kChartRangeMarkMessage);
    UINT rangeMarkTime = RegisterWindowMessageW(kChartRangeMarkTimeMessage);
};

// Passes the float's bits, not its rounded value: 1.0f is answered as 0x3F800000, and the reader
// has to turn the bits back.
LRESULT AsAnswer(float value) { return static_cast<LRESULT>(std::bit_cast<std::uint32_t>(value)); }

LRESULT EdgeOf(const RECT& rect, WPARAM edge) {
    const LONG edges[] = {rect.left, rect.top, rect.right, rect.bottom};
    return edge < 4 ? edges[edge] : 0;
}

// The names are registered once, on the first call.
const ReaderMessages& Readers() {
    static const ReaderMessages messages;
    return messages;
}

}  // namespace

HWND ChartWindow::Create(HWND parent, int id) {
    if (!RegisterBoundClass(kChartWindowClass, COLOR_WINDOW)) {
        return nullptr;
    }
    return CreateBound(0, kChartWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

// Invalidating only marks the window, so several requests before the next WM_PAINT cost one
// repaint. The caption is compared first to avoid setting the window text each time.
void ChartWindow::RefreshRequested() {
    if (window_ == nullptr) {
        return;
    }
    if (TheChart.Caption() != shownCaption_) {  // the window text answers WM_GETTEXT
        shownCaption_ = TheChart.Caption();
        SetWindowTextW(window_, WideFromAnsi(shownCaption_).c_str());
    }
    InvalidateRect(window_, nullptr, FALSE);
}

void ChartWindow::KeepFonts() {
    // The DPI is read anew each time: a move to another screen re-lays out the panes.
    const std::string face = TheChart.FontFace().empty() ? "Verdana" : TheChart.FontFace();
    const unsigned dpi = WindowDpi(window_);
    if (fonts_.caption != nullptr && face == fontFace_ && dpi == fonts_.dpi) {
        return;
    }
    DeleteChartFonts(fonts_);
    fonts_ = CreateChartFonts(WideFromAnsi(face).c_str(), dpi);
    fontFace_ = face;
    // The kept background was drawn with the old fonts and must not be used again.
    background_.Forget();
}

ChartLayout ChartWindow::LayOut(HDC dc, const RECT& client) {
    // Comes first because the layout is worked out with these fonts.
    KeepFonts();
    return LayOutChart(dc, client, TheChart, fonts_);
}

void ChartWindow::Form_Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right > 0 && client.bottom > 0) {
        const ChartLayout layout = LayOut(dc, client);
        const ChartScales scales = ChartScalesOf(TheChart, layout);
        layout_ = layout;
        scales_ = scales;
        const PixelBitmap* background = background_.Keep(dc, layout, TheChart, scales, fonts_);
        if (background != nullptr && !HasOverlay()) {
            // A chart without points repaints seldom, and nothing goes over its background:
            // it keeps no bitmap until a measurement or the focus brings something.
            BitBlt(dc, 0, 0, client.right, client.bottom, background->Dc(), 0, 0, SRCCOPY);
            background_.Release();
            frame_.Release();
        } else if (background != nullptr && frame_.Keep(dc, {client.right, client.bottom})) {
            // Drawn off screen and copied in one go: no flicker.
            const PixelImage from = background->Image();
            const PixelImage to = frame_.Image();
            std::copy_n(from.pixels, static_cast<std::size_t>(from.width) * static_cast<std::size_t>(from.height),
                        to.pixels);
            PaintChartCurve(to, layout, TheChart, scales, curves_);
            PaintChartCursor(frame_.Dc(), to, layout, TheChart, scales, fonts_);
            if (GetFocus() == window_) {
                PaintFocusMark(frame_.Dc(), layout);
            }
            BitBlt(dc, 0, 0, client.right, client.bottom, frame_.Dc(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(window_, &paint);
}

bool ChartWindow::HasOverlay() const {
    return !TheChart.Shown().Empty() || GetFocus() == window_;  // the read-out cursor needs points
}

void ChartWindow::Form_KeyDown(WPARAM key, LPARAM flags) {
    // Bit 30 is set when the key was already down. The arrow keys ignore it, so holding one keeps
    // the cursor moving.
    constexpr LPARAM kRepeat = 1 << 30;  // held down: one press is one toggle
    if (key == VK_LEFT || key == VK_RIGHT) {
        TheChart.MoveCursor(key == VK_LEFT ? -1 : 1);
    } else if (key == VK_SPACE && (flags & kRepeat) == 0) {
        if (TheChart.Paused()) {
            TheChart.Resume();
        } else {
            TheChart.Pause();
        }
    }
}

void ChartWindow::Form_MouseMove(POINT at) {
    // Wine and X repeat a move now and then where the mouse stands: that must
    // not take the cursor back from where the arrow keys moved it.
    if (mouse_ && mouse_->x == at.x && mouse_->y == at.y) {
        return;
    }
    // One request brings one WM_MOUSELEAVE. Form_MouseLeave empties mouse_, so the first move
    // after a return asks again.
    if (!mouse_) {
        TRACKMOUSEEVENT leave{sizeof(leave), TME_LEAVE, window_, 0};
        TrackMouseEvent(&leave);
    }
    // Each move pans by its own step only, as dragFrom_ follows the mouse. Going from x 300 to 280
    // at 0.05 s a pixel pans by +1 s. On the first move after a leave mouse_ is empty, so the pan
    // waits and the next move covers the whole distance.
    if (dragFrom_ && mouse_) {
        TheChart.PanTime((dragFrom_->x - at.x) * SecondsPerPixel());
        dragFrom_ = at;
    }
    mouse_ = at;
    if (const auto seconds = ChartTimeAt(at, layout_, scales_)) {
        TheChart.PutCursor(*seconds);
    } else {
        TheChart.RemoveCursor();
    }
}

// Uses the same width less one as ChartTimeAt, so that a pan keeps step with the mouse: 10 s over
// 201 columns is 0.05 s a pixel.
double ChartWindow::SecondsPerPixel() const {
    return (scales_.time.high - scales_.time.low) / std::max<LONG>(layout_.plot.right - layout_.plot.left - 1, 1);
}

// The system's sizes span the whole rectangle around the first click, so half of each counts
// either way: a width of 4 allows 2 pixels left or right.
bool ChartWindow::IsDoubleClick(POINT at, LONG time) const {
    // The window class takes no double clicks, which would cost the single ones their
    // place in the toolkit's click handling: the second click is found here.
    return lastDownTime_ && static_cast<ULONG>(time - *lastDownTime_) <= GetDoubleClickTime() &&
           std::abs(at.x - lastDown_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(at.y - lastDown_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

void ChartWindow::Form_MouseDown(POINT at, LONG time) {
    SetFocus(window_);  // so that Space reaches the chart
    const bool onPlot = ChartTimeAt(at, layout_, scales_).has_value();
    if (onPlot && IsDoubleClick(at, time)) {
        // Forgetting the first click makes a third quick one start a new pair.
        lastDownTime_.reset();
        TheChart.Resume();  // back to the live window
        return;
    }
    lastDown_ = at;
    lastDownTime_ = time;
    if (onPlot && TheChart.Paused()) {
        dragFrom_ = at;
        // With the capture, moves and the button's release arrive even when the mouse is outside
        // the window.
        SetCapture(window_);
    }
}

void ChartWindow::Form_MouseUp() {
    if (dragFrom_) {
        // Must come before ReleaseCapture, which sends WM_CAPTURECHANGED and so calls this method
        // again; the inner call then finds no drag and does nothing.
        dragFrom_.reset();
        ReleaseCapture();
    }
}

void ChartWindow::Form_MouseWheel(POINT screen, short delta) {
    POINT at = screen;
    // The wheel message gives screen coordinates, unlike the other mouse messages.
    ScreenToClient(window_, &at);
    const auto seconds = ChartTimeAt(at, layout_, scales_);
    // The power scales with partial notches: half a notch forward gives about 0.894. As 1.25 is 1
    // / 0.8, a notch back undoes a notch forward.
    if (seconds && delta != 0) {
        // Each notch forward shows a fifth less, each back a quarter more.
        TheChart.ZoomTime(*seconds, std::pow(delta > 0 ? 0.8 : 1.25, std::abs(delta) / double{WHEEL_DELTA}));
    }
}

void ChartWindow::Form_MouseLeave() {
    mouse_.reset();
    TheChart.RemoveCursor();
}

void ChartWindow::Form_Unload() {
    background_.Release();
    frame_.Release();
    DeleteChartFonts(fonts_);
    // A window created again starts with no text, so its first refresh must see the caption as
    // new.
    shownCaption_.clear();
}

ChartLayout ChartWindow::CurrentLayout() {
    RECT client{};
    GetClientRect(window_, &client);
    HDC dc = GetDC(window_);
    ChartLayout layout = LayOut(dc, client);
    ReleaseDC(window_, dc);
    return layout;
}

LRESULT ChartWindow::PlotHeight() {
    const ChartLayout layout = CurrentLayout();
    return layout.hasPlot ? layout.plot.bottom - layout.plot.top : 0;
}

// An end of 0 asks for the axis's low end, any other value for its high end.
LRESULT ChartWindow::TimeAxisEnd(WPARAM end) {
    const ChartScales scales = ChartScalesOf(TheChart, CurrentLayout());
    return AsAnswer(static_cast<float>(end == 0 ? scales.time.low : scales.time.high));
}

LRESULT ChartWindow::WriteShownText(WPARAM which, LPARAM buffer) {
    const ChartLayout layout = CurrentLayout();
    const ChartScales scales = ChartScalesOf(TheChart, layout);
    std::wstring text;
    if (which == kReadOutText) {
        text = ChartReadOutText(TheChart);
    } else if (which == kValueLabelsText || which == kTimeLabelsText) {
        const auto labels = which == kValueLabelsText ? ChartValueLabels(layout, TheChart, scales)
                                                      : ChartTimeLabels(layout, TheChart, scales);
        for (const std::wstring& label : labels) {
            text += (text.empty() ? L"" : L"\n") + label;
        }
    }
    text.resize(std::min<std::size_t>(text.size(), kChartShownTextCapacity - 1));
    std::copy_n(text.c_str(), text.size() + 1, reinterpret_cast<wchar_t*>(buffer));
    return static_cast<LRESULT>(text.size());
}

LRESULT ChartWindow::PointPart(bool time, WPARAM curve, LPARAM index) {
    const ChartPointStore& curves = TheChart.Traces();
    if (curve >= curves.TraceCount() || index < 0 || static_cast<std::size_t>(index) >= curves.Trace(curve).size()) {
        return AsAnswer(std::numeric_limits<float>::quiet_NaN());
    }
    const ChartPoint point = curves.Trace(curve)[static_cast<std::size_t>(index)];
    return AsAnswer(time ? point.time : point.value);
}

bool ChartWindow::AnswerReader(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    const ReaderMessages& readers = Readers();
    const ChartPointStore& curves = TheChart.Traces();
    if (message == readers.curveCount) {
        answer = static_cast<LRESULT>(curves.TraceCount());
    } else if (message == readers.pointCount) {
        answer = wParam < curves.TraceCount() ? static_cast<LRESULT>(curves.Trace(wParam).size()) : 0;
    } else if (message == readers.lastValue) {
        const bool any = wParam < curves.TraceCount() && !curves.Trace(wParam).empty();
        answer = AsAnswer(any ? curves.Trace(wParam).back().value : 0.0f);
    } else if (message == readers.timeAxis) {
        answer = TimeAxisEnd(wParam);
    } else if (message == readers.maxPoints) {
        answer = TheChart.MaxPoints();
    } else if (message == readers.pointTime || message == readers.pointValue) {
        answer = PointPart(message == readers.pointTime, wParam, lParam);
    } else if (message == readers.emptyText) {
        const std::string text = TheChart.EmptyPlotText();
        answer = wParam < text.size() ? static_cast<unsigned char>(text[wParam]) : 0;
    } else if (message == readers.paused) {
        answer = TheChart.Paused() ? 1 : 0;
    } else if (message == readers.plotHeight) {
        answer = PlotHeight();
    } else if (message == readers.plotTop) {
        answer = CurrentLayout().plot.top;
    } else if (message == readers.plotEdge) {
        answer = EdgeOf(CurrentLayout().plot, wParam);
    } else if (message == readers.legendEdge) {
        answer = EdgeOf(CurrentLayout().legend, wParam);
    } else if (message == readers.shownText && lParam != 0) {
        answer = WriteShownText(wParam, lParam);
    } else if (message == readers.liveBottom) {
        const ChartLayout layout = CurrentLayout();
        answer = layout.timeLabels ? layout.timeLabelTop + layout.labelHeight : layout.plot.bottom;
    } else if (message == readers.rangeMark || message == readers.rangeMarkTime) {
        const std::vector<RangeMarkSpan>& marks = TheChart.ShownRangeMarks().Of(wParam);
        const auto index = static_cast<std::size_t>(lParam) / 2;
        if (index >= marks.size() || lParam < 0) {
            answer = 0;
        } else if (message == readers.rangeMark) {
            answer = static_cast<LRESULT>(marks[index].state);
        } else {
            answer = AsAnswer(lParam % 2 == 0 ? marks[index].first : marks[index].last);
        }
    } else if (message == readers.cursorTime || message == readers.cursorValue) {
        const auto reading = TheChart.ReadCursor();
        const float none = std::numeric_limits<float>::quiet_NaN();
        answer = AsAnswer(!reading                        ? none
                          : message == readers.cursorTime ? static_cast<float>(reading->time)
                                                          : reading->values.front());
    } else {
        return false;
    }
    return true;
}

LRESULT ChartWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Form_Paint();
        return 0;
    case WM_SIZE:
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        Form_MouseDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, GetMessageTime());
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        Form_MouseUp();
        return 0;
    case WM_MOUSEWHEEL:
        Form_MouseWheel({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_MOUSEMOVE:
        Form_MouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE:
        Form_MouseLeave();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:  // the focus mark comes or goes
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        Form_KeyDown(wParam, lParam);
        return 0;
    case WM_DESTROY:
        Form_Unload();
        return 0;
    default:
        break;
    }
    LRESULT answer = 0;
    if (AnswerReader(message, wParam, lParam, answer)) {
        return answer;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace diag
