#include "TarvexTypeInfo.h"

#include "TarvexAuto.h"

#include <new>

namespace {

TarvexTypeInfo* g_cached = nullptr;

HRESULT LoadTarvexTypeInfo(TarvexTypeInfo** loaded) {
    ITypeLib* library = nullptr;
    HRESULT hr = LoadRegTypeLib(LIBID_TarvexAutoLib, 1, 0, LOCALE_NEUTRAL, &library);
    if (FAILED(hr))
        return hr;
    ITypeInfo* typeInfo = nullptr;
    hr = ITypeLib_GetTypeInfoOfGuid(library, IID_ITarvex, &typeInfo);
    ITypeLib_Release(library);
    if (FAILED(hr))
        return hr;

    auto* info = new (std::nothrow) TarvexTypeInfo{typeInfo, {}};
    if (!info) {
        ITypeInfo_Release(typeInfo);
        return E_OUTOFMEMORY;
    }
    hr = ReadMethodSignatures(typeInfo, &info->signatures);
    if (FAILED(hr)) {
        ITypeInfo_Release(typeInfo);
        delete info;
        return hr;
    }
    *loaded = info;
    return S_OK;
}

void Destroy(TarvexTypeInfo* info) {
    ITypeInfo_Release(info->typeInfo);
    delete info;
}

}  // namespace

HRESULT GetTarvexTypeInfo(const TarvexTypeInfo** info) {
    if (!g_cached) {
        TarvexTypeInfo* loaded = nullptr;
        const HRESULT hr = LoadTarvexTypeInfo(&loaded);
        if (FAILED(hr))
            return hr;
        // Objects in other apartments may load it at the same time: the first one wins.
        if (InterlockedCompareExchangePointer(reinterpret_cast<void**>(&g_cached), loaded, nullptr))
            Destroy(loaded);
    }
    *info = g_cached;
    return S_OK;
}

void ReleaseTarvexTypeInfo() {
    if (g_cached)
        Destroy(g_cached);
    g_cached = nullptr;
}
