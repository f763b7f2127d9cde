// setup_driver SETUP yes|no|none [OPTION...]: runs the setup program with its pages as a user
// would, pressing the default button of each page. When the setup asks whether to replace an
// existing Tarvex.dll it answers yes or no; with none the setup must not ask. Any other message
// box fails the run. Exit code 0 when the setup asked as expected and ended with code 0.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kTimeoutMs = 60000;
constexpr DWORD kPollMs = 250;
constexpr int kMessageTextId = 65535;
constexpr int kPageAreaId = 1018;  // the frame in which NSIS shows its pages
const std::wstring kReplaceQuestion = L"already holds a Tarvex.dll";

// What one pass over the top-level windows found; a null handle means that no such window was
// visible.
struct SetupWindows {
    DWORD processId;
    HWND page = nullptr;
    HWND messageBox = nullptr;
};

// Sorts the setup's visible windows by the controls they contain. The page frame is tested first,
// so a window that has both controls counts as a page. TRUE keeps the enumeration going; if
// several windows match, the last one wins.
BOOL CALLBACK collectWindow(HWND window, LPARAM context) {
    auto* found = reinterpret_cast<SetupWindows*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != found->processId || !IsWindowVisible(window))
        return TRUE;
    if (GetDlgItem(window, kPageAreaId))
        found->page = window;
    else if (GetDlgItem(window, kMessageTextId))
        found->messageBox = window;
    return TRUE;
}

std::wstring controlText(HWND dialog, int id) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(dialog, id, text, 1024);
    return text;
}

// Posted, so the driver does not block while the setup handles the click, which may itself open a
// message box that this program has to answer.
void press(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // With fewer than two arguments the answer stays empty and ends in the usage message, so
    // argv[1] is not touched below unless it exists.
    const std::wstring answer = argc >= 3 ? argv[2] : L"";
    if (answer != L"yes" && answer != L"no" && answer != L"none") {
        std::fwprintf(stderr, L"usage: setup_driver SETUP yes|no|none [OPTION...]\n");
        return 2;
    }
    // The program's path is repeated as the first word, as a command line expects, and quoted for
    // spaces. The options are appended without quotes. CreateProcessW may write to this buffer,
    // hence a modifiable string.
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    for (int i = 3; i < argc; ++i)
        commandLine += L" " + std::wstring(argv[i]);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);

    HWND answered = nullptr;
    bool failed = false;
    DWORD waited = 0;
    // The wait is also the pause between polls: it returns after 250 ms while the setup runs, and
    // at once when it ends. A continue in the body still adds to waited, so a box that never
    // closes runs into the time limit too.
    for (; WaitForSingleObject(process.hProcess, kPollMs) == WAIT_TIMEOUT && !failed; waited += kPollMs) {
        if (waited > kTimeoutMs) {
            std::fwprintf(stderr, L"the setup did not finish in time\n");
            failed = true;
            break;
        }
        SetupWindows windows{process.dwProcessId};
        EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
        // A box already answered may still be visible at the next poll; it must neither be pressed
        // twice nor taken for a second question.
        if (windows.messageBox && windows.messageBox == answered)
            continue;
        if (windows.messageBox) {
            const std::wstring text = controlText(windows.messageBox, kMessageTextId);
            // Since the answered box was skipped above, a box that gets here after an answer is a
            // new one and fails the run, even if it asks the same question.
            if (text.find(kReplaceQuestion) == std::wstring::npos || answer == L"none" || answered) {
                std::fwprintf(stderr, L"unexpected message: %ls\n", text.c_str());
                failed = true;
                break;
            }
            answered = windows.messageBox;
            std::wprintf(L"asked to replace Tarvex.dll, answering %ls\n", answer.c_str());
            press(windows.messageBox, answer == L"yes" ? IDYES : IDNO);
        } else if (windows.page && IsWindowEnabled(GetDlgItem(windows.page, IDOK))) {
            // Reached only when no message box is open. A page whose button is disabled is left
            // for a later poll.
            press(windows.page, IDOK);
        }
    }
    // Stays 1, a failure, should the exit code not be obtainable.
    DWORD code = 1;
    if (failed)
        TerminateProcess(process.hProcess, 1);
    else
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (failed)
        return 1;
    // With yes or no, a setup that never asked fails here even if it ended with code 0.
    if ((answered != nullptr) != (answer != L"none")) {
        std::fwprintf(stderr, answered ? L"the setup asked, but should not have\n" : L"the setup did not ask\n");
        return 1;
    }
    std::wprintf(L"the setup ended with code %lu\n", code);
    return code == 0 ? 0 : 1;
}
