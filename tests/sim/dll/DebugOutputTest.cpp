// A scenario file that cannot be read is told to a debugger too: a client
// (tarvexrun) runs under this test as its debugger, which collects the
// library's OutputDebugString lines.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starts the client as a child process under a small debug loop, with the scenario variable
// pointing at a file that does not exist. DebugOutputOf collects the debug strings until the child
// exits, and DebugString fetches each one from the child's memory. The test then looks for the
// reader's error message among them and checks the client's exit code. The client must lie in the
// same folder as the test program.
std::string BinaryFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string file(path, length);
    return file.substr(0, file.find_last_of("\\/"));
}

// The pointer in the event is an address in the other process, so the text has to be copied over.
// Wide strings and failed reads give an empty text, and the terminating NUL is cut off.
std::string DebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    std::string text(info.nDebugStringLength, '\0');
    SIZE_T read = 0;
    if (info.fUnicode != 0 || !ReadProcessMemory(process, info.lpDebugStringData, text.data(), text.size(), &read)) {
        return {};
    }
    text.resize(read);
    return text.substr(0, text.find('\0'));
}

// Runs the program to its end as its debugger; every debug string it wrote, and its exit code.
std::vector<std::string> DebugOutputOf(const std::string& program, DWORD& exitCode) {
    // The quotes keep a path with blanks together as one program name.
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << program;
        return {};
    }
    std::vector<std::string> outputs;
    for (bool running = true; running;) {
        DEBUG_EVENT event{};
        // The limit applies to each wait for an event, not to the whole run.
        if (!WaitForDebugEvent(&event, 30000)) {
            ADD_FAILURE() << "no debug event for 30 s";
            TerminateProcess(process.hProcess, 99);
            break;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT:
            // The child stands still until ContinueDebugEvent, so its string is still there to be
            // read.
            outputs.push_back(DebugString(process.hProcess, event.u.DebugString));
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The loader's breakpoint goes on; the program's own exceptions are its own.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
                status = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handles that come with these events and must close them.
            CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            // A flag instead of leaving the loop at once, because the exit event must also be
            // continued before the process can end.
            running = false;
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    WaitForSingleObject(process.hProcess, 10000);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outputs;
}

TEST(ScenarioErrorInTheDebugger, AMissingFileIsNamedInTheDebugOutput) {
    const std::string missing = BinaryFolder() + "\\no-such-scenario.txt";
    DeleteFileA(missing.c_str());
    // The child inherits this variable, as CreateProcessA is given no environment of its own. It
    // is removed again after the run.
    SetEnvironmentVariableA("TARVEX_SIM_SCENARIO", missing.c_str());
    DWORD exitCode = 0;
    const std::vector<std::string> outputs = DebugOutputOf(BinaryFolder() + "\\tarvexrun.exe", exitCode);
    SetEnvironmentVariableA("TARVEX_SIM_SCENARIO", nullptr);
    EXPECT_EQ(exitCode, 1u);  // FindBusSystems failed
    const std::string expected = "tarvex-sim: " + missing + ": cannot read the scenario file";
    bool found = false;
    for (const std::string& output : outputs) {
        // rfind from position 0 tests for a prefix, which leaves the system's reason at the end of
        // the message open.
        found = found || output.rfind(expected, 0) == 0;
    }
    EXPECT_TRUE(found) << outputs.size() << " debug strings, none starts with " << expected;
}

}  // namespace
