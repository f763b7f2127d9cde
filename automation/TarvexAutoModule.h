// The server module: its lock count and the class object of Tarvex.
#pragma once

#include <windows.h>

#include <unknwn.h>

class CTarvexAutoModule {
public:
    // False when the module's own lock cannot be set up: the load then fails.
    bool Init(HINSTANCE instance);
    void Term();

    HINSTANCE Instance() const { return m_instance; }

    // Objects in every apartment share the count.
    void Lock() { InterlockedIncrement(&m_lockCount); }
    void Unlock() { InterlockedDecrement(&m_lockCount); }
    bool CanUnload() const { return m_lockCount == 0; }

    // The class object is made on the first request and kept until the module unloads.
    HRESULT GetClassObject(REFIID riid, void** ppv);

private:
    HINSTANCE m_instance = nullptr;
    volatile LONG m_lockCount = 0;
    CRITICAL_SECTION m_lock;
    bool m_lockReady = false;
    IClassFactory* m_classObject = nullptr;
};

extern CTarvexAutoModule g_module;
