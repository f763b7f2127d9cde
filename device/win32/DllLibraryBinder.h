// Binds the device call layer to Tarvex.dll beside the program, entry point by
// entry point, at run time.
#pragma once

#include "device/LibraryBinder.h"

#include <windows.h>

namespace diag {

class DllLibraryBinder final : public LibraryBinder {
public:
    ~DllLibraryBinder() override;
    Binding Bind(const char* exportName) override;

private:
    HMODULE library_ = nullptr;  // loaded on the first Bind; tried again while missing
};

}  // namespace diag
