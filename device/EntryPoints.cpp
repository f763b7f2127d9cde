/*
 * Looks up library entry points on demand and caches their addresses, indexed by EntryPoint.
 */
#include "device/EntryPoints.h"

#include <array>

namespace diag {

namespace {
LibraryBinder* binder = nullptr;
std::array<void*, tarvex::kEntryPointCount> boundAddresses{};
}  // namespace

void Tarvex_SetLibraryBinder(LibraryBinder* newBinder) {
    binder = newBinder;
    // Addresses from the previous binder must not outlive it.
    boundAddresses.fill(nullptr);
}

void* BoundEntryPoint(EntryPoint entry) {
    const auto index = static_cast<std::size_t>(entry);
    void*& address = boundAddresses[index];
    if (address == nullptr) {
        if (binder == nullptr) {
            throw LibraryNotFound();
        }
        // EntryPoint and kExportNames expand the same macro list, so one index fits both.
        Binding binding = binder->Bind(tarvex::kExportNames[index]);
        if (binding.address == nullptr) {
            // Nothing is cached on failure, so the next call asks the binder again.
            throw binding.failure;
        }
        address = binding.address;
    }
    return address;
}

}  // namespace diag
