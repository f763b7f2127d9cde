// A bus whose every GetValueCount is refused, under Wine: the polls go on, but
// each channel's failure gives one message box for the run; "Measure Off" and
// "Exit", also posted while a box is open, stop every further library call.
#include "MeasureProbe.h"
#include "ModalWindowProbe.h"
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;
using e2e::DiagDriver;

constexpr char kRefusingBus[] = R"(
[bus]
net = CAN1 Test Bench
init-time-ms = 200
measure-switch-ms = 100
[module]
type = RM-240
channels = 10
[fault]
call = GetValueCount
result = ER_WrongState
)";

constexpr std::size_t kChannels = 10;
constexpr wchar_t kReadyText[] = L" State: Bus Ready For Measurement";
constexpr wchar_t kRunningText[] = L" State: Bus Measurement Running";

class ErrorStorm : public ::testing::Test {
protected:
    ErrorStorm()
        : folder(e2e::MakeProgramFolder(L"errorstorm", true, true)),
          trace(folder.path + L"\\trace.txt"),
          program(e2e::StartTraced(folder, e2e::ScenarioFileIn(folder, kRefusingBus), trace)) {
        program->WaitForWindow();
        program->SelectNode(L"Bus: 0");
        program->Click(diag::CMD_SCAN);
        program->WaitForStateText(kReadyText);
        EXPECT_TRUE(program->TakeMessages().empty());
    }

    // "Measure On", then the first box of the first poll, left open.
    HWND MeasureUntilTheFirstBox() {
        program->Click(diag::CMD_MEASURE_ON);
        return e2e::WaitForModalWindow(*program, 20s);
    }

    void WaitForTheEnd() {
        program->WaitUntil([&] { return WaitForSingleObject(program->Process(), 0) == WAIT_OBJECT_0; }, 30s,
                           "the end of the program", DiagDriver::Boxes::Leave);
    }

    // After the program has ended: nothing follows Exit(0), and no poll's call
    // follows the first call of the stop (from).
    void ExpectNothingPolledAfter(const std::string& from) const {
        const std::vector<std::string> lines = e2e::TraceLines(trace);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Exit(0) = 0");
        const std::size_t stop = e2e::FirstLineStarting(lines, from);
        ASSERT_LT(stop, lines.size()) << from;
        const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(stop), lines.end());
        EXPECT_TRUE(e2e::CallLines(after, "GetValueCount").empty());
        EXPECT_TRUE(e2e::CallLines(after, "GetValues").empty());
    }

    e2e::ProgramFolder folder;
    std::wstring trace;
    std::unique_ptr<DiagDriver> program;
};

TEST_F(ErrorStorm, EachChannelGivesOneBoxForTheRunAndMeasureOffStopsThePolls) {
    program->Click(diag::CMD_MEASURE_ON);
    // The user reads each box and presses "OK", for a dozen polls and more.
    std::set<HWND> seen;
    std::vector<std::wstring> texts;
    std::size_t mostAtOnce = 0;
    const auto end = std::chrono::steady_clock::now() + 8s;
    while (std::chrono::steady_clock::now() < end) {
        const std::vector<HWND> open = e2e::ModalWindowsOf(*program);
        mostAtOnce = std::max(mostAtOnce, open.size());
        for (HWND box : open) {
            if (seen.insert(box).second) {
                texts.push_back(e2e::MessageBoxText(box));
                std::this_thread::sleep_for(200ms);
                e2e::PressButton(box, IDOK);
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(mostAtOnce, 1u);
    EXPECT_EQ(texts.size(), kChannels);
    for (const std::wstring& text : texts) {
        EXPECT_NE(text.find(L"Function: Wrong State"), std::wstring::npos) << e2e::Narrow(text);
    }
    EXPECT_EQ(program->StatusPaneText(0), kRunningText);
    // The polls went on all the while: the value list's missing lines tell what is missing.
    EXPECT_GE(e2e::CallLines(e2e::TraceLines(trace), "GetValueCount").size(), 5 * kChannels);

    program->Click(diag::CMD_MEASURE_OFF);
    program->WaitUntil([&] { return program->StatusPaneText(0) == kReadyText; }, 20s, "the stop",
                       DiagDriver::Boxes::Leave);
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(e2e::ModalWindowsOf(*program).empty());
    program->Click(diag::CMD_EXIT);
    WaitForTheEnd();
    ExpectNothingPolledAfter("Measure(0, 0)");
}

TEST_F(ErrorStorm, MeasureOffPostedWhileABoxIsOpenEndsThePolling) {
    HWND box = MeasureUntilTheFirstBox();
    program->Click(diag::CMD_MEASURE_OFF);
    program->WaitUntil([&] { return program->StatusPaneText(0) == kReadyText; }, 20s, "the stop",
                       DiagDriver::Boxes::Leave);
    EXPECT_EQ(e2e::ModalWindowsOf(*program), std::vector<HWND>{box});
    e2e::PressButton(box, IDOK);
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(e2e::ModalWindowsOf(*program).empty());
    // The poll that opened the box asked no further channel.
    EXPECT_EQ(e2e::CallLines(e2e::TraceLines(trace), "GetValueCount").size(), 1u);
    program->Click(diag::CMD_EXIT);
    WaitForTheEnd();
    ExpectNothingPolledAfter("Measure(0, 0)");
}

TEST_F(ErrorStorm, PollsHeldByAnOpenBoxAreExplainedWhenTheDriverGivesUp) {
    MeasureUntilTheFirstBox();
    std::string failure;
    try {
        e2e::MeasureProbe(*program).NextPolls(1, 2s);
    } catch (const std::runtime_error& error) {
        failure = error.what();
    }
    for (const char* part :
         {"timed out waiting for the polls: 0 of 1", "Timer1's interval ", "a device wait does not run",
          "a modal window is open", "Function: Wrong State", "State: Bus Measurement Running"}) {
        EXPECT_NE(failure.find(part), std::string::npos) << "no \"" << part << "\" in: " << failure;
    }
}

TEST_F(ErrorStorm, ExitPostedWhileABoxIsOpenClosesOnceItIsPressed) {
    HWND box = MeasureUntilTheFirstBox();
    program->Click(diag::CMD_EXIT);
    std::this_thread::sleep_for(1000ms);
    ASSERT_EQ(WaitForSingleObject(program->Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));  // the box stays
    EXPECT_EQ(e2e::ModalWindowsOf(*program), std::vector<HWND>{box});
    e2e::PressButton(box, IDOK);
    WaitForTheEnd();
    DWORD code = 99;
    GetExitCodeProcess(program->Process(), &code);
    EXPECT_EQ(code, 0u);
    // The poll that opened the box asked no further channel; the shutdown switched
    // measurement off, then nothing followed Exit(0).
    const std::vector<std::string> lines = e2e::TraceLines(trace);
    EXPECT_EQ(e2e::CallLines(lines, "GetValueCount").size(), 1u);
    EXPECT_TRUE(e2e::CallLines(lines, "GetValues").empty());
    EXPECT_EQ(e2e::CallLines(lines, "Measure").back(), "Measure(0, 0) = 0");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Exit(0) = 0");
}

}  // namespace
