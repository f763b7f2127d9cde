// The system tree's right click with real mouse input: the channel popup and the
// set-up dialogs of tarvexdiag.exe under Wine, the library's call trace beside it.
#include "DiagDriver.h"
#include "PopupMenuReader.h"
#include "RealMouse.h"
#include "ui/CommandTable.h"
#include "ui/win32/ControlIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::DiagDriver;
using namespace std::chrono_literals;

constexpr char kScenario[] = "[bus]\nnet = CAN1 Test Bench\ninit-time-ms = 100\n[module]\ntype = RM-240\n";
constexpr wchar_t kReadyText[] = L" State: Bus Ready For Measurement";

POINT Middle(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

std::vector<std::string> TraceLinesOf(const std::wstring& path, const std::string& call) {
    std::vector<std::string> lines = e2e::ReadTextLines(path);
    std::erase_if(lines, [&](const std::string& line) { return !line.starts_with(call + "("); });
    return lines;
}

// tarvexdiag with bus 0 brought up, in front, its library tracing every call.
class RightClick : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring scenario = folder_.path + L"\\scenario.txt";
        e2e::WriteTextFile(scenario, kScenario);
        DeleteFileW(trace_.c_str());
        SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", trace_.c_str());
        program_ = std::make_unique<DiagDriver>(folder_, scenario);
        SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", nullptr);
        program_->WaitForWindow();
        program_->Click(diag::CMD_SCAN);
        program_->WaitForStateText(kReadyText);
        e2e::BringToFront(program_->MainWindow());
    }

    void TearDown() override {
        EXPECT_TRUE(program_->TakeMessages().empty());
        EXPECT_EQ(program_->Close(), 0u);
    }

    HWND WaitForWindowOf(const wchar_t* className, const std::wstring& caption = L"") {
        HWND found = nullptr;
        program_->WaitUntil([&] { return (found = program_->ProgramWindow(className, caption)) != nullptr; }, 10s,
                            "a window of the program", DiagDriver::Boxes::Leave);
        return found;
    }

    e2e::TreeNode Node(const std::wstring& text) const {
        for (const e2e::TreeNode& node : program_->ReadTree()) {
            if (node.text == text) {
                return node;
            }
        }
        throw std::runtime_error("no node " + e2e::Narrow(text));
    }

    // A left click that selects the node. When the pointer strayed during the click (see
    // ClickStrayed) and the tree control took it for a drag, a user would click again; any
    // other click that selects nothing, a slow selection included, fails the test.
    void SelectByClick(const std::wstring& text) {
        constexpr int kAttempts = 3;
        for (int attempt = 1;; ++attempt) {
            const bool strayed = e2e::ClickStrayed(Middle(program_->NodeScreenRect(text)), e2e::MouseButton::Left);
            if (!strayed || attempt == kAttempts) {
                program_->WaitUntil([&] { return Node(text).selected; }, 5s, "the node to be selected");
                return;
            }
            if (SelectedWithin(text, 1s)) {
                return;
            }
            // The next click would go to a popup or dialog that opened late: that is a fault.
            if (AWindowOpensWithin(0ms)) {
                throw std::runtime_error("a window of the program opened late and would take the repeated click");
            }
        }
    }

    bool SelectedWithin(const std::wstring& text, std::chrono::milliseconds time) const {
        const auto end = std::chrono::steady_clock::now() + time;
        do {
            if (Node(text).selected) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    bool AWindowOpensWithin(std::chrono::milliseconds time) const {
        const auto end = std::chrono::steady_clock::now() + time;
        do {
            if (program_->ProgramWindow(L"#32768") != nullptr || program_->ProgramWindow(L"#32770") != nullptr) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // As the user does it: a left click selects the node, the right click goes to the selection.
    void RightClickOn(const std::wstring& text) {
        SelectByClick(text);
        RightClickAt(text);
    }

    // A right click on the node. When the pointer strayed during it, the tree control takes
    // it for a drag and nothing opens: a user would click again, and so does this, once
    // nothing has opened for a second; a click that did not stray is never repeated.
    void RightClickAt(const std::wstring& text) {
        constexpr int kAttempts = 3;
        for (int attempt = 1;; ++attempt) {
            const bool strayed = e2e::ClickStrayed(Middle(program_->NodeScreenRect(text)), e2e::MouseButton::Right);
            if (!strayed || attempt == kAttempts || AWindowOpensWithin(1s)) {
                return;
            }
        }
    }

    // Opens the popup on the channel and chooses an item with a click.
    void ChooseFromChannelPopup(const std::wstring& channel, int position) {
        RightClickOn(channel);
        HWND menu = WaitForWindowOf(L"#32768");
        e2e::Click(ItemMiddle(menu, position), e2e::MouseButton::Left);
        program_->WaitUntil([&] { return program_->ProgramWindow(L"#32768") == nullptr; }, 5s, "the popup to close");
    }

    // The popup's items are rows of the same height, one under the other.
    POINT ItemMiddle(HWND menu, int position) const {
        RECT client{};
        GetClientRect(menu, &client);
        MapWindowPoints(menu, nullptr, reinterpret_cast<POINT*>(&client), 2);
        const int rows = static_cast<int>(diag::kChannelPopupCommands.size());
        const int rowHeight = (client.bottom - client.top) / rows;
        return {(client.left + client.right) / 2, client.top + rowHeight * position + rowHeight / 2};
    }

    e2e::ProgramFolder folder_ = e2e::MakeProgramFolder(L"rightclick", true, true);
    std::wstring trace_ = folder_.path + L"\\trace.txt";
    std::unique_ptr<DiagDriver> program_;
};

const std::vector<e2e::MenuItem> kChannelPopup{{diag::CMD_ACTIVATE, L"Activate", true},
                                               {diag::CMD_DEACTIVATE, L"Deactivate", true}};

TEST_F(RightClick, OnAChannelOpensItsPopupWhateverTheState) {
    struct Case {
        const char* state;
        int command;  // run before the right click, 0 for none
        const wchar_t* stateText;
    };
    const Case cases[] = {
        {"bus ready", 0, kReadyText},
        {"measurement running", diag::CMD_MEASURE_ON, L" State: Bus Measurement Running"},
        {"measurement off again", diag::CMD_MEASURE_OFF, kReadyText},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.state);
        if (step.command != 0) {
            program_->Click(step.command);
            program_->WaitForStateText(step.stateText);
        }
        RightClickOn(L"Channel: 2");
        HWND menu = WaitForWindowOf(L"#32768");
        EXPECT_EQ(e2e::ReadPopupMenu(menu), kChannelPopup);
        // At the mouse pointer.
        RECT bounds{};
        GetWindowRect(menu, &bounds);
        const POINT click = Middle(program_->NodeScreenRect(L"Channel: 2"));
        EXPECT_EQ(bounds.left, click.x);
        EXPECT_EQ(bounds.top, click.y);
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        program_->WaitUntil([&] { return program_->ProgramWindow(L"#32768") == nullptr; }, 5s, "the popup to close");
    }
}

TEST_F(RightClick, DeactivateAndActivateChangeTheChannelsPicture) {
    EXPECT_EQ(Node(L"Channel: 5").imageId, 206);
    const auto writes = [this] { return TraceLinesOf(trace_, "SetActiveForMeasurement"); };
    const std::size_t before = writes().size();

    ChooseFromChannelPopup(L"Channel: 5", 1);  // "Deactivate"
    program_->WaitUntil([&] { return Node(L"Channel: 5").imageId == 207; }, 10s, "the inactive picture");
    ChooseFromChannelPopup(L"Channel: 5", 0);  // "Activate"
    program_->WaitUntil([&] { return Node(L"Channel: 5").imageId == 206; }, 10s, "the active picture");

    const std::vector<std::string> calls = writes();
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()),
              (std::vector<std::string>{"SetActiveForMeasurement(0, 0, 5, 0) = 0",
                                        "SetActiveForMeasurement(0, 0, 5, 1) = 0"}));
    EXPECT_EQ(Node(L"Channel: 4").imageId, 206);  // only the chosen channel
}

TEST_F(RightClick, OnTheMeasureRateOrAModuleOpensItsSetUp) {
    struct Case {
        const wchar_t* node;
        const wchar_t* dialog;
    };
    for (const Case& step : {Case{L"Measure Rate: 50 Hz", L"Bus: 0"}, Case{L"Module: 0", L"Module: 0"}}) {
        SCOPED_TRACE(e2e::Narrow(step.node));
        RightClickOn(step.node);
        HWND dialog = WaitForWindowOf(L"#32770", step.dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        program_->WaitUntil([&] { return !IsWindow(dialog); }, 10s, "the dialog to close", DiagDriver::Boxes::Leave);
        program_->WaitForStateText(kReadyText);
    }
}

TEST_F(RightClick, OnOtherNodesDoesNothing) {
    for (const wchar_t* node : {L"Bus: 0", L"Information", L"Max Values in Buffer: 1000"}) {
        SCOPED_TRACE(e2e::Narrow(node));
        RightClickOn(node);
        // A popup or a dialog opens at once; one would also take the next click, which may have
        // to be repeated, so look for it before that click.
        EXPECT_FALSE(AWindowOpensWithin(1s));
        // Input is taken in order: once the next click has selected its node, the right click
        // has had its effect.
        SelectByClick(L"Channel: 0");
        EXPECT_EQ(program_->ProgramWindow(L"#32768"), nullptr);
        EXPECT_EQ(program_->ProgramWindow(L"#32770"), nullptr);
    }
}

// The guide: the right click works on the selected node, wherever in the tree it lands.
TEST_F(RightClick, GoesToTheSelectedNodeNotTheOneUnderThePointer) {
    struct Case {
        const wchar_t* selected;
        const wchar_t* clicked;
        const wchar_t* windowClass;  // what opens: the popup, a dialog, nullptr for nothing
        const wchar_t* caption;
    };
    const Case cases[] = {
        {L"Module: 0", L"Channel: 2", L"#32770", L"Module: 0"},
        {L"Channel: 2", L"Module: 0", L"#32768", L""},
        {L"Bus: 0", L"Channel: 3", nullptr, L""},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(e2e::Narrow(step.selected) + " selected, " + e2e::Narrow(step.clicked) + " clicked");
        SelectByClick(step.selected);
        RightClickAt(step.clicked);
        if (step.windowClass == nullptr) {
            EXPECT_FALSE(AWindowOpensWithin(1s));
        } else {
            HWND window = WaitForWindowOf(step.windowClass, step.caption);
            if (std::wstring(step.windowClass) == L"#32768") {
                EXPECT_EQ(e2e::ReadPopupMenu(window), kChannelPopup);
                PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
            } else {
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            }
            program_->WaitUntil([&] { return !AWindowOpensWithin(0ms); }, 10s, "the window to close",
                                DiagDriver::Boxes::Leave);
            program_->WaitForStateText(kReadyText);
        }
        EXPECT_TRUE(Node(step.selected).selected);
        EXPECT_FALSE(Node(step.clicked).selected);
    }
}

}  // namespace
