// window_probe PROGRAM TITLE: starts PROGRAM in its own folder, waits until a visible top-level
// window TITLE shows, closes it as a user would (WM_CLOSE) and waits for the program to end.
// Exit code 0 when the window showed and the program ended with code 0.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kShowTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 20000;
constexpr DWORD kPollMs = 100;

HWND waitForWindow(const wchar_t* title, HANDLE process) {
    for (DWORD waited = 0; waited < kShowTimeoutMs; waited += kPollMs) {
        HWND window = FindWindowW(nullptr, title);
        if (window && IsWindowVisible(window))
            return window;
        if (WaitForSingleObject(process, kPollMs) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: window_probe PROGRAM TITLE\n");
        return 2;
    }
    std::wstring program = argv[1];
    const std::wstring folder = program.substr(0, program.find_last_of(L"\\/"));
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", program.c_str(), GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    const DWORD started = GetTickCount();
    HWND window = waitForWindow(argv[2], process.hProcess);
    if (!window) {
        std::fwprintf(stderr, L"no visible window \"%ls\"\n", argv[2]);
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
        return 1;
    }
    std::wprintf(L"window \"%ls\" showed after %lu ms\n", argv[2], GetTickCount() - started);
    PostMessageW(window, WM_CLOSE, 0, 0);
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, kExitTimeoutMs) != WAIT_OBJECT_0) {
        std::fwprintf(stderr, L"the program did not end after WM_CLOSE\n");
        TerminateProcess(process.hProcess, 1);
    } else {
        GetExitCodeProcess(process.hProcess, &code);
        std::wprintf(L"the program ended with code %lu\n", code);
    }
    CloseHandle(process.hProcess);
    return code == 0 ? 0 : 1;
}
