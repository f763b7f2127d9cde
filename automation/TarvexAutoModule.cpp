#include "TarvexAutoModule.h"

#include "TarvexClassFactory.h"

CTarvexAutoModule g_module;

bool CTarvexAutoModule::Init(HINSTANCE instance) {
    m_instance = instance;
    m_lockReady = InitializeCriticalSectionAndSpinCount(&m_lock, 0) != FALSE;
    return m_lockReady;
}

void CTarvexAutoModule::Term() {
    if (m_classObject)
        IClassFactory_Release(m_classObject);
    m_classObject = nullptr;
    if (m_lockReady)
        DeleteCriticalSection(&m_lock);
    m_lockReady = false;
}

HRESULT CTarvexAutoModule::GetClassObject(REFIID riid, void** ppv) {
    HRESULT hr = S_OK;
    EnterCriticalSection(&m_lock);
    if (!m_classObject)
        hr = TarvexClassFactory_Create(&m_classObject);
    LeaveCriticalSection(&m_lock);
    if (FAILED(hr))
        return hr;
    return IClassFactory_QueryInterface(m_classObject, riid, ppv);
}
