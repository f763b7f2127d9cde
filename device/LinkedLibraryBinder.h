// Binds the call layer to the entry points the program is linked with (the import
// library of Tarvex.dll, or the simulated library itself), by decorated name, one
// entry point at a time as the run-time binding does. For programs and tests that
// link the library; tarvexdiag binds Tarvex.dll at run time instead.
#pragma once

#include "base/RuntimeFailure.h"
#include "device/LibraryBinder.h"
#include "device/TarvexLibrary.h"

#include <cstring>

namespace diag {

class LinkedLibraryBinder : public LibraryBinder {
public:
    Binding Bind(const char* exportName) override {
#define BIND_LINKED(name, bytes, params)                          \
    if (std::strcmp(exportName, tarvex::ExportName::name) == 0) { \
        return {reinterpret_cast<void*>(&tarvex::name), {}};      \
    }
        TARVEX_ENTRY_POINTS(BIND_LINKED)
#undef BIND_LINKED
        return {nullptr, EntryPointNotFound(exportName)};
    }
};

}  // namespace diag
