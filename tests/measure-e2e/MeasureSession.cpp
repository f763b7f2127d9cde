// tarvexdiag_measure_session: a scripted measurement on a display without a
// user. Starts tarvexdiag.exe beside this program, brings bus 0 up, switches
// measurement on, plots module 0, channel 1 and keeps screenshots of the live
// chart in the folder given.
//
// usage: tarvexdiag_measure_session.exe SCREENSHOT_FOLDER [SCENARIO]
#include "MeasureProbe.h"
#include "ui/CommandTable.h"

#include <cstdio>
#include <exception>
#include <thread>

namespace {

using namespace std::chrono_literals;

void Step(const std::string& what) { std::printf("tarvexdiag: %s\n", what.c_str()); }

// Goes through the whole measurement in order. A command that changes the bus state is followed by
// a wait for the matching state text, so that the next step does not meet a program that is still
// switching.
void Session(const std::wstring& shots, const std::wstring& scenario) {
    // The result is ignored because the call also fails when the folder is already there. It
    // creates only the last folder of the path, so the parent must exist.
    CreateDirectoryW(shots.c_str(), nullptr);
    e2e::DiagDriver program({e2e::BinaryFolder(), true, true}, scenario);
    // Refers to the driver, so it is declared after it and destroyed before it.
    e2e::MeasureProbe probe(program);
    program.WaitForWindow();
    program.SelectNode(L"Bus: 0");
    program.Click(diag::CMD_SCAN);
    program.WaitForStateText(L" State: Bus Ready For Measurement");
    Step("bus 0 is up");

    program.Click(diag::CMD_MEASURE_ON);
    program.WaitForStateText(L" State: Bus Measurement Running");
    program.SelectNode(L"Channel: 1");
    probe.DoubleClickSelectedNode();
    Step("measuring; module 0, channel 1 double-clicked");
    for (int shot = 1; shot <= 3; ++shot) {
        // Gives the running measurement time to add points, so that the three pictures show
        // different stages.
        std::this_thread::sleep_for(2s);
        // Read before the screenshot while values keep arriving, so the picture may be slightly
        // ahead of the printed numbers.
        Step("chart: " + e2e::Narrow(probe.ChartCaption()) + ", " + std::to_string(probe.ChartPointCount()) +
             " points, newest value " + std::to_string(probe.ChartLastValue()));
        program.SaveScreenshot(shots + L"\\measure-" + std::to_wstring(shot) + L".bmp");
    }
    // Read while the measurement is still on; lines of other modules are passed over.
    for (const e2e::ValueLine& line : e2e::MeasureProbe::ParseValueList(probe.ValueListText())) {
        if (line.module == 0) {
            Step("value list: channel " + std::to_string(line.channel) + ", " + std::to_string(line.count) +
                 " values, last " + line.lastValue);
        }
    }

    program.Click(diag::CMD_MEASURE_OFF);
    program.WaitForStateText(L" State: Bus Ready For Measurement");
    Step("measurement off");
    program.Click(diag::CMD_EXIT);
    // The exit counts as done when the main window is gone; the process's exit code is not looked
    // at here.
    program.WaitUntil([&] { return !IsWindow(program.MainWindow()); }, 20s, "the exit");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvexdiag_measure_session SCREENSHOT_FOLDER [SCENARIO]\n");
        return 2;
    }
    // An exception from any step ends the session early and becomes exit code 1, distinct from 2
    // for wrong usage.
    try {
        Session(argv[1], argc > 2 ? argv[2] : L"");
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tarvexdiag_measure_session: %s\n", failure.what());
        return 1;
    }
}
