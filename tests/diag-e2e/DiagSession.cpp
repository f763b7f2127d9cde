// tarvexdiag_session: the run command's scripted session on a display without a
// user. Starts tarvexdiag.exe beside this program, brings bus 0 up and keeps a
// screenshot of each step in the folder given.
//
// usage: tarvexdiag_session.exe SCREENSHOT_FOLDER [SCENARIO]
#include "DiagDriver.h"

#include "ui/CommandTable.h"

#include <cstdio>
#include <exception>
#include <thread>

namespace {

using namespace std::chrono_literals;

void Step(const char* what) { std::printf("tarvexdiag: %s\n", what); }

// Each text goes out on a line of its own below the step that led to it, and nothing is printed
// when there was no message box.
void ReportMessages(e2e::DiagDriver& program) {
    for (const std::wstring& message : program.TakeMessages()) {
        std::printf("  message box closed: %s\n", e2e::Narrow(message).c_str());
    }
}

// A wait that runs out throws and ends the session at that step, so the pictures numbered so far
// stay in the folder and show how far it came.
void Session(const std::wstring& shots, const std::wstring& scenario) {
    // The result is ignored because the folder may exist already; its parent must exist, as only
    // the last part of the path is created.
    CreateDirectoryW(shots.c_str(), nullptr);
    e2e::DiagDriver program({e2e::BinaryFolder(), true, true}, scenario);
    program.WaitForWindow();
    ReportMessages(program);
    Step(("started, " + e2e::Narrow(program.StatusPaneText(0))).c_str());
    program.SaveScreenshot(shots + L"\\1-started.bmp");

    program.SelectNode(L"Bus: 0");
    program.Click(diag::CMD_SCAN);
    Step("bus 0 selected, Scan clicked");
    // A fixed pause, not a wait for a state: the picture has to fall between the click on Scan and
    // the ready state awaited next.
    std::this_thread::sleep_for(700ms);
    program.SaveScreenshot(shots + L"\\2-bringing-up.bmp");

    program.WaitForStateText(L" State: Bus Ready For Measurement");
    ReportMessages(program);
    Step(("bus 0 is up, " + e2e::Narrow(program.StatusPaneText(0))).c_str());
    program.SaveScreenshot(shots + L"\\3-bus0-up.bmp");

    program.Click(diag::CMD_EXIT);
    program.WaitUntil([&] { return !IsWindow(program.MainWindow()); }, 20s, "the exit");
    Step("closed with Exit");
}

}  // namespace

// The exit code tells a caller what happened: 2 without a folder argument, 1 when a step threw, 0
// when the session ran to its end.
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
