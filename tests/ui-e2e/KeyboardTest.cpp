// tarvexdiag.exe worked from the keyboard alone, with real key presses: between the
// panes, on the command bar, and on the system tree's nodes.
#include "ConfigDialog.h"
#include "DiagDriver.h"
#include "MeasureProbe.h"
#include "RealKeyboard.h"
#include "RealMouse.h"
#include "RemoteBuffer.h"
#include "measure/win32/MeasureWindowIds.h"
#include "ui/CommandTable.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using e2e::DiagDriver;
using e2e::PressKeys;
using namespace std::chrono_literals;

// For each test a fixture starts its own copy of the program, sends it keys and judges the effect
// from outside: by the focus of the program's GUI thread, the command bar's hot button and the
// texts of the tree's nodes. The program reacts in its own process and at its own pace, so most
// checks are polled through Eventually or WaitUntil. Real keys go to the window that has the
// focus, so SetUp brings the main window to the front and the tests wait for the focus before they
// press on. ScanBusZero leads to the ready state that the channel and module tests start from.
constexpr wchar_t kReady[] = L" State: Bus Ready For Measurement";

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        program_.WaitForWindow();
        e2e::BringToFront(program_.MainWindow());
    }

    void TearDown() override { EXPECT_EQ(program_.Close(), 0u); }

    // GetFocus knows only the calling thread's own input queue, so the focus of another process is
    // asked of the thread that owns its main window. The call fails unless cbSize is filled in
    // first.
    GUITHREADINFO Thread() const {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof(thread);
        GetGUIThreadInfo(GetWindowThreadProcessId(program_.MainWindow(), nullptr), &thread);
        return thread;
    }

    HWND Focus() const { return Thread().hwndFocus; }

    // Whether the focus comes to the window, or into it, within the time-out.
    bool FocusComesTo(HWND window) {
        return Eventually([&] { return Focus() == window || IsChild(window, Focus()); });
    }

    // WaitUntil reports a time-out by throwing; turned into false, it lets a test also expect that
    // something does not happen, at the cost of the full five seconds.
    bool Eventually(const std::function<bool()>& condition) {
        try {
            program_.WaitUntil(condition, 5s, "a condition", DiagDriver::Boxes::Leave);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    HWND Bar() const { return program_.Control(IDC_COMMANDBAR); }

    // The command of the command bar's hot button, 0 for none.
    int HotCommand() const {
        const auto hot = SendMessageW(Bar(), TB_GETHOTITEM, 0, 0);
        // The toolbar answers -1 when no button is hot.
        if (hot < 0) {
            return 0;
        }
        // The hot item is an index, so a second message fetches its button. The toolbar writes the
        // TBBUTTON through the pointer it is given, which must be valid in its own process, hence
        // the remote buffer.
        e2e::RemoteBuffer buffer(Bar(), sizeof(TBBUTTON));
        SendMessageW(Bar(), TB_GETBUTTON, static_cast<WPARAM>(hot), buffer.Address());
        return buffer.ReadAs<TBBUTTON>().idCommand;
    }

    void ScanBusZero() {
        program_.SelectNode(L"Bus: 0");
        program_.Click(diag::CMD_SCAN);
        program_.WaitForStateText(kReady);
        ASSERT_TRUE(program_.TakeMessages().empty());
        ASSERT_TRUE(FocusComesTo(Tree()));
    }

    int ModuleNodes() const {
        int modules = 0;
        for (const e2e::TreeNode& node : program_.ReadTree()) {
            modules += node.text.starts_with(L"Module: ") ? 1 : 0;
        }
        return modules;
    }

    HWND Tree() const { return program_.Control(IDC_TREEVIEW1); }
    HWND Pane(int id) const { return program_.Control(IDC_DOCK_PANE_BASE + id); }

    DWORD ProcessId() const {
        DWORD processId = 0;
        GetWindowThreadProcessId(program_.MainWindow(), &processId);
        return processId;
    }

    // Must stay above program_: members are initialised in the order of declaration, and the
    // program is started from this folder.
    e2e::ProgramFolder folder_ = e2e::MakeProgramFolder(L"keyboard", true, true);
    DiagDriver program_{folder_, L""};
};

TEST_F(Keyboard, F6MovesBetweenThePanesAndTabStaysInsideOne) {
    ASSERT_TRUE(FocusComesTo(Tree()));
    struct Step {
        const char* what;
        std::initializer_list<WORD> keys;
        int pane;
    };
    // F6 walks the panes 1, 2, 3 and round to 1, Shift+F6 the other way. Each step starts where
    // the one before left the focus, so the order of the rows matters.
    const Step steps[] = {
        {"F6 to the values", {VK_F6}, 2},
        {"F6 to the chart", {VK_F6}, 3},
        {"Tab in the chart", {VK_TAB}, 3},
        {"F6 round to the system", {VK_F6}, 1},
        {"Tab in the system", {VK_TAB}, 1},
        {"Shift+F6 back to the chart", {VK_SHIFT, VK_F6}, 3},
        {"Shift+F6 back to the values", {VK_SHIFT, VK_F6}, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        PressKeys(step.keys);
        EXPECT_TRUE(FocusComesTo(Pane(step.pane)));
    }
}

TEST_F(Keyboard, F10AndAltAlonePutTheFocusOnTheCommandBar) {
    ASSERT_TRUE(FocusComesTo(Tree()));
    for (WORD key : {WORD{VK_F10}, WORD{VK_MENU}}) {
        SCOPED_TRACE(key == VK_F10 ? "F10" : "Alt");
        PressKeys({key});
        ASSERT_TRUE(FocusComesTo(Bar()));
        EXPECT_EQ(HotCommand(), diag::CMD_SCAN);  // the first enabled button
        // Only "Scan" and "Exit" are enabled at the start: the arrows skip the others.
        PressKeys({VK_RIGHT});
        // With two enabled buttons, Right goes from "Scan" to "Exit" and then wraps to "Scan";
        // Left wraps back to "Exit".
        EXPECT_TRUE(Eventually([&] { return HotCommand() == diag::CMD_EXIT; }));
        PressKeys({VK_RIGHT});
        EXPECT_TRUE(Eventually([&] { return HotCommand() == diag::CMD_SCAN; }));
        PressKeys({VK_LEFT});
        EXPECT_TRUE(Eventually([&] { return HotCommand() == diag::CMD_EXIT; }));
        PressKeys({VK_ESCAPE});
        // The next key of the loop starts from this state again: focus in the tree, no hot button.
        EXPECT_TRUE(FocusComesTo(Tree()));
        EXPECT_EQ(HotCommand(), 0);
    }
}

TEST_F(Keyboard, EnterOrSpaceOnTheCommandBarRunsTheButton) {
    // The library's own bus 0 has four modules, bus 1 two.
    struct Step {
        const wchar_t* bus;
        WORD key;
        int modules;
    };
    for (const Step& step : {Step{L"Bus: 0", VK_RETURN, 4}, Step{L"Bus: 1", VK_SPACE, 2}}) {
        SCOPED_TRACE(e2e::Narrow(step.bus));
        program_.SelectNode(step.bus);
        PressKeys({VK_F10});
        ASSERT_TRUE(FocusComesTo(Bar()));
        ASSERT_EQ(HotCommand(), diag::CMD_SCAN);
        PressKeys({step.key});
        // The module count is awaited before the state text, because in the second round the ready
        // text of the first scan may still be showing.
        program_.WaitUntil([&] { return ModuleNodes() == step.modules; }, 30s, "the scan");
        program_.WaitForStateText(kReady);
        EXPECT_TRUE(program_.TakeMessages().empty());
        EXPECT_TRUE(FocusComesTo(Tree()));
    }
}

// At the smallest frame the command bar takes two rows: the arrows walk through both, and
// "Exit" runs from the second.
TEST_F(Keyboard, AtTheSmallestFrameTheArrowsReachEveryCommandOnTheBar) {
    ScanBusZero();
    SetWindowPos(program_.MainWindow(), nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    PressKeys({VK_F10});
    ASSERT_TRUE(FocusComesTo(Bar()));
    ASSERT_EQ(HotCommand(), diag::CMD_SCAN);
    for (int command : {diag::CMD_SAMPLERATE, diag::CMD_SETUP_MODULE, diag::CMD_SETUP_CHANNEL, diag::CMD_MEASURE_ON,
                        diag::CMD_EXIT}) {
        PressKeys({VK_RIGHT});
        ASSERT_TRUE(Eventually([&] { return HotCommand() == command; })) << command;
    }
    RECT bar{};
    GetWindowRect(Bar(), &bar);
    const std::vector<e2e::ToolbarButton> buttons = program_.ReadToolbar();
    ASSERT_GT(buttons.back().place.top, buttons.front().place.bottom) << "Exit is not on a row of its own";
    EXPECT_LE(buttons.back().place.bottom, bar.bottom);
    PressKeys({VK_RETURN});
    program_.WaitUntil([&] { return WaitForSingleObject(program_.Process(), 0) == WAIT_OBJECT_0; }, 20s,
                       "the end after Exit");
}

TEST_F(Keyboard, TheMenuKeyAndShiftF10DoWhatARightClickDoes) {
    ScanBusZero();
    program_.SelectNode(L"Channel: 0");
    PressKeys({VK_APPS});
    HWND menu = nullptr;
    EXPECT_TRUE(Eventually([&] { return (menu = e2e::VisibleWindowOf(ProcessId(), L"#32768")) != nullptr; }));
    PressKeys({VK_ESCAPE});
    // An open menu takes the keyboard, so it must be gone before the next keys are sent.
    EXPECT_TRUE(Eventually([&] { return e2e::VisibleWindowOf(ProcessId(), L"#32768") == nullptr; }));

    program_.SelectNode(L"Module: 0");
    PressKeys({VK_SHIFT, VK_F10});
    {
        e2e::ConfigDialog dialog(ProcessId(), L"Module: 0");
        PressKeys({VK_ESCAPE});
        dialog.WaitClosed();
    }
    program_.WaitForStateText(kReady);
}

// The chart's plot is the chart pane's first stop: F6 reaches it, a frame in the
// selection's colour shows the focus there, Space pauses and resumes the picture and the
// arrow keys move the read-out; Tab goes on to the time window field and takes the frame.
TEST_F(Keyboard, TheChartIsAStopWhereSpacePausesAndTheArrowsMoveTheReadOut) {
    ScanBusZero();
    e2e::MeasureProbe probe(program_);
    program_.Click(diag::CMD_MEASURE_ON);
    program_.WaitForStateText(L" State: Bus Measurement Running");
    program_.SelectNode(L"Channel: 1");
    PressKeys({VK_RETURN});
    ASSERT_TRUE(Eventually([&] { return probe.ChartCaption() == L"Channel: 1" && probe.ChartPointCount() > 10; }));
    HWND chart = program_.Control(diag::kPesgo1Id);
    HWND field = program_.Control(diag::kTxtTimeWindowId);
    // The frame's pixels on the chart's edge, as the display shows them.
    const auto framed = [&] {
        RECT bounds{};
        GetWindowRect(chart, &bounds);
        const e2e::ScreenPixels shot = e2e::CaptureScreen(bounds);
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        const std::uint32_t colour = GetRValue(highlight) << 16 | GetGValue(highlight) << 8 | GetBValue(highlight);
        int onEdge = 0;
        for (int x = 0; x < shot.width; ++x) {
            onEdge += (shot.At(x, 0) == colour ? 1 : 0) + (shot.At(x, shot.height - 1) == colour ? 1 : 0);
        }
        return onEdge == 2 * shot.width;
    };
    EXPECT_FALSE(framed());

    PressKeys({VK_F6});  // the values
    PressKeys({VK_F6});
    ASSERT_TRUE(Eventually([&] { return Focus() == chart; }));
    EXPECT_TRUE(Eventually(framed));
    PressKeys({VK_SPACE});
    EXPECT_TRUE(Eventually([&] { return probe.ChartPaused(); }));
    PressKeys({VK_LEFT});
    ASSERT_TRUE(Eventually([&] { return !std::isnan(probe.ChartCursorTime()); }));
    const float newest = probe.ChartCursorTime();
    PressKeys({VK_LEFT});
    EXPECT_TRUE(Eventually([&] { return probe.ChartCursorTime() < newest; }));
    PressKeys({VK_RIGHT});
    EXPECT_TRUE(Eventually([&] { return probe.ChartCursorTime() == newest; }));
    PressKeys({VK_SPACE});
    EXPECT_TRUE(Eventually([&] { return !probe.ChartPaused(); }));

    PressKeys({VK_TAB});
    EXPECT_TRUE(Eventually([&] { return Focus() == field; }));
    EXPECT_TRUE(Eventually([&] { return !framed(); }));
    PressKeys({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(Eventually([&] { return Focus() == chart; }));
    EXPECT_TRUE(program_.TakeMessages().empty());
}

TEST_F(Keyboard, EnterOnAChannelChoosesItForTheChart) {
    ScanBusZero();
    e2e::MeasureProbe probe(program_);
    program_.SelectNode(L"Channel: 1");
    PressKeys({VK_RETURN});
    EXPECT_TRUE(Eventually([&] { return probe.ChartCaption() == L"Channel: 1"; })) << e2e::Narrow(probe.ChartCaption());
    // On another node Enter does nothing.
    program_.SelectNode(L"Module: 0");
    PressKeys({VK_RETURN});
    // The caption must hold for the whole time-out, so a pass here takes five seconds.
    EXPECT_FALSE(Eventually([&] { return probe.ChartCaption() != L"Channel: 1"; }));
}

}  // namespace
