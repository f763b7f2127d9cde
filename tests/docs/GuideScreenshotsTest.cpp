// The screenshots of the user guide, taken from tarvexdiag.exe under Wine as a
// technician works it through on the simulated hardware of the run command.
// Each step also checks that the program shows what the guide says it shows.
//
// Environment: TARVEX_DOCS_SHOTS, the folder for the pictures (emptied first);
// TARVEX_DOCS_SCENARIO, the simulator scenario. A picture of a dialog or message
// box gets a file <name>.crop beside it with the geometry (WxH+X+Y) of that
// window within the main window's picture. A picture with live content (values, the curve)
// gets a file <name>.live: one line per area whose pixels may differ from run to run, its
// geometry and the colour of what must show there ("WxH+X+Y #RRGGBB"), or no colour where
// what shows comes and goes with the data ("WxH+X+Y"). Only what moves is
// live: the fixed parts around and between (the chart's title, unit, frame and axis labels
// but for the moving time labels) are compared pixel for pixel.
#include "ConfigDialog.h"
#include "MeasureProbe.h"
#include "RealMouse.h"
#include "SaveDialog.h"
#include "config/win32/ConfigDialogIds.h"
#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"
#include "ui/MenuTable.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/RecordingDialogIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using e2e::ConfigDialog;
using e2e::DiagDriver;
namespace control = diag::control;

constexpr wchar_t kReady[] = L" State: Bus Ready For Measurement";
constexpr wchar_t kRunning[] = L" State: Bus Measurement Running";

// A Unix path from the environment as Wine names it.
std::wstring WindowsPathFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') {
        throw std::runtime_error(std::string(variable) + " is not set");
    }
    std::wstring path(value, value + std::strlen(value));
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path.front() == L'\\' ? L"Z:" + path : path;
}

void EmptyFolder(const std::wstring& folder) {
    CreateDirectoryW(folder.c_str(), nullptr);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

class GuideScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        shots_ = WindowsPathFromEnvironment("TARVEX_DOCS_SHOTS");
        EmptyFolder(shots_);
        program_ = std::make_unique<DiagDriver>(e2e::ProgramFolder{e2e::BinaryFolder(), true, true},
                                                WindowsPathFromEnvironment("TARVEX_DOCS_SCENARIO"));
        program_->WaitForWindow();
        ASSERT_TRUE(program_->TakeMessages().empty());
    }

    void TearDown() override {
        if (program_ && IsWindow(program_->MainWindow())) {
            program_->Close();
        }
    }

    DWORD ProcessId() const { return GetProcessId(program_->Process()); }

    // The main window as the guide's picture name.bmp.
    void Shot(const std::wstring& name) const { program_->SaveScreenshot(shots_ + L"\\" + name + L".bmp"); }

    // The main window's picture, to be cut down to the window shown on top of it.
    void ShotOf(HWND window, const std::wstring& name) const {
        Shot(name);
        RECT main{}, part{};
        GetWindowRect(program_->MainWindow(), &main);
        GetWindowRect(window, &part);
        e2e::WriteTextFile(shots_ + L"\\" + name + L".crop", std::to_string(part.right - part.left) + "x" +
                                                                 std::to_string(part.bottom - part.top) + "+" +
                                                                 std::to_string(part.left - main.left) + "+" +
                                                                 std::to_string(part.top - main.top) + "\n");
    }

    // The area of the main window's picture that a window's client area covers, from the left
    // edge of the client area or from x within it.
    std::string AreaOf(HWND window, int fromX = 0) const {
        RECT client{};
        GetClientRect(window, &client);
        client.left = fromX;
        return AreaIn(window, client);
    }

    // A rectangle of a window's client area as an area of the main window's picture.
    std::string AreaIn(HWND window, const RECT& part) const {
        RECT main{};
        GetWindowRect(program_->MainWindow(), &main);
        POINT origin{part.left, part.top};
        ClientToScreen(window, &origin);
        return std::to_string(part.right - part.left) + "x" + std::to_string(part.bottom - part.top) + "+" +
               std::to_string(origin.x - main.left) + "+" + std::to_string(origin.y - main.top);
    }

    // The live areas of the measuring picture: the value list from its first value count on,
    // where black text must show; in the chart the plot, where the curve must, and the row of
    // the time axis' labels, which move with the data and change in number. The chart's title, unit,
    // frame, value labels and the time axis' title are fixed parts: compared pixel for pixel.
    // Beside them, more areas as the .live file has them.
    void LiveAreasOfTheMeasurement(const std::wstring& name, const std::string& valueList,
                                   const e2e::MeasureProbe& probe, const std::string& moreAreas = "") const {
        HWND list = program_->Control(diag::kFlatEdit1Id);
        const std::string counts = "Value Count: ";
        const auto first = static_cast<WPARAM>(valueList.find(counts) + counts.size());
        const int countsX = static_cast<short>(LOWORD(SendMessageW(list, EM_POSFROMCHAR, first, 0)));
        HWND chart = program_->Control(diag::kPesgo1Id);
        const RECT plot = probe.ChartPlot();
        // Below the frame's bottom line; a label at either end stands out by half its width.
        const LONG labelsTop = plot.bottom + 1;
        const LONG labelsBottom = probe.ChartLiveBottom();
        const LONG reach = labelsBottom - labelsTop;
        const RECT timeLabels{plot.left - reach, labelsTop, plot.right + reach, labelsBottom};
        e2e::WriteTextFile(shots_ + L"\\" + name + L".live", AreaOf(list, countsX) + " #000000\n" +
                                                                 AreaIn(chart, plot) + " #0046C8\n" +
                                                                 AreaIn(chart, timeLabels) + "\n" + moreAreas);
    }

    // Selects the node and right-clicks the tree: the program opens what fits the selected
    // node, wherever in the tree the click is.
    void RightClick(const std::wstring& text) const {
        program_->SelectNode(text);
        HWND tree = program_->Control(IDC_TREEVIEW1);
        PostMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
        PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    }

    // Drags a splitter of the panes, as the user does, from one point of the main
    // window's client area to another; one message at a time, each handled before the next.
    void DragSplitter(POINT from, POINT to) const {
        HWND main = program_->MainWindow();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y), SMTO_BLOCK, 5000, &ignored);
        SendMessageTimeoutW(main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y), SMTO_BLOCK, 5000, &ignored);
        SendMessageTimeoutW(main, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y), SMTO_BLOCK, 5000, &ignored);
    }

    static int Width(const RECT& rect) { return rect.right - rect.left; }
    static int Height(const RECT& rect) { return rect.bottom - rect.top; }

    static HWND ShownPopupMenu() {
        HWND menu = FindWindowW(L"#32768", nullptr);
        return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
    }

    // The popup menu once it shows (the driver's own waits would close it first).
    HWND WaitForPopupMenu() const {
        program_->WaitUntil([] { return ShownPopupMenu() != nullptr; }, 10s, "the popup menu");
        return ShownPopupMenu();
    }

    // Until the menu has gone: while it shows, its own loop takes the mouse messages.
    void WaitUntilThePopupMenuHasGone() const {
        program_->WaitUntil([] { return ShownPopupMenu() == nullptr; }, 10s, "the popup menu's end");
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(program_->MainWindow(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    }

    std::vector<int> EnabledCommands() const {
        std::vector<int> enabled;
        for (const e2e::ToolbarButton& button : program_->ReadToolbar()) {
            if (button.id != 0 && button.enabled) {
                enabled.push_back(button.id);
            }
        }
        return enabled;
    }

    std::wstring shots_;
    std::unique_ptr<DiagDriver> program_;
};

// Twenty seconds of two channels at 50 Hz as the recorder writes them; the second lost
// a second of values from 12 s on.
std::string TwoRecordedWaves() {
    std::string text = "Time (s),Module 0 Channel 0 (mV/V),Module 0 Channel 1 (mV/V)\r\n";
    for (int row = 0; row < 1000; ++row) {
        const double time = row / 50.0;
        char line[96];
        std::snprintf(line, sizeof line, "%g,%.4f,", time, 1.5 * std::sin(time * 0.9));
        text += line;
        if (row < 600 || row >= 650) {
            std::snprintf(line, sizeof line, "%.4f", 0.8 * std::cos(time * 0.5) - 0.4);
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

TEST_F(GuideScreenshots, TheWorkflowOfTheGuide) {
    // Right after the start: the buses, nothing brought up, only "Scan" and "Exit".
    EXPECT_EQ(program_->StatusPaneText(0), L" State: Bus Started");
    EXPECT_EQ(EnabledCommands(), (std::vector<int>{diag::CMD_SCAN, diag::CMD_EXIT}));
    Shot(L"main-started");

    program_->SelectNode(L"Bus: 0");
    program_->Click(diag::CMD_SCAN);
    std::this_thread::sleep_for(700ms);
    Shot(L"main-scanning");
    // How far the bar has come after that while depends on the machine's load.
    e2e::WriteTextFile(shots_ + L"\\main-scanning.live", AreaOf(program_->Control(IDC_PROGRESSBAR)) + " #3096FA\n");
    program_->WaitForStateText(kReady);
    EXPECT_TRUE(program_->TakeMessages().empty());
    EXPECT_EQ(EnabledCommands(), (std::vector<int>{diag::CMD_SCAN, diag::CMD_SAMPLERATE, diag::CMD_SETUP_MODULE,
                                                   diag::CMD_SETUP_CHANNEL, diag::CMD_MEASURE_ON, diag::CMD_EXIT}));
    program_->ExpandNode(L"Channel: 0");
    program_->SelectNode(L"Channel: 0");
    Shot(L"main-bus-up");

    program_->Click(diag::CMD_SAMPLERATE);
    {
        ConfigDialog dialog(ProcessId(), L"Bus: 0");
        dialog.Choose(control::CBMeasureRate, L"50 Hz");
        ShotOf(dialog.Window(), L"dialog-bus");
        dialog.ClickButton(control::cmdCancel);
        dialog.WaitClosed();
    }
    program_->WaitForStateText(kReady);

    program_->SelectNode(L"Module: 2");
    program_->Click(diag::CMD_SETUP_MODULE);
    {
        ConfigDialog dialog(ProcessId(), L"Module: 2");
        ShotOf(dialog.Window(), L"dialog-module");
        dialog.ClickButton(control::cmdCancel);
        dialog.WaitClosed();
    }
    program_->WaitForStateText(kReady);

    // Channel 1 of module 2, an RM-230, whose sensor type can be chosen; SelectNode would
    // take the first "Channel: 1" of the tree, module 0's. A k-factor of 500 is a number
    // that the module refuses.
    program_->SelectNode(L"Module: 2");
    HWND treeView = program_->Control(IDC_TREEVIEW1);
    auto node = SendMessageW(treeView, TVM_GETNEXTITEM, TVGN_CARET, 0);
    node = SendMessageW(treeView, TVM_GETNEXTITEM, TVGN_CHILD, node);  // "Information"
    for (int channel = 0; channel <= 1; ++channel) {
        node = SendMessageW(treeView, TVM_GETNEXTITEM, TVGN_NEXT, node);
    }
    SendMessageW(treeView, TVM_SELECTITEM, TVGN_CARET, node);
    program_->Click(diag::CMD_SETUP_CHANNEL);
    {
        ConfigDialog dialog(ProcessId(), L"Module: 2 - Channel: 1");
        EXPECT_TRUE(dialog.IsEnabled(control::CBSensorType));
        ShotOf(dialog.Window(), L"dialog-channel");
        dialog.SetText(control::txtKFactor, L"500");
        dialog.ClickButton(control::cmdOK);
        // The message box is a dialog window with the program's title.
        ShotOf(ConfigDialog(ProcessId(), L"Ostrel DIVODUrudadu System-Check").Window(), L"message-refused");
        EXPECT_NE(dialog.CloseMessageBox().find(L"Function: Value Out Of Range"), std::wstring::npos);
        dialog.WaitClosed();
    }
    program_->WaitForStateText(kReady);

    RightClick(L"Channel: 0");
    ShotOf(WaitForPopupMenu(), L"popup-channel");
    e2e::ChooseFromPopup(ProcessId(), 0);  // "Activate": the channel takes part already
    WaitUntilThePopupMenuHasGone();
    program_->WaitForStateText(kReady);

    // A wider system pane and a taller chart, as a user drags the panes' edges.
    const RECT system = program_->ClientRectOf(IDC_DOCK_PANE_BASE + 1);
    const int middle = (system.top + system.bottom) / 2;
    DragSplitter({system.right + 2, middle}, {system.right + 102, middle});
    const RECT chart = program_->ClientRectOf(IDC_DOCK_PANE_BASE + 3);
    const int centre = (chart.left + chart.right) / 2;
    DragSplitter({centre, chart.top - 2}, {centre, chart.top - 122});
    EXPECT_EQ(Width(program_->ClientRectOf(IDC_DOCK_PANE_BASE + 1)), Width(system) + 100);
    EXPECT_EQ(Height(program_->ClientRectOf(IDC_DOCK_PANE_BASE + 3)), Height(chart) + 120);

    e2e::MeasureProbe probe(*program_);
    program_->Click(diag::CMD_MEASURE_ON);
    program_->WaitForStateText(kRunning);
    EXPECT_EQ(EnabledCommands(), (std::vector<int>{diag::CMD_MEASURE_OFF, diag::CMD_EXIT}));
    program_->SelectNode(L"Channel: 1");
    probe.DoubleClickSelectedNode();
    program_->WaitUntil([&] { return probe.ChartPointCount() > 150; }, 20s, "the chart's points");
    EXPECT_EQ(probe.ChartCaption(), L"Channel: 1");
    const std::string valueList = probe.ValueListText();
    EXPECT_FALSE(e2e::MeasureProbe::ParseValueList(valueList).empty());
    Shot(L"main-measuring");
    LiveAreasOfTheMeasurement(L"main-measuring", valueList, probe);

    // The File menu, opened by its access key, then a recording of the values.
    e2e::BringToFront(program_->MainWindow());
    program_->OpenMenuByAccessKey(L'F');
    ShotOf(WaitForPopupMenu(), L"menu-file");
    program_->LeaveMenu();
    WaitUntilThePopupMenuHasGone();
    const std::wstring recording = shots_ + L"\\run.csv";
    DeleteFileW(recording.c_str());
    program_->ChooseMenuItem(diag::CMD_RECORD_VALUES);
    e2e::AnswerSaveDialog(ProcessId(), L"Record Values", recording);
    program_->WaitUntil([&] { return program_->StatusPaneEdges().size() == 3; }, 10s, "the recording pane");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(program_->StatusPaneText(2).rfind(L"Recording run.csv: ", 0), 0u);
    Shot(L"main-recording");
    // The rows counted in the recording pane.
    LiveAreasOfTheMeasurement(L"main-recording", probe.ValueListText(), probe,
                              AreaOf(program_->Control(IDC_STATUSBAR), program_->StatusPaneEdges()[1]) + " #000000\n");
    program_->ChooseMenuItem(diag::CMD_STOP_RECORDING);
    program_->WaitUntil([&] { return program_->StatusPaneEdges().size() == 2; }, 10s, "the end of the recording");

    // A second channel by Ctrl+double-click, as the user does it; the picture paused with
    // the read-out cursor in the middle of the plot.
    e2e::BringToFront(program_->MainWindow());
    program_->SelectNode(L"Channel: 0");
    probe.DoubleClickSelectedNode(true);
    program_->WaitUntil([&] { return probe.ChartCurveCount() == 2 && probe.ChartPointCount(1) > 150; }, 20s,
                        "the second channel's points");
    probe.TypeKeyOnChart(VK_SPACE);
    program_->WaitUntil([&] { return probe.ChartPaused(); }, 5s, "the pause");
    std::this_thread::sleep_for(300ms);  // the cursor's read-out painted
    Shot(L"main-chart-channels");
    LiveAreasOfTheMeasurement(L"main-chart-channels", probe.ValueListText(), probe);

    program_->Click(diag::CMD_MEASURE_OFF);
    program_->WaitForStateText(kReady);

    // The set-up saved, one k-factor and one supply voltage changed in the file as a person
    // edits it, and the plan of applying it, then cancelled. The file lies where its name
    // reads the same on every machine, and its date is fixed, so that the picture is.
    {
        const std::wstring folder = L"C:\\users\\Public\\Documents";
        CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring saved = folder + L"\\bench 1.setup";
        DeleteFileW(saved.c_str());
        program_->ChooseMenuItem(diag::CMD_SAVE_SETUP);
        e2e::AnswerSaveDialog(ProcessId(), L"Save Set-up", saved);
        program_->WaitForStateText(kReady);
        std::ifstream file(saved.c_str(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto replace = [&text](const std::string& after, const std::string& from, const std::string& to) {
            const auto at = text.find(from, text.find(after));
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        ASSERT_NO_FATAL_FAILURE(
            replace("date = ", text.substr(text.find("date = "), 26), "date = 2027-01-04 08:00:00"));
        ASSERT_NO_FATAL_FAILURE(replace("[module 2 channel 1]", "k-factor = 2\n", "k-factor = 2.05\n"));
        ASSERT_NO_FATAL_FAILURE(replace("[module 1]", "supply voltage = 5 V", "supply voltage = 2.5 V"));
        const std::wstring edited = folder + L"\\bench 2.setup";
        e2e::WriteTextFile(edited, text);
        program_->ChooseMenuItem(diag::CMD_APPLY_SETUP);
        e2e::AnswerSaveDialog(ProcessId(), L"Apply Set-up", edited);
        ConfigDialog plan(ProcessId(), L"Set-up Plan");
        // The focus on "Apply": the list's blinking caret would make each picture another.
        plan.PressKey(VK_TAB);
        for (int poll = 0; poll < 40 && plan.FocusedControl() != IDOK; ++poll) {
            std::this_thread::sleep_for(50ms);
        }
        ShotOf(plan.Window(), L"dialog-setup-plan");
        plan.PressKey(VK_ESCAPE);
        plan.WaitClosed();
    }
    program_->WaitForStateText(kReady);

    // A recording opened again, two of its channels plotted, the read-out on a sample.
    const std::wstring kept = shots_ + L"\\test-bench.csv";
    e2e::WriteTextFile(kept, TwoRecordedWaves());
    program_->ChooseMenuItem(diag::CMD_OPEN_RECORDING);
    e2e::AnswerSaveDialog(ProcessId(), L"Open Recording", kept);
    program_->WaitUntil([&] { return probe.ChartCaption() == L"Recording test-bench.csv"; }, 10s, "the recording");
    program_->ChooseMenuItem(diag::CMD_RECORDED_CHANNELS);
    HWND channels = nullptr;
    program_->WaitUntil(
        [&] { return (channels = program_->ProgramWindow(L"#32770", L"Recorded Channels")) != nullptr; }, 5s,
        "the channels' dialog", e2e::DiagDriver::Boxes::Leave);
    SendDlgItemMessageW(channels, IDC_RECORDED_CHANNEL_LIST, LB_SETSEL, TRUE, 1);
    PostMessageW(channels, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    program_->WaitUntil([&] { return !IsWindow(channels); }, 5s, "the dialog's end", e2e::DiagDriver::Boxes::Leave);
    program_->WaitUntil([&] { return probe.ChartCurveCount() == 2; }, 10s, "the second channel");
    probe.TypeKeyOnChart(VK_RIGHT);
    std::this_thread::sleep_for(300ms);  // the cursor's read-out painted
    Shot(L"main-recording-view");
    LiveAreasOfTheMeasurement(L"main-recording-view", probe.ValueListText(), probe);
    EXPECT_TRUE(program_->TakeMessages().empty());
    program_->Click(diag::CMD_EXIT);
    program_->WaitUntil([&] { return !IsWindow(program_->MainWindow()); }, 20s, "the exit");
}

}  // namespace
