// Reads the value list and the chart of a running tarvexdiag.exe, and double-clicks
// the selected tree node, from the driver's process.
#pragma once

#include "DiagDriver.h"
#include "measure/RangeState.h"
#include "measure/win32/ChartMessages.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ValueLine {
    int module = -1;
    int channel = -1;
    int count = 0;
    std::string lastValue;  // as shown: a number, or what a range mark says ("overrange")
};

struct ChartPoint {
    float time = 0;
    float value = 0;  // NaN where the curve breaks
};

struct Poll {
    std::string text;  // of the value list after it
    std::chrono::steady_clock::time_point seen;
};

// The middle of the times between the polls, in ms.
double MedianSpacingMs(const std::vector<Poll>& polls);

class MeasureProbe {
public:
    explicit MeasureProbe(const DiagDriver& program) : program_(program) {}

    std::string ValueListText() const;
    // The next count polls, each seen within a few ms of its end (each poll writes new
    // values); throws after the time-out, with what held the polls (PollingState).
    std::vector<Poll> NextPolls(int count, std::chrono::milliseconds timeout) const;
    // The interval in ms that the program last started its poll timer with, 0 while it is off.
    unsigned PollIntervalMs() const;
    // What a tick of the poll timer finds: its interval, whether a device wait runs or a modal
    // window is open (and which the program shows), and the state pane's text.
    std::string PollingState() const;
    // The lines of the text; throws when a line does not read as a value line (a number with
    // the decimal point, or a range mark's word).
    static std::vector<ValueLine> ParseValueList(const std::string& text);

    int ChartCurveCount() const;
    // Of the curve of that index.
    int ChartPointCount(int curve = 0) const;
    int ChartMaxPoints() const;
    float ChartLastValue(int curve = 0) const;
    // Point index of the curve (0: the oldest); NaN time and value beyond its points.
    ChartPoint ChartPointAt(int curve, int index) const;
    // Every point of the curve, oldest first (read one by one: the chart may move on meanwhile).
    std::vector<ChartPoint> ChartPoints(int curve = 0) const;
    // What the plot shows while it has no points.
    std::string ChartEmptyText() const;
    // The curve's range marks, oldest first: what each says and the times of its first and last point.
    struct RangeMark {
        diag::RangeState state;
        float first;
        float last;
    };
    std::vector<RangeMark> ChartRangeMarks(int curve = 0) const;
    // The screen point in the middle of the plot's height at a share of the chart's width.
    POINT OnPlot(double shareOfWidth) const;
    // The plot's area and the legend's box (empty without one), in the chart's client pixels.
    RECT ChartPlot() const;
    RECT ChartLegend() const;
    // A text the chart shows (kChartShownTextMessage).
    std::wstring ChartShownText(diag::ChartShownText which) const;
    // The bottom of the plot and of the time axis' labels below it, which move with the data.
    int ChartLiveBottom() const;
    // The time axis shown, its first and last second.
    std::pair<float, float> ChartTimeAxis() const;
    std::wstring ChartCaption() const;
    bool ChartPaused() const;
    // The read-out cursor's time and value; NaN without a cursor.
    float ChartCursorTime() const;
    float ChartCursorValue() const;
    // Clicks the chart's middle as the user does, which gives it the focus, and types
    // the key there; throws when the chart did not take the focus.
    void TypeKeyOnChart(WORD virtualKey) const;
    // Types the key through the input queue, to the window that has the focus.
    static void TypeKey(WORD virtualKey);
    // A key down or up through the input queue.
    static void PressKey(WORD virtualKey, bool down);

    // As the user's double click on the tree's selected node; with Ctrl held down through it
    // (through the input queue) when asked.
    void DoubleClickSelectedNode(bool withCtrl = false) const;
    // Types the text into txtTimeWindow and presses Enter.
    void EnterTimeWindow(const std::wstring& text) const;

    // The program's working set in bytes.
    std::size_t WorkingSet() const;

private:
    LRESULT AskValueList(const wchar_t* message) const;
    HWND Chart() const;
    LRESULT AskChart(const wchar_t* message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    float AskChartReal(const wchar_t* message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    RECT AskChartRect(const wchar_t* message) const;

    const DiagDriver& program_;
};

// The Windows folder of the build's artifacts (screenshots), made if missing.
std::wstring ArtifactFolder();

}  // namespace e2e
