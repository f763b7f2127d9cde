// The state of the device call layer: the library's binder and the entry points bound
// through it, the active bus, and the values fetched last.
#pragma once

#include "device/TarvexLibrary.h"
#include "device/ValueBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace diag {

class LibraryBinder;

struct DeviceState {
    LibraryBinder* libraryBinder = nullptr;
    std::array<void*, tarvex::kEntryPointCount> boundAddresses{};    // none bound yet
    std::int16_t activeBus = -1;                                     // ActiveBus
    std::array<float, kValueBufferSize> valueBuffer{};               // ValueBuffer
    std::array<std::uint8_t, kValueBufferSize> valueStatusBuffer{};  // ValueStatusBuffer
    std::size_t valueBufferCount = 0;                                // ValueBufferCount
};

extern DeviceState TheDeviceState;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace diag
