// Tarvex.dll bound entry point by entry point on first use, through the binder
// seam. TarvexDll::Init() answers the bound address of "_Init@8", or throws a
// RuntimeFailure when the library or that entry point is missing.
#pragma once

#include "device/LibraryBinder.h"
#include "device/TarvexLibrary.h"

#include <cstddef>

namespace diag {

// Hands the call layer a binder and forgets every address bound so far.
void Tarvex_SetLibraryBinder(LibraryBinder* binder);

enum class EntryPoint : std::size_t {
#define DIAG_ENTRY_INDEX(name, bytes, params) name,
    TARVEX_ENTRY_POINTS(DIAG_ENTRY_INDEX)
#undef DIAG_ENTRY_INDEX
};

void* BoundEntryPoint(EntryPoint entry);

namespace TarvexDll {
#define DIAG_ENTRY_ACCESSOR(name, bytes, params) \
    inline tarvex::Fn::name name() { return reinterpret_cast<tarvex::Fn::name>(BoundEntryPoint(EntryPoint::name)); }
TARVEX_ENTRY_POINTS(DIAG_ENTRY_ACCESSOR)
#undef DIAG_ENTRY_ACCESSOR
}  // namespace TarvexDll

}  // namespace diag
