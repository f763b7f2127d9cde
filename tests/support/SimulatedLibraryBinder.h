// Binds the program's entry points straight to the simulated library, as the
// program binds Tarvex.dll: by decorated name, one entry point at a time.
#pragma once

#include "device/LinkedLibraryBinder.h"
#include "device/TarvexLibrary.h"

#include <cstring>

class SimulatedLibraryBinder : public diag::LinkedLibraryBinder {};

// The simulated library with its GetValues called through a function of the
// test's, which sees every value handed out.
class WatchedValuesBinder : public SimulatedLibraryBinder {
public:
    explicit WatchedValuesBinder(tarvex::Fn::GetValues getValues) : getValues_(getValues) {}

    diag::Binding Bind(const char* exportName) override {
        if (std::strcmp(exportName, tarvex::ExportName::GetValues) == 0) {
            return {reinterpret_cast<void*>(getValues_), {}};
        }
        return SimulatedLibraryBinder::Bind(exportName);
    }

private:
    tarvex::Fn::GetValues getValues_;
};
