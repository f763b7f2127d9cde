#include "ProbeInProcess.h"

#include "DiagDriver.h"
#include "MenuProbe.h"
#include "RemoteBuffer.h"

#include <stdexcept>
#include <string>

namespace e2e {

namespace {

// kernel32 lies at the same address in every process of the prefix.
const void* Kernel32Function(const char* name) {
    return reinterpret_cast<const void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name));
}

}  // namespace

DWORD RunInProcess(HANDLE process, const void* function, LPARAM parameter) {
    HANDLE thread =
        CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(const_cast<void*>(function)),
                           reinterpret_cast<void*>(parameter), 0, nullptr);
    if (thread == nullptr) {
        throw std::runtime_error("cannot start a thread in the program");
    }
    const bool ended = WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    if (!ended) {
        throw std::runtime_error("the thread in the program did not end");
    }
    return code;
}

ProbeInProcess::ProbeInProcess(HANDLE process, HWND window) : process_(process) {
    const std::wstring path =
        BinaryFolder() + L"\\" + std::wstring(kMenuProbeDll, kMenuProbeDll + sizeof(kMenuProbeDll) - 1);
    local_ = LoadLibraryW(path.c_str());
    if (local_ == nullptr) {
        throw std::runtime_error("cannot load the menu probe");
    }
    RemoteBuffer name(window, (path.size() + 1) * sizeof(wchar_t));
    name.Write(path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    remote_ = RunInProcess(process_, Kernel32Function("LoadLibraryW"), name.Address());
    if (remote_ == 0) {
        FreeLibrary(local_);
        throw std::runtime_error("the program cannot load the menu probe");
    }
}

ProbeInProcess::~ProbeInProcess() {
    try {
        RunInProcess(process_, Kernel32Function("FreeLibrary"), static_cast<LPARAM>(remote_));
    } catch (const std::exception&) {
        // A program that is gone keeps nothing to free, and a test's end must not abort it.
    }
    FreeLibrary(local_);
}

const void* ProbeInProcess::Function(const char* name) const {
    const auto local = reinterpret_cast<DWORD>(GetProcAddress(local_, name));
    return reinterpret_cast<const void*>(remote_ + (local - reinterpret_cast<DWORD>(local_)));
}

}  // namespace e2e
