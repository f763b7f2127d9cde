// Functions of system libraries that only some commands need, looked up at their
// first use: linking them would load those libraries, and all they load, at every
// start of the program.
#pragma once

#include <windows.h>

namespace diag {

// `name` of `library`, which stays loaded from then on; nullptr when either is missing.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    return module == nullptr ? nullptr
                             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace diag
