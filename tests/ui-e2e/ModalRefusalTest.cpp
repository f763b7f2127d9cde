// Commands posted to tarvexdiag while one of its modal windows is open (as
// automation or accessibility tools post them past the disabled main window)
// open nothing and run nothing; the refused commands are not queued either.
#include "ModalWindowProbe.h"
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using e2e::DiagDriver;

// Bus 0's first power query fails once: a message box in the middle of "Scan".
constexpr char kScenario[] = R"(
[bus]
net = CAN1 Test Bench
init-time-ms = 200
measure-switch-ms = 100
[module]
type = RM-240
[fault]
call = GetCanBusPower
result = ER_Can
times = 1
)";

constexpr wchar_t kReadyText[] = L" State: Bus Ready For Measurement";
constexpr diag::CommandId kOpeningCommands[] = {diag::CMD_SETUP_CHANNEL, diag::CMD_SETUP_MODULE, diag::CMD_SAMPLERATE,
                                                diag::CMD_SCAN,          diag::CMD_ACTIVATE,     diag::CMD_DEACTIVATE,
                                                diag::CMD_MEASURE_ON};

class ModalRefusal : public ::testing::Test {
protected:
    ModalRefusal()
        : folder(e2e::MakeProgramFolder(L"modalrefusal", true, true)),
          trace(folder.path + L"\\trace.txt"),
          program(e2e::StartTraced(folder, e2e::ScenarioFileIn(folder, kScenario), trace)) {
        program->WaitForWindow();
    }

    ~ModalRefusal() override {
        EXPECT_TRUE(program->TakeMessages().empty());
        EXPECT_EQ(program->Close(), 0u);
    }

    // Five of each, then time for the program to take them all.
    void PostEveryOpeningCommand() {
        for (int round = 0; round < 5; ++round) {
            for (diag::CommandId id : kOpeningCommands) {
                program->Click(id);
            }
        }
        std::this_thread::sleep_for(1500ms);
    }

    std::size_t TraceLength() const { return e2e::TraceLines(trace).size(); }

    e2e::ProgramFolder folder;
    std::wstring trace;
    std::unique_ptr<DiagDriver> program;
};

TEST_F(ModalRefusal, CommandsWhileADialogIsOpenOpenNothing) {
    program->SelectNode(L"Bus: 0");
    program->Click(diag::CMD_SCAN);
    program->WaitForStateText(kReadyText);
    program->TakeMessages();  // the power query's box
    // From a channel node each of the three commands opens its dialog.
    program->ExpandAll();
    program->SelectNode(L"Channel: 0");
    for (diag::CommandId dialogCommand : {diag::CMD_SAMPLERATE, diag::CMD_SETUP_MODULE, diag::CMD_SETUP_CHANNEL}) {
        SCOPED_TRACE(dialogCommand);
        program->Click(dialogCommand);
        HWND dialog = e2e::WaitForModalWindow(*program, 10s);
        const std::size_t callsBefore = TraceLength();
        PostEveryOpeningCommand();
        EXPECT_EQ(e2e::ModalWindowsOf(*program), std::vector<HWND>{dialog});
        EXPECT_EQ(TraceLength(), callsBefore);
        e2e::PressButton(dialog, IDCANCEL);
        std::this_thread::sleep_for(1500ms);
        EXPECT_TRUE(e2e::ModalWindowsOf(*program).empty());
    }
    EXPECT_EQ(program->StatusPaneText(0), kReadyText);
}

TEST_F(ModalRefusal, CommandsWhileAMessageBoxIsOpenOpenNothing) {
    program->SelectNode(L"Bus: 0");
    program->Click(diag::CMD_SCAN);
    HWND box = e2e::WaitForModalWindow(*program, 20s);
    EXPECT_NE(e2e::MessageBoxText(box).find(L"<Tarvex>"), std::wstring::npos);
    PostEveryOpeningCommand();
    EXPECT_EQ(e2e::ModalWindowsOf(*program), std::vector<HWND>{box});
    e2e::PressButton(box, IDOK);
    program->WaitUntil([&] { return program->StatusPaneText(0) == kReadyText; }, 30s, "the bring-up",
                       DiagDriver::Boxes::Leave);
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(e2e::ModalWindowsOf(*program).empty());
    const std::vector<std::string> lines = e2e::TraceLines(trace);
    EXPECT_EQ(e2e::CallLines(lines, "Init").size(), 1u);  // the one "Scan" that ran
    EXPECT_TRUE(e2e::CallLines(lines, "Measure").empty());
}

}  // namespace
