// Seam between the device call layer and Tarvex.dll: finds an entry point by its
// decorated export name ("_Init@8"). The call layer asks once per entry point, on
// its first call, and keeps the address.
#pragma once

#include "base/RuntimeFailure.h"

namespace diag {

struct Binding {
    void* address = nullptr;  // null when the library or the entry point is missing
    RuntimeFailure failure;   // why, when address is null
};

class LibraryBinder {
public:
    virtual ~LibraryBinder() = default;
    virtual Binding Bind(const char* exportName) = 0;
};

}  // namespace diag
