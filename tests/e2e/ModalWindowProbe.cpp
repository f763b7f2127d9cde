/*
 * Works on the program's dialogs from outside by going through the top-level windows, and reads
 * back the trace file its library writes. WaitForModalWindow asks ModalWindowsOf again and again
 * until a handle turns up, which MessageBoxText and PressButton can then take. StartTraced hands
 * the trace path over through the environment; TraceLines reads that file whole, and CallLines and
 * FirstLineStarting search the lines it returned.
 */
#include "ModalWindowProbe.h"

#include <fstream>

namespace e2e {

namespace {

struct ModalSearch {
    DWORD processId;
    std::vector<HWND> found;
};

// Returns TRUE after a match too, since FALSE would end EnumWindows at the first window. A class
// name too long for the buffer is cut to 15 characters, which still cannot equal the 6 of #32770.
BOOL CALLBACK CollectModalWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ModalSearch*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (processId == search->processId && IsWindowVisible(window) && std::wstring(className) == L"#32770") {
        search->found.push_back(window);
    }
    return TRUE;
}

}  // namespace

std::unique_ptr<DiagDriver> StartTraced(const ProgramFolder& folder, const std::wstring& scenario,
                                        const std::wstring& trace) {
    DeleteFileW(trace.c_str());
    SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", trace.c_str());
    auto program = std::make_unique<DiagDriver>(folder, scenario);
    // A process gets its copy of the environment when it is created, so clearing the variable here
    // leaves the started program tracing and keeps later starts from writing to the same file.
    SetEnvironmentVariableW(L"TARVEX_SIM_TRACE", nullptr);
    return program;
}

std::wstring ScenarioFileIn(const ProgramFolder& folder, const std::string& text) {
    std::wstring path = folder.path + L"\\scenario.txt";
    WriteTextFile(path, text);
    return path;
}

std::vector<HWND> ModalWindowsOf(const DiagDriver& program) {
    ModalSearch search{GetProcessId(program.Process()), {}};
    EnumWindows(CollectModalWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring MessageBoxText(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    if (text == nullptr) {
        return {};
    }
    wchar_t buffer[2048] = L"";
    GetWindowTextW(text, buffer, 2048);
    return buffer;
}

// Posted, not sent: the caller goes on at once even when the click's handler opens another modal
// window and does not return until that closes.
void PressButton(HWND window, int buttonId) { PostMessageW(GetDlgItem(window, buttonId), BM_CLICK, 0, 0); }

HWND WaitForModalWindow(DiagDriver& program, std::chrono::milliseconds timeout) {
    HWND found = nullptr;
    program.WaitUntil(
        [&] {
            const std::vector<HWND> windows = ModalWindowsOf(program);
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        timeout, "a modal window of the program", DiagDriver::Boxes::Leave);
    return found;
}

std::vector<std::string> TraceLines(const std::wstring& path) {
    std::ifstream trace(path.c_str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> CallLines(const std::vector<std::string>& trace, const std::string& call) {
    std::vector<std::string> lines;
    for (const std::string& line : trace) {
        // The parenthesis keeps longer names out: GetValue does not match a line that starts with
        // GetValueCount(.
        if (line.starts_with(call + "(")) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::size_t FirstLineStarting(const std::vector<std::string>& trace, const std::string& prefix) {
    std::size_t position = 0;
    while (position < trace.size() && !trace[position].starts_with(prefix)) {
        ++position;
    }
    return position;
}

}  // namespace e2e
