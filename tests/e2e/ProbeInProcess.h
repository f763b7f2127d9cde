// The probe DLL hooked into the thread of a window of the program under test, and its
// functions run there: what only the program's own process can read (menus, image lists,
// icons) is read there. They run on the window's own thread, between two of its messages:
// a thread started in the program instead may come while the program's thread holds the C
// library's heap lock, and Wine starts such a thread from a signal that then waits for that
// lock for ever.
#pragma once

#include "ProbeMessage.h"

#include <windows.h>

namespace e2e {

class ProbeInProcess {
public:
    explicit ProbeInProcess(HWND window);
    ~ProbeInProcess();
    ProbeInProcess(const ProbeInProcess&) = delete;
    ProbeInProcess& operator=(const ProbeInProcess&) = delete;

    // Runs the probe's function on the window's thread with the block at block, an address
    // in the program's memory; returns once it ran, throws when the window did not answer.
    void Run(ProbeFunction function, LPARAM block) const;

private:
    HWND window_;
    HMODULE local_ = nullptr;
    HHOOK hook_ = nullptr;
};

}  // namespace e2e
