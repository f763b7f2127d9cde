// tarvexdiag_timing: figures of tarvexdiag under Wine.
//  - bring-up of a bus with 64 and with 127 modules of 10 channels (about 5,200 and
//    10,300 nodes) inside this process, with the program's real windows and tree
//    control, the library's waits taken out (the bus is ready at the first poll and the
//    pauses return at once);
//  - start-up to the idle window, and the working set with those trees, each against
//    two programs in the same prefix: a minimal Win32 window program, and one that
//    creates the same standard controls in the same arrangement, its tree holding as
//    many nodes (same_controls_window).
#include "DiagDriver.h"
#include "base/Progress.h"
#include "base/win32/MessagePump.h"
#include "core/Globals.h"
#include "ui/CommandDispatch.h"
#include "ui/win32/frmMain.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRuns = 5;

constexpr int kModuleCounts[] = {64, 127};

// One [bus] section, then one [module] section for each module; initTimeMs sets how long the
// simulated bus takes to get ready.
std::string ModulesScenario(int modules, int initTimeMs) {
    std::string text = "[bus]\nnet = CAN1 Timing\ninit-time-ms = " + std::to_string(initTimeMs) + "\n";
    for (int module = 0; module < modules; ++module) {
        text += "[module]\ntype = RM-240\n";
    }
    return text;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Sorts a copy and takes the upper middle: index 2 of 5 values. The list must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Writes the text into the e2e folder next to the binaries and returns its path. The result of
// CreateDirectoryW is not looked at, because it also reports failure when the folder exists from
// an earlier run.
std::wstring ScenarioFile(const wchar_t* name, const std::string& text) {
    const std::wstring folder = e2e::BinaryFolder() + L"\\..\\e2e";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring path = folder + L"\\" + name;
    e2e::WriteTextFile(path, text);
    return path;
}

// The tail keeps the two uses in separate files: timing-64-modules.txt has no initialisation time,
// timing-64-modules-waits.txt has 300 ms.
std::wstring ScenarioName(int modules, const wchar_t* tail = L"") {
    return L"timing-" + std::to_wstring(modules) + L"-modules" + tail + L".txt";
}

// The bring-up as the "Scan" command runs it, until the tree has painted.
void BringUpInProcess(int modules) {
    // The library reads its scenario through the C runtime's copy of the environment.
    _wputenv_s(L"TARVEX_SIM_SCENARIO",
               ScenarioFile(ScenarioName(modules).c_str(), ModulesScenario(modules, 0)).c_str());
    // The common control classes must be registered before the form creates its controls.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    diag::FrmMain form;
    HWND window = form.Create(GetModuleHandleW(nullptr));
    // Showing, painting and pumping here keep the window's first display out of the first timed
    // run.
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    diag::PumpPendingMessages();
    int pauses = 0;
    // A pause is counted instead of waited for. The count printed below is the sum over all kRuns
    // bring-ups, not the figure of one.
    diag::Main_SetPause([&pauses](std::uint32_t) { ++pauses; });

    const auto bringUps = [window] {
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            // The selection is made before the clock starts, so its cost is not part of the
            // bring-up.
            diag::TheSystemTree.SelectFromView(diag::TheSystemTree.NodeAt(1));
            const auto start = Clock::now();
            diag::CXExecuteCommand(diag::CMD_SCAN);
            // RDW_UPDATENOW paints the window and its children before the call returns. Without it
            // the paint messages would wait for the pump below, after the time has been taken.
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            times.push_back(Milliseconds(Clock::now() - start));
            // Messages left over from this run are handled outside the time, so they do not slow
            // the next one.
            diag::PumpPendingMessages();
        }
        return times;
    };
    const std::vector<double> times = bringUps();
    // Used to turn the median into microseconds per channel: 64 ms for 64 modules is 64000 us over
    // 640 channels, so 100 us each.
    const int channels = modules * 10;
    std::printf(
        "bring-up of %d modules x 10 channels (%d nodes), program's own time: median %.1f ms, "
        "best %.1f ms of %d runs, %.1f us per channel (%d library waits skipped; aim <= 100 ms at 64 modules)\n",
        modules, diag::TheSystemTree.Count(), Median(times), *std::min_element(times.begin(), times.end()), kRuns,
        Median(times) * 1000 / channels, pauses);
    // The same without a view: what the model and the library calls take alone.
    diag::TheSystemTree.SetView(nullptr);
    const double alone = Median(bringUps());
    std::printf("  of which without the tree control (model and library calls): median %.1f ms, %.1f us per channel\n",
                alone, alone * 1000 / channels);
    // The window goes and its remaining messages are handled before the next module count makes a
    // new form.
    DestroyWindow(window);
    diag::PumpPendingMessages();
}

// A running program and its start-up time. It holds the process and thread handles, which stay
// open until End closes them.
struct Started {
    PROCESS_INFORMATION process{};
    double milliseconds = 0;
};

// Carries the process sought into the EnumWindows callback and the window found back out.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

// Returning FALSE stops the enumeration at the first match. EnumWindows then returns FALSE too, so
// the answer is read from found and not from its result.
BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Null as long as the process has no visible top-level window; StartToIdle polls on that.
HWND VisibleWindowOf(DWORD processId) {
    WindowSearch search{processId, nullptr};
    EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The LPARAM points to the caller's HWND, which stays null when no child has the tree view class.
BOOL CALLBACK FindTree(HWND window, LPARAM found) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == WC_TREEVIEWW) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The nodes of the tree control in a program's window.
int TreeNodeCount(HWND window) {
    // EnumChildWindows also visits children of children, so a tree nested inside panes is found.
    HWND tree = nullptr;
    EnumChildWindows(window, FindTree, reinterpret_cast<LPARAM>(&tree));
    // TVM_GETCOUNT passes no pointers, so it can be sent to a window of another process.
    return tree == nullptr ? 0 : static_cast<int>(SendMessageW(tree, TVM_GETCOUNT, 0, 0));
}

// From CreateProcess to a visible window of a process that waits for input.
Started StartToIdle(const std::wstring& program, const std::wstring& arguments = L"") {
    Started started;
    // The quotes keep a folder with blanks in one piece. The string is a local, writable one
    // because CreateProcessW may change the command line buffer.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    const auto start = Clock::now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, e2e::BinaryFolder().c_str(),
                        &startup, &started.process)) {
        throw std::runtime_error("cannot start a program");
    }
    // Both conditions are needed: a process can be idle before its window shows, and its window
    // can show while it is still busy. The zero timeout makes WaitForInputIdle a poll, and any
    // result but 0 (still busy, or failed) keeps the loop going until the 30 s limit.
    while (VisibleWindowOf(started.process.dwProcessId) == nullptr ||
           WaitForInputIdle(started.process.hProcess, 0) != 0) {
        if (Clock::now() - start > 30s) {
            throw std::runtime_error("no idle window");
        }
        // The pause leaves the processor to the program being started; it also limits how finely
        // the time is resolved.
        std::this_thread::sleep_for(1ms);
    }
    started.milliseconds = Milliseconds(Clock::now() - start);
    return started;
}

// In bytes, or 0 when the process cannot be queried.
SIZE_T WorkingSet(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(process, &counters, sizeof(counters)) ? counters.WorkingSetSize : 0;
}

// Asks the program to close as a user would and ends it by force after 10 s. Both handles are
// closed, so the Started must not be used afterwards.
void End(Started& started) {
    PostMessageW(VisibleWindowOf(started.process.dwProcessId), WM_CLOSE, 0, 0);
    if (WaitForSingleObject(started.process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(started.process.hProcess, 1);
    }
    CloseHandle(started.process.hThread);
    CloseHandle(started.process.hProcess);
}

void StartUpAgainstTheAnchors() {
    // Started programs inherit this environment, in which BringUpInProcess has set a scenario; it
    // must go before the first start.
    SetEnvironmentVariableW(L"TARVEX_SIM_SCENARIO", nullptr);  // the built-in hardware
    const std::wstring folder = e2e::BinaryFolder();
    std::vector<double> program;
    std::vector<double> minimal;
    std::vector<double> same;
    SIZE_T minimalWorkingSet = 0;
    int nodes = 0;
    // Starting the three programs in turn within each run spreads a change in the machine's load
    // over all three lists.
    for (int run = 0; run < kRuns; ++run) {
        Started diag = StartToIdle(folder + L"\\tarvexdiag.exe");
        program.push_back(diag.milliseconds);
        // Counted while the program still runs, then handed to the same-controls program so that
        // both trees have the same size.
        nodes = TreeNodeCount(VisibleWindowOf(diag.process.dwProcessId));
        End(diag);
        Started least = StartToIdle(folder + L"\\minimal_window.exe");
        minimal.push_back(least.milliseconds);
        // Each run overwrites the value; the last one serves as the minimal program's figure for
        // both module counts below.
        minimalWorkingSet = WorkingSet(least.process.hProcess);
        End(least);
        Started controls = StartToIdle(folder + L"\\same_controls_window.exe", std::to_wstring(nodes));
        same.push_back(controls.milliseconds);
        End(controls);
    }
    std::printf(
        "start-up to the idle window (%d runs, interleaved): tarvexdiag median %.0f ms (%.0f-%.0f), "
        "same-controls program (%d nodes) %.0f ms (%.0f-%.0f): %.2fx (aim <= 1.15x); "
        "minimal window program %.0f ms (%.0f-%.0f): %.2fx\n",
        kRuns, Median(program), *std::min_element(program.begin(), program.end()),
        *std::max_element(program.begin(), program.end()), nodes, Median(same),
        *std::min_element(same.begin(), same.end()), *std::max_element(same.begin(), same.end()),
        Median(program) / Median(same), Median(minimal), *std::min_element(minimal.begin(), minimal.end()),
        *std::max_element(minimal.begin(), minimal.end()), Median(program) / Median(minimal));

    // Each working set is read once per module count; there is no median here.
    for (const int modules : kModuleCounts) {
        e2e::ProgramFolder here{folder, true, true};
        e2e::DiagDriver big(here,
                            ScenarioFile(ScenarioName(modules, L"-waits").c_str(), ModulesScenario(modules, 300)));
        big.WaitForWindow();
        big.SelectNode(L"Bus: 0");
        big.Click(diag::CMD_SCAN);
        // The working set and the node count are read only after the scan has reached this state,
        // and before Close ends the process.
        big.WaitForStateText(L" State: Bus Ready For Measurement");
        const SIZE_T programWorkingSet = WorkingSet(big.Process());
        const int treeNodes = TreeNodeCount(big.MainWindow());
        big.Close();
        Started controls = StartToIdle(folder + L"\\same_controls_window.exe", std::to_wstring(treeNodes));
        const SIZE_T sameWorkingSet = WorkingSet(controls.process.hProcess);
        End(controls);
        const auto megabytes = [](SIZE_T bytes) { return static_cast<double>(bytes) / 1048576.0; };
        std::printf(
            "working set with the %d-node tree of %d modules: tarvexdiag %.1f MB, same-controls program %.1f MB: "
            "%.2fx (aim <= 1.15x); minimal window program %.1f MB: %.2fx\n",
            treeNodes, modules, megabytes(programWorkingSet), megabytes(sameWorkingSet),
            megabytes(programWorkingSet) / megabytes(sameWorkingSet), megabytes(minimalWorkingSet),
            megabytes(programWorkingSet) / megabytes(minimalWorkingSet));
    }
}

}  // namespace

// An exception from either part ends the tool with exit code 1; figures printed before it stand.
int wmain() {
    try {
        for (const int modules : kModuleCounts) {
            BringUpInProcess(modules);
        }
        StartUpAgainstTheAnchors();
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tarvexdiag_timing: %s\n", failure.what());
        return 1;
    }
}
