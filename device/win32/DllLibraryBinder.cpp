/*
 * Loads the library on demand and looks up exports by name, returning failures inside the Binding.
 */
#include "device/win32/DllLibraryBinder.h"

namespace diag {

DllLibraryBinder::~DllLibraryBinder() {
    if (library_ != nullptr) {
        // Unloading invalidates the addresses Bind gave out, so the binder must outlive their use.
        FreeLibrary(library_);
    }
}

Binding DllLibraryBinder::Bind(const char* exportName) {
    if (library_ == nullptr) {
        library_ = LoadLibraryW(L"Tarvex.dll");
        if (library_ == nullptr) {
            return {nullptr, LibraryNotFound()};
        }
    }
    FARPROC address = GetProcAddress(library_, exportName);
    if (address == nullptr) {
        return {nullptr, EntryPointNotFound(exportName)};
    }
    return {reinterpret_cast<void*>(address), {}};
}

}  // namespace diag
