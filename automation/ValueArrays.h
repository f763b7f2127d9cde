// GetValues for scripts: the buffers of a call and the VARIANT arrays the values and
// statuses leave in.
#pragma once

#include "device/TarvexLibrary.h"

#include <windows.h>

#include <oleauto.h>

#include <cstdint>
#include <memory>
#include <new>

// Value and status buffers of a GetValues call.
struct ValueBuffers {
    std::unique_ptr<float[]> values;
    std::unique_ptr<tarvex::u8[]> stati;

    // A value costs its real and its status here and a VARIANT in each of the two arrays:
    // a count whose whole need passes the 2 GB of a 32-bit process can never be served,
    // and its values must not leave the library only to be lost.
    static constexpr std::uint64_t kBytesPerValue = sizeof(float) + sizeof(tarvex::u8) + 2 * sizeof(VARIANT);
    static constexpr ULONG kMaxCount = static_cast<ULONG>((std::uint64_t{1} << 31) / kBytesPerValue);

    bool Allocate(ULONG count) {
        if (count > kMaxCount)
            return false;
        values.reset(new (std::nothrow) float[count]);
        stati.reset(new (std::nothrow) tarvex::u8[count]);
        return values && stati;
    }
};

template <typename Put>
HRESULT FillVariantArray(SAFEARRAY* array, ULONG count, Put put) {
    VARIANT* elements = nullptr;
    const HRESULT hr = SafeArrayAccessData(array, reinterpret_cast<void**>(&elements));
    if (FAILED(hr))
        return hr;
    for (ULONG i = 0; i < count; ++i)
        put(elements[i], i);
    return SafeArrayUnaccessData(array);
}

// A one-dimensional array of count VARIANTs from index 0, filled by put; null with the
// failure in *hr.
template <typename Put>
SAFEARRAY* VariantArray(ULONG count, Put put, HRESULT* hr) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, count);
    if (!array) {
        *hr = E_OUTOFMEMORY;
        return nullptr;
    }
    *hr = FillVariantArray(array, count, put);
    if (FAILED(*hr)) {
        SafeArrayDestroy(array);
        return nullptr;
    }
    return array;
}

inline void StoreArray(VARIANT* out, SAFEARRAY* array) {
    out->vt = VT_ARRAY | VT_VARIANT;
    out->parray = array;
}
