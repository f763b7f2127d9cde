/*
 * Loads TarvexAuto.dll and resolves its four exports into typed function pointers during
 * construction, throwing if the library or an export is missing. The pointers serve until the
 * destructor gives up the load, so objects obtained from the server must be released before that.
 */
#include "ServerModule.h"

#include <stdexcept>

ServerModule::ServerModule() : module_(LoadLibraryW(L"TarvexAuto.dll")) {
    if (!module_)
        throw std::runtime_error("TarvexAuto.dll cannot be loaded");
    canUnloadNow_ = entry<decltype(canUnloadNow_)>("DllCanUnloadNow");
    getClassObject_ = entry<decltype(getClassObject_)>("DllGetClassObject");
    registerServer_ = entry<decltype(registerServer_)>("DllRegisterServer");
    unregisterServer_ = entry<decltype(unregisterServer_)>("DllUnregisterServer");
}

ServerModule::~ServerModule() { FreeLibrary(module_); }

std::wstring ServerModule::path() const {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module_, buffer, MAX_PATH);
    // The length excludes the NUL.
    return std::wstring(buffer, length);
}

template <typename F>
F ServerModule::entry(const char* name) const {
    FARPROC address = GetProcAddress(module_, name);
    if (!address)
        throw std::runtime_error(std::string("TarvexAuto.dll does not export ") + name);
    return reinterpret_cast<F>(reinterpret_cast<void*>(address));
}
