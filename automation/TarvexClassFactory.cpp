#include "TarvexClassFactory.h"

#include "CTarvex.h"
#include "ExceptionBarrier.h"
#include "TarvexAutoModule.h"

#include <new>

namespace {

struct TarvexClassFactory {
    IClassFactory IClassFactory_iface;
    LONG ref;  // shared by every apartment
};

TarvexClassFactory* impl_from_IClassFactory(IClassFactory* iface) {
    return CONTAINING_RECORD(iface, TarvexClassFactory, IClassFactory_iface);
}

HRESULT STDMETHODCALLTYPE factory_QueryInterface(IClassFactory* iface, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
        *ppv = iface;
        IClassFactory_AddRef(iface);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE factory_AddRef(IClassFactory* iface) {
    const LONG ref = InterlockedIncrement(&impl_from_IClassFactory(iface)->ref);
    if (ref == 2)
        g_module.Lock();
    return ref;
}

ULONG STDMETHODCALLTYPE factory_Release(IClassFactory* iface) {
    TarvexClassFactory* This = impl_from_IClassFactory(iface);
    const LONG ref = InterlockedDecrement(&This->ref);
    if (ref == 1)
        g_module.Unlock();
    else if (ref == 0)
        delete This;
    return ref;
}

HRESULT STDMETHODCALLTYPE factory_CreateInstance(IClassFactory*, IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer && !IsEqualIID(riid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;

    IUnknown* inner = nullptr;
    HRESULT hr = CTarvex_Create(outer, &inner);
    if (FAILED(hr))
        return hr;
    if (outer) {
        *ppv = inner;  // the aggregate keeps the inner object's own unknown
        return S_OK;
    }
    hr = IUnknown_QueryInterface(inner, riid, ppv);
    IUnknown_Release(inner);
    return hr;
}

HRESULT STDMETHODCALLTYPE factory_LockServer(IClassFactory*, BOOL fLock) {
    if (fLock)
        g_module.Lock();
    else
        g_module.Unlock();
    return S_OK;
}

// The entries must stay in the order of IClassFactoryVtbl, as callers reach them by position.
const IClassFactoryVtbl factory_vtbl = {
    factory_QueryInterface,
    factory_AddRef,
    factory_Release,
    Barrier<factory_CreateInstance>::call,
    Barrier<factory_LockServer>::call,
};

}  // namespace

HRESULT TarvexClassFactory_Create(IClassFactory** factory) {
    auto* object = new (std::nothrow) TarvexClassFactory;
    if (!object)
        return E_OUTOFMEMORY;
    object->IClassFactory_iface.lpVtbl = const_cast<IClassFactoryVtbl*>(&factory_vtbl);
    object->ref = 1;
    *factory = &object->IClassFactory_iface;
    return S_OK;
}
