// tarvexdiag_session: the run command's scripted session on a display without a
// user. Starts tarvexdiag.exe beside this program, brings bus 0 up and keeps a
// screenshot of each step in the folder given.
//
// usage: tarvexdiag_session.exe SCREENSHOT_FOLDER [SCENARIO]
// Exits 1 when a step fails, a message box showed or the program's own exit code is not 0.
#include "DiagDriver.h"
#include "ui/CommandTable.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

void Step(const char* what) { std::printf("tarvexdiag: %s\n", what); }

// A box is a fault of the session: the demo's hardware refuses nothing.
int ReportMessages(e2e::DiagDriver& program) {
    const std::vector<std::wstring> messages = program.TakeMessages();
    for (const std::wstring& message : messages) {
        std::printf("  message box closed: %s\n", e2e::Narrow(message).c_str());
    }
    return static_cast<int>(messages.size());
}

void Session(const std::wstring& shots, const std::wstring& scenario) {
    CreateDirectoryW(shots.c_str(), nullptr);
    e2e::DiagDriver program({e2e::BinaryFolder(), true, true}, scenario);
    program.WaitForWindow();
    int boxes = ReportMessages(program);
    Step(("started, " + e2e::Narrow(program.StatusPaneText(0))).c_str());
    program.SaveScreenshot(shots + L"\\1-started.bmp");

    program.SelectNode(L"Bus: 0");
    program.Click(diag::CMD_SCAN);
    Step("bus 0 selected, Scan clicked");
    std::this_thread::sleep_for(700ms);
    program.SaveScreenshot(shots + L"\\2-bringing-up.bmp");

    program.WaitForStateText(L" State: Bus Ready For Measurement");
    boxes += ReportMessages(program);
    Step(("bus 0 is up, " + e2e::Narrow(program.StatusPaneText(0))).c_str());
    program.SaveScreenshot(shots + L"\\3-bus0-up.bmp");

    program.Click(diag::CMD_EXIT);
    program.WaitUntil([&] { return WaitForSingleObject(program.Process(), 0) == WAIT_OBJECT_0; }, 20s, "the exit");
    DWORD exitCode = 0;
    GetExitCodeProcess(program.Process(), &exitCode);
    Step(("closed with Exit, exit code " + std::to_string(exitCode)).c_str());
    if (boxes > 0) {
        throw std::runtime_error(std::to_string(boxes) + " message box(es) showed");
    }
    if (exitCode != 0) {
        throw std::runtime_error("tarvexdiag ended with exit code " + std::to_string(exitCode));
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvexdiag_session SCREENSHOT_FOLDER [SCENARIO]\n");
        return 2;
    }
    try {
        Session(argv[1], argc > 2 ? argv[2] : L"");
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tarvexdiag_session: %s\n", failure.what());
        return 1;
    }
}
