// The probe DLL loaded into the program under test, and its functions run there on a
// thread of the program's: what only the program's own process can read (menus, image
// lists, icons) is read there.
#pragma once

#include <windows.h>

namespace e2e {

// Runs function(parameter) on a thread of the process; its exit code.
DWORD RunInProcess(HANDLE process, const void* function, LPARAM parameter);

// The probe DLL, loaded into the program for as long as it lives.
class ProbeInProcess {
public:
    ProbeInProcess(HANDLE process, HWND window);
    ~ProbeInProcess();
    ProbeInProcess(const ProbeInProcess&) = delete;
    ProbeInProcess& operator=(const ProbeInProcess&) = delete;

    // The address of one of its functions in the program.
    const void* Function(const char* name) const;

private:
    HANDLE process_;
    HMODULE local_ = nullptr;
    DWORD remote_ = 0;
};

}  // namespace e2e
