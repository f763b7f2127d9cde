/*
 * Watches and drives the value list, Timer1 and chart of the running program from the test's own
 * process. Most questions are registered window messages, whose number is the same in both
 * processes because both register the same string; the answer comes back as the message result. A
 * float therefore travels as its bit pattern, a rectangle as four answers and a longer text
 * through memory inside the program. Apart from the polls that are being gathered, nothing is kept
 * between calls, so answers of successive calls may belong to different moments. Input goes in
 * through the system's input queue or as messages to the control.
 */
#include "MeasureProbe.h"

#include "ModalWindowProbe.h"
#include "RealMouse.h"
#include "RemoteBuffer.h"
#include "measure/win32/ChartMessages.h"
#include "measure/win32/MeasureWindowIds.h"
#include "measure/win32/Timer1.h"
#include "ui/win32/ControlIds.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <regex>
#include <stdexcept>
#include <thread>

namespace e2e {

std::string MeasureProbe::ValueListText() const { return Narrow(program_.ValueListText()); }

// A poll is recognised by a change of the list's text, and the text already shown at the call does
// not count. If the list reads A, empty, A, B, only B is added, because the empty text never
// replaces the last one. A poll that writes exactly the same text again goes unnoticed.
std::vector<Poll> MeasureProbe::NextPolls(int count, std::chrono::milliseconds timeout) const {
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    std::vector<Poll> polls;
    std::string last = ValueListText();
    const auto started = Clock::now();
    const auto end = started + timeout;
    while (static_cast<int>(polls.size()) < count) {
        if (Clock::now() > end) {
            // The time since the last poll, or since the start when none came, tells polling that
            // stopped from polling that is merely slow.
            const auto lastSeen = polls.empty() ? started : polls.back().seen;
            throw std::runtime_error(
                "timed out waiting for the polls: " + std::to_string(polls.size()) + " of " + std::to_string(count) +
                " in " + std::to_string(timeout.count()) + " ms, none for the last " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastSeen).count()) +
                " ms; " + PollingState());
        }
        // The list is empty while a poll runs, so an empty text is passed over instead of being
        // taken for a result.
        std::string text = ValueListText();
        if (!text.empty() && text != last) {
            last = text;
            // The time is when the driver read the text, not when the program wrote it, so the
            // pause below is part of its lateness.
            polls.push_back({std::move(text), Clock::now()});
        }
        std::this_thread::sleep_for(2ms);
    }
    return polls;
}

// Gathers what may explain missing polls for the time-out message of NextPolls. A question to
// Timer1 that fails is noted in the text, so that it does not replace the time-out being reported.
std::string MeasureProbe::PollingState() const {
    std::string state;
    try {
        state = "Timer1's interval " + std::to_string(PollIntervalMs()) + " ms";
        // Both marks are bits of one answer, so they describe the same moment.
        const LRESULT marks = AskValueList(diag::kTimer1MarksMessage);
        state += std::string(", a device wait ") + ((marks & diag::kTimer1WaitRunningMark) ? "runs" : "does not run");
        state +=
            std::string(", a modal window ") + ((marks & diag::kTimer1ModalWindowMark) ? "is open" : "is not open");
    } catch (const std::runtime_error& error) {
        state += std::string(" (") + error.what() + ")";
    }
    for (HWND window : ModalWindowsOf(program_)) {
        wchar_t caption[256] = L"";
        GetWindowTextW(window, caption, 256);
        state += "; shown: \"" + Narrow(caption) + "\"";
        const std::wstring text = MessageBoxText(window);
        if (!text.empty()) {
            state += " saying \"" + Narrow(text) + "\"";
        }
    }
    return state + "; " + Narrow(program_.StatusPaneText(0));
}
// The median keeps one delayed poll from distorting the result: polls at 0, 100, 210 and 600 ms
// give spacings of 100, 110 and 390, hence 110. With an even number of spacings the upper of the
// two middle ones is returned. The polls must be in order of time, as NextPolls delivers them.
double MedianSpacingMs(const std::vector<Poll>& polls) {
    std::vector<double> spacings;
    for (std::size_t i = 1; i < polls.size(); ++i) {
        spacings.push_back(std::chrono::duration<double, std::milli>(polls[i].seen - polls[i - 1].seen).count());
    }
    if (spacings.empty()) {
        throw std::invalid_argument("the spacing of fewer than two polls");
    }
    std::sort(spacings.begin(), spacings.end());
    return spacings[spacings.size() / 2];
}

// Strict on purpose of checking the format: each piece between line ends must match as a whole,
// with exactly four decimals or one of the three words as its value. An empty text gives no lines,
// but a line end after the last line would leave an empty piece and throw.
std::vector<ValueLine> MeasureProbe::ParseValueList(const std::string& text) {
    static const std::regex line(
        R"(Module: (\d+) Channel: (\d+) Value Count: (\d+) Last Value: (-?\d+\.\d{4}|overrange|underrange|sensor break))");
    std::vector<ValueLine> lines;
    if (text.empty()) {
        return lines;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::smatch match;
        if (!std::regex_match(piece, match, line)) {
            throw std::runtime_error("not a value line: [" + piece + "]");
        }
        lines.push_back({std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), match[4]});
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 2;
    }
}

// The question goes to the window that contains the edit control, not to the edit control itself.
LRESULT MeasureProbe::AskValueList(const wchar_t* message) const {
    return Ask(GetParent(program_.Control(diag::kFlatEdit1Id)), RegisterWindowMessageW(message), 0, 0,
               "Timer1's state");
}

unsigned MeasureProbe::PollIntervalMs() const {
    return static_cast<unsigned>(AskValueList(diag::kTimer1IntervalMessage));
}

HWND MeasureProbe::Chart() const { return program_.Control(diag::kPesgo1Id); }

LRESULT MeasureProbe::AskChart(const wchar_t* message, WPARAM wParam, LPARAM lParam) const {
    return Ask(Chart(), RegisterWindowMessageW(message), wParam, lParam, "the chart's state");
}

int MeasureProbe::ChartLiveBottom() const { return static_cast<int>(AskChart(diag::kChartLiveBottomMessage)); }

int MeasureProbe::ChartCurveCount() const { return static_cast<int>(AskChart(diag::kChartCurveCountMessage)); }
int MeasureProbe::ChartPointCount(int curve) const {
    return static_cast<int>(AskChart(diag::kChartPointCountMessage, static_cast<WPARAM>(curve)));
}
int MeasureProbe::ChartMaxPoints() const { return static_cast<int>(AskChart(diag::kChartMaxPointsMessage)); }
// The float's bits sit in the low 32 bits of the answer: 1.5 arrives as 0x3FC00000. Converting
// that number instead of reinterpreting it would give 1069547520.
float MeasureProbe::AskChartReal(const wchar_t* message, WPARAM wParam, LPARAM lParam) const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(AskChart(message, wParam, lParam)));
}
ChartPoint MeasureProbe::ChartPointAt(int curve, int index) const {
    return {AskChartReal(diag::kChartPointTimeMessage, static_cast<WPARAM>(curve), index),
            AskChartReal(diag::kChartPointValueMessage, static_cast<WPARAM>(curve), index)};
}
// The count is taken once, so points that the chart gains during the reading are left out.
std::vector<ChartPoint> MeasureProbe::ChartPoints(int curve) const {
    std::vector<ChartPoint> points;
    const int count = ChartPointCount(curve);
    // A negative count would turn into a huge size here; as zero it gives an empty result.
    points.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        points.push_back(ChartPointAt(curve, i));
    }
    return points;
}
// Fetches one character per message until a zero ends the text, which needs no memory in the
// program.
std::string MeasureProbe::ChartEmptyText() const {
    std::string text;
    for (WPARAM i = 0;; ++i) {
        const LRESULT c = AskChart(diag::kChartEmptyTextMessage, i);
        if (c == 0) {
            return text;
        }
        text += static_cast<char>(c);
    }
}
// Each mark takes two consecutive indexes, one for each of its times: the third mark has its state
// at 4 and its times at 4 and 5. State 0 ends the list.
std::vector<MeasureProbe::RangeMark> MeasureProbe::ChartRangeMarks(int curve) const {
    std::vector<RangeMark> marks;
    for (LPARAM at = 0;; at += 2) {
        const LRESULT state = AskChart(diag::kChartRangeMarkMessage, static_cast<WPARAM>(curve), at);
        if (state == 0) {
            return marks;
        }
        marks.push_back({static_cast<diag::RangeState>(state),
                         AskChartReal(diag::kChartRangeMarkTimeMessage, static_cast<WPARAM>(curve), at),
                         AskChartReal(diag::kChartRangeMarkTimeMessage, static_cast<WPARAM>(curve), at + 1)});
    }
}
float MeasureProbe::ChartLastValue(int curve) const {
    return AskChartReal(diag::kChartLastValueMessage, static_cast<WPARAM>(curve));
}
POINT MeasureProbe::OnPlot(double shareOfWidth) const {
    RECT chart{};
    GetClientRect(Chart(), &chart);
    const auto top = static_cast<LONG>(AskChart(diag::kChartPlotTopMessage));
    const auto height = static_cast<LONG>(AskChart(diag::kChartPlotHeightMessage));
    POINT point{static_cast<LONG>(chart.right * shareOfWidth), top + height / 2};
    ClientToScreen(Chart(), &point);
    return point;
}

RECT MeasureProbe::ChartPlot() const { return AskChartRect(diag::kChartPlotEdgeMessage); }
RECT MeasureProbe::ChartLegend() const { return AskChartRect(diag::kChartLegendEdgeMessage); }

// The edge numbers 0 to 3 must keep the order of RECT: left, top, right, bottom.
RECT MeasureProbe::AskChartRect(const wchar_t* message) const {
    LONG edges[4] = {};
    for (WPARAM edge = 0; edge < 4; ++edge) {
        edges[edge] = static_cast<LONG>(AskChart(message, edge));
    }
    return {edges[0], edges[1], edges[2], edges[3]};
}

// The program can only write to an address in its own memory, so the buffer is allocated there and
// copied back after the call.
std::wstring MeasureProbe::ChartShownText(diag::ChartShownText which) const {
    RemoteBuffer buffer(Chart(), diag::kChartShownTextCapacity * sizeof(wchar_t));
    DWORD_PTR length = 0;
    SendMessageTimeoutW(Chart(), RegisterWindowMessageW(diag::kChartShownTextMessage), which, buffer.Address(),
                        SMTO_BLOCK, 5000, &length);
    std::wstring text(diag::kChartShownTextCapacity, L'\0');
    buffer.Read(text.data(), text.size() * sizeof(wchar_t));
    // The whole capacity was read; the answered length cuts off the rest and is itself limited to
    // the capacity.
    text.resize(std::min<std::size_t>(length, text.size()));
    return text;
}

std::pair<float, float> MeasureProbe::ChartTimeAxis() const {
    return {AskChartReal(diag::kChartTimeAxisMessage, 0), AskChartReal(diag::kChartTimeAxisMessage, 1)};
}
float MeasureProbe::ChartCursorTime() const { return AskChartReal(diag::kChartCursorTimeMessage); }
float MeasureProbe::ChartCursorValue() const { return AskChartReal(diag::kChartCursorValueMessage); }
std::wstring MeasureProbe::ChartCaption() const { return ControlText(Chart()); }
bool MeasureProbe::ChartPaused() const { return AskChart(diag::kChartPausedMessage) == 1; }

// Keys from the input queue go to whichever window has the focus, so the chart is clicked first
// and the key waits until the focus has arrived.
void MeasureProbe::TypeKeyOnChart(WORD virtualKey) const {
    using namespace std::chrono_literals;
    RECT chart{};
    GetWindowRect(Chart(), &chart);
    Click({(chart.left + chart.right) / 2, (chart.top + chart.bottom) / 2}, MouseButton::Left);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    const DWORD threadId = GetWindowThreadProcessId(Chart(), nullptr);
    const auto end = std::chrono::steady_clock::now() + 5s;
    // The focus belongs to the program's thread, so it is asked for by thread id; GetFocus would
    // only see the test's own thread.
    while (!(GetGUIThreadInfo(threadId, &thread) && thread.hwndFocus == Chart())) {
        if (std::chrono::steady_clock::now() > end) {
            throw std::runtime_error("the chart did not take the focus");
        }
        std::this_thread::sleep_for(10ms);
    }
    TypeKey(virtualKey);
}

// Sends half a keystroke. A caller that presses a key must also release it, or it stays down for
// the whole desktop.
void MeasureProbe::PressKey(WORD virtualKey, bool down) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = virtualKey;
    key.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    if (SendInput(1, &key, sizeof(INPUT)) != 1) {
        throw std::runtime_error("the key did not go into the input queue");
    }
}

// Both halves go in with one call, so no other input can come between them.
void MeasureProbe::TypeKey(WORD virtualKey) {
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (SendInput(2, keys, sizeof(INPUT)) != 2) {
        throw std::runtime_error("the key did not go into the input queue");
    }
}

// The clicks are posted, so a dialog that they open does not hold up the test.
void MeasureProbe::DoubleClickSelectedNode(bool withCtrl) const {
    HWND tree = program_.Control(IDC_TREEVIEW1);
    const auto item = static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    // The tree gives no rectangle for an item that is not visible.
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, item);
    // TVM_GETITEMRECT takes the item in the rectangle it fills.
    RemoteBuffer buffer(tree, sizeof(RECT));
    buffer.Write(&item, sizeof(item));
    // TRUE asks for the rectangle of the text alone, so its middle lies on the label: 20 to 100
    // across and 40 to 56 down give (60, 48), in the tree's client area.
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, buffer.Address());
    const RECT rect = buffer.ReadAs<RECT>();
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    if (withCtrl) {
        // The program takes the key from its input queue when idle, before the clicks come.
        PressKey(VK_CONTROL, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(tree, WM_LBUTTONUP, 0, point);
    PostMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    PostMessageW(tree, WM_LBUTTONUP, 0, point);
    if (withCtrl) {
        DWORD_PTR ignored = 0;  // the clicks handled before the key goes up
        SendMessageTimeoutW(tree, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        PressKey(VK_CONTROL, false);
    }
}

void MeasureProbe::EnterTimeWindow(const std::wstring& text) const {
    HWND field = program_.Control(diag::kTxtTimeWindowId);
    // The system copies the text of WM_SETTEXT across processes, so no remote buffer is needed. It
    // is sent, not posted, so the text is in place before the Enter key (13) follows.
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PostMessageW(field, WM_CHAR, 13, 0);
}

std::size_t MeasureProbe::WorkingSet() const {
    DWORD processId = 0;
    GetWindowThreadProcessId(program_.MainWindow(), &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    const bool read = process != nullptr && GetProcessMemoryInfo(process, &counters, sizeof(counters));
    // The handle is closed before the result is judged, so a failed reading does not leak it.
    if (process != nullptr) {
        CloseHandle(process);
    }
    if (!read) {
        throw std::runtime_error("cannot read the program's memory counters");
    }
    return counters.WorkingSetSize;
}

std::wstring ArtifactFolder() {
    std::wstring folder = BinaryFolder() + L"\\..\\..\\artifacts";
    // When the folder already exists the call fails and leaves it as it is; the folder above it
    // must exist.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

}  // namespace e2e
