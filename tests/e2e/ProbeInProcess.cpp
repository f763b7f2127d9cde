/*
 * Hooks the probe DLL into the thread that owns a window and triggers its functions with a
 * registered message. The constructor loads the DLL here for the hook's address and sets the hook,
 * Run sends the message that the hook picks up, and the destructor undoes both.
 */
#include "ProbeInProcess.h"

#include "DiagDriver.h"

#include <stdexcept>
#include <string>

namespace e2e {

ProbeInProcess::ProbeInProcess(HWND window) : window_(window) {
    // The narrow name is widened character by character, which holds for plain ASCII; the -1
    // leaves out the terminating zero.
    const std::wstring path = BinaryFolder() + L"\\" + std::wstring(kProbeDll, kProbeDll + sizeof(kProbeDll) - 1);
    local_ = LoadLibraryW(path.c_str());
    if (local_ == nullptr) {
        throw std::runtime_error("cannot load the probe");
    }
    // Through void*: a FARPROC has no parameters for the compiler to match.
    const auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(local_, kProbeHook)));
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    hook_ = hook == nullptr || thread == 0 ? nullptr : SetWindowsHookExW(WH_CALLWNDPROC, hook, local_, thread);
    if (hook_ == nullptr) {
        // Taken before FreeLibrary, which may overwrite the thread's last error.
        const DWORD error = GetLastError();
        FreeLibrary(local_);
        throw std::runtime_error("cannot hook the probe into the program's window (error " + std::to_string(error) +
                                 ")");
    }
}

ProbeInProcess::~ProbeInProcess() {
    UnhookWindowsHookEx(hook_);
    FreeLibrary(local_);
}

void ProbeInProcess::Run(ProbeFunction function, LPARAM block) const {
    DWORD_PTR ignored = 0;
    // The message has to be sent: a WH_CALLWNDPROC hook does not see posted ones. Zero means
    // failure or no answer within 10 s; the window's own result goes to ignored.
    if (SendMessageTimeoutW(window_, ProbeMessage(), static_cast<WPARAM>(function), block, SMTO_NORMAL, 10000,
                            &ignored) == 0) {
        throw std::runtime_error("the program's window did not answer the probe (error " +
                                 std::to_string(GetLastError()) + ")");
    }
}

}  // namespace e2e
