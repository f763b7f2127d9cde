/*
 * Looks up entry points lazily: the first request for one goes through the binder, later ones take
 * the stored address.
 */
#include "device/EntryPoints.h"

#include "device/DeviceState.h"

namespace diag {

void Tarvex_SetLibraryBinder(LibraryBinder* newBinder) {
    TheDeviceState.libraryBinder = newBinder;
    // Addresses found by the previous binder must not answer for the new one.
    TheDeviceState.boundAddresses.fill(nullptr);
}

void* BoundEntryPoint(EntryPoint entry) {
    const auto index = static_cast<std::size_t>(entry);
    void*& address = TheDeviceState.boundAddresses[index];
    LibraryBinder* const binder = TheDeviceState.libraryBinder;
    if (address == nullptr) {
        if (binder == nullptr) {
            throw LibraryNotFound();
        }
        Binding binding = binder->Bind(tarvex::kExportNames[index]);
        if (binding.address == nullptr) {
            throw binding.failure;
        }
        // Stored only on success, so a failed bind is tried again next time.
        address = binding.address;
    }
    return address;
}

}  // namespace diag
