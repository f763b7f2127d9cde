// TarvexAuto.dll loaded as COM loads it, with its four exports, for tests that call
// the server directly.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>

class ServerModule {
public:
    ServerModule();
    ~ServerModule();
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    HMODULE handle() const { return module_; }
    std::wstring path() const;

    HRESULT canUnloadNow() const { return canUnloadNow_(); }
    HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** object) const {
        return getClassObject_(clsid, iid, object);
    }
    HRESULT registerServer() const { return registerServer_(); }
    HRESULT unregisterServer() const { return unregisterServer_(); }

private:
    template <typename F>
    F entry(const char* name) const;

    HMODULE module_;
    HRESULT(STDAPICALLTYPE* canUnloadNow_)();
    HRESULT(STDAPICALLTYPE* getClassObject_)(REFCLSID, REFIID, void**);
    HRESULT(STDAPICALLTYPE* registerServer_)();
    HRESULT(STDAPICALLTYPE* unregisterServer_)();
};

// One single-threaded apartment for the life of a scope.
class Apartment {
public:
    Apartment() { CoInitialize(nullptr); }
    ~Apartment() { CoUninitialize(); }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
};
