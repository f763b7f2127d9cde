// tarvexdiag_timing: figures of tarvexdiag under Wine.
//  - bring-up of a bus with 64 modules of 10 channels (about 5,200 nodes) inside this
//    process, with the program's real windows and tree control, the library's waits
//    taken out (the bus is ready at the first poll and the pauses return at once);
//  - start-up to the idle window, and the working set with that 5,200-node tree,
//    each against a minimal Win32 window program in the same prefix.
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

std::string SixtyFourModules(int initTimeMs) {
    std::string text = "[bus]\nnet = CAN1 Timing\ninit-time-ms = " + std::to_string(initTimeMs) + "\n";
    for (int module = 0; module < 64; ++module) {
        text += "[module]\ntype = RM-240\n";
    }
    return text;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::wstring ScenarioFile(const wchar_t* name, const std::string& text) {
    const std::wstring folder = e2e::BinaryFolder() + L"\\..\\e2e";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring path = folder + L"\\" + name;
    e2e::WriteTextFile(path, text);
    return path;
}

// The bring-up as the "Scan" command runs it, until the tree has painted.
void BringUpInProcess() {
    // The library reads its scenario through the C runtime's copy of the environment.
    _wputenv_s(L"TARVEX_SIM_SCENARIO", ScenarioFile(L"timing-64-modules.txt", SixtyFourModules(0)).c_str());
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    diag::FrmMain form;
    HWND window = form.Create(GetModuleHandleW(nullptr));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    diag::PumpPendingMessages();
    int pauses = 0;
    diag::Main_SetPause([&pauses](std::uint32_t) { ++pauses; });

    const auto bringUps = [window] {
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            diag::TheSystemTree.SelectFromView(diag::TheSystemTree.NodeAt(1));
            const auto start = Clock::now();
            diag::CXExecuteCommand(diag::CMD_SCAN);
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            times.push_back(Milliseconds(Clock::now() - start));
            diag::PumpPendingMessages();
        }
        return times;
    };
    const std::vector<double> times = bringUps();
    std::printf(
        "bring-up of 64 modules x 10 channels (%d nodes), program's own time: median %.1f ms, "
        "best %.1f ms of %d runs (%d library waits skipped; aim <= 100 ms)\n",
        diag::TheSystemTree.Count(), Median(times), *std::min_element(times.begin(), times.end()), kRuns, pauses);
    // The same without a view: what the model and the library calls take alone.
    diag::TheSystemTree.SetView(nullptr);
    std::printf("  of which without the tree control (model and library calls): median %.1f ms\n", Median(bringUps()));
    DestroyWindow(window);
    diag::PumpPendingMessages();
}

struct Started {
    PROCESS_INFORMATION process{};
    double milliseconds = 0;
};

struct WindowSearch {
    DWORD processId;
    HWND found;
};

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

HWND VisibleWindowOf(DWORD processId) {
    WindowSearch search{processId, nullptr};
    EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// From CreateProcess to a visible window of a process that waits for input.
Started StartToIdle(const std::wstring& program) {
    Started started;
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    const auto start = Clock::now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, e2e::BinaryFolder().c_str(),
                        &startup, &started.process)) {
        throw std::runtime_error("cannot start a program");
    }
    while (VisibleWindowOf(started.process.dwProcessId) == nullptr ||
           WaitForInputIdle(started.process.hProcess, 0) != 0) {
        if (Clock::now() - start > 30s) {
            throw std::runtime_error("no idle window");
        }
        std::this_thread::sleep_for(1ms);
    }
    started.milliseconds = Milliseconds(Clock::now() - start);
    return started;
}

SIZE_T WorkingSet(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(process, &counters, sizeof(counters)) ? counters.WorkingSetSize : 0;
}

void End(Started& started) {
    PostMessageW(VisibleWindowOf(started.process.dwProcessId), WM_CLOSE, 0, 0);
    if (WaitForSingleObject(started.process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(started.process.hProcess, 1);
    }
    CloseHandle(started.process.hThread);
    CloseHandle(started.process.hProcess);
}

void StartUpAgainstMinimal() {
    SetEnvironmentVariableW(L"TARVEX_SIM_SCENARIO", nullptr);  // the built-in hardware
    const std::wstring folder = e2e::BinaryFolder();
    std::vector<double> program;
    std::vector<double> minimal;
    SIZE_T minimalWorkingSet = 0;
    for (int run = 0; run < kRuns; ++run) {
        Started diag = StartToIdle(folder + L"\\tarvexdiag.exe");
        program.push_back(diag.milliseconds);
        End(diag);
        Started least = StartToIdle(folder + L"\\minimal_window.exe");
        minimal.push_back(least.milliseconds);
        minimalWorkingSet = WorkingSet(least.process.hProcess);
        End(least);
    }
    const double ratio = Median(program) / Median(minimal);
    std::printf(
        "start-up to the idle window: tarvexdiag median %.0f ms, minimal window program %.0f ms: "
        "%.2fx (aim <= 1.5x)\n",
        Median(program), Median(minimal), ratio);

    e2e::ProgramFolder here{folder, true, true};
    e2e::DiagDriver big(here, ScenarioFile(L"timing-64-modules-waits.txt", SixtyFourModules(300)));
    big.WaitForWindow();
    big.SelectNode(L"Bus: 0");
    big.Click(diag::CMD_SCAN);
    big.WaitForStateText(L" State: Bus Ready For Measurement");
    const SIZE_T programWorkingSet = WorkingSet(big.Process());
    std::printf(
        "working set with the 5,200-node tree: tarvexdiag %.1f MB, minimal window program %.1f MB: "
        "%.2fx (aim <= 1.5x)\n",
        programWorkingSet / 1048576.0, minimalWorkingSet / 1048576.0,
        static_cast<double>(programWorkingSet) / static_cast<double>(minimalWorkingSet));
    big.Close();
}

}  // namespace

int wmain() {
    try {
        BringUpInProcess();
        StartUpAgainstMinimal();
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tarvexdiag_timing: %s\n", failure.what());
        return 1;
    }
}
