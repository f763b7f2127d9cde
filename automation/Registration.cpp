#include "Registration.h"

#include "TarvexAuto.h"
#include "TarvexAutoAppId.h"

#include <oleauto.h>

#include <new>
#include <string>
#include <vector>

namespace {

struct RegistryValue {
    const wchar_t* name;  // null for the default value
    std::wstring data;
};

struct RegistryKey {
    std::wstring path;
    // Deleted with everything below it before it is written, and on unregistering.
    bool forceRemove;
    std::vector<RegistryValue> values;
};

std::wstring GuidText(REFGUID guid) {
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// The application entry.
std::vector<RegistryKey> AppEntries() {
    const std::wstring appId = GuidText(APPID_TarvexAuto);
    return {
        {L"AppID\\" + appId, false, {{nullptr, L"TarvexAuto"}}},
        {L"AppID\\TarvexAuto.DLL", false, {{L"AppID", appId}}},
    };
}

// The class entries; parents before their subkeys.
std::vector<RegistryKey> ClassEntries(const std::wstring& modulePath) {
    const std::wstring appId = GuidText(APPID_TarvexAuto);
    const std::wstring clsid = GuidText(CLSID_Tarvex);
    const std::wstring classKey = L"CLSID\\" + clsid;
    return {
        {L"TarvexAuto.Tarvex.1", false, {{nullptr, L"Tarvex Class"}}},
        {L"TarvexAuto.Tarvex.1\\CLSID", false, {{nullptr, clsid}}},
        {L"TarvexAuto.Tarvex", false, {{nullptr, L"Tarvex Class"}}},
        {L"TarvexAuto.Tarvex\\CLSID", false, {{nullptr, clsid}}},
        {L"TarvexAuto.Tarvex\\CurVer", false, {{nullptr, L"TarvexAuto.Tarvex.1"}}},
        {classKey, true, {{nullptr, L"Tarvex Class"}, {L"AppID", appId}}},
        {classKey + L"\\ProgID", false, {{nullptr, L"TarvexAuto.Tarvex.1"}}},
        {classKey + L"\\VersionIndependentProgID", false, {{nullptr, L"TarvexAuto.Tarvex"}}},
        {classKey + L"\\Programmable", true, {}},
        {classKey + L"\\InprocServer32", false, {{nullptr, modulePath}, {L"ThreadingModel", L"Apartment"}}},
        {classKey + L"\\TypeLib", false, {{nullptr, GuidText(LIBID_TarvexAutoLib)}}},
    };
}

HRESULT FromWin32(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

bool Missing(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

HRESULT DeleteTree(const std::wstring& path) {
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    return Missing(status) ? S_OK : FromWin32(status);
}

HRESULT WriteKey(const RegistryKey& entry) {
    if (entry.forceRemove) {
        const HRESULT hr = DeleteTree(entry.path);
        if (FAILED(hr))
            return hr;
    }
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, entry.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return FromWin32(status);
    for (const RegistryValue& value : entry.values) {
        const DWORD bytes = static_cast<DWORD>(value.data.size() + 1) * DWORD{sizeof(wchar_t)};
        status = RegSetValueExW(key, value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data.c_str()), bytes);
        if (status != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(key);
    return FromWin32(status);
}

// A key stays while something that the server did not write is left in it.
HRESULT RemoveKey(const RegistryKey& entry) {
    if (entry.forceRemove)
        return DeleteTree(entry.path);
    HKEY key;
    LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, entry.path.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    if (Missing(status))
        return S_OK;
    if (status != ERROR_SUCCESS)
        return FromWin32(status);
    for (const RegistryValue& value : entry.values) {
        const LSTATUS deleted = RegDeleteValueW(key, value.name);
        if (deleted != ERROR_SUCCESS && !Missing(deleted) && status == ERROR_SUCCESS)
            status = deleted;
    }
    DWORD subkeys = 0, values = 0;
    if (status == ERROR_SUCCESS)
        status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                                  nullptr, nullptr);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return FromWin32(status);
    if (subkeys != 0 || values != 0)
        return S_OK;
    status = RegDeleteKeyW(HKEY_CLASSES_ROOT, entry.path.c_str());
    return Missing(status) ? S_OK : FromWin32(status);
}

HRESULT WriteKeys(const std::vector<RegistryKey>& entries) {
    for (const RegistryKey& entry : entries) {
        const HRESULT hr = WriteKey(entry);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Subkeys before their parents; every key is tried, the first failure is answered.
HRESULT RemoveKeys(const std::vector<RegistryKey>& entries) {
    HRESULT first = S_OK;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const HRESULT hr = RemoveKey(*entry);
        if (SUCCEEDED(first))
            first = hr;
    }
    return first;
}

HRESULT RegisterTypeLibrary(const std::wstring& modulePath) {
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, &library);
    if (FAILED(hr))
        return hr;
    hr = RegisterTypeLib(library, const_cast<wchar_t*>(modulePath.c_str()), nullptr);
    ITypeLib_Release(library);
    return hr;
}

HRESULT UnregisterTypeLibrary() {
    const std::wstring key = L"TypeLib\\" + GuidText(LIBID_TarvexAutoLib);
    HKEY registered;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &registered) != ERROR_SUCCESS)
        return S_OK;
    RegCloseKey(registered);
    return UnRegisterTypeLib(LIBID_TarvexAutoLib, 1, 0, LOCALE_NEUTRAL, SYS_WIN32);
}

HRESULT ModulePath(HINSTANCE module, std::wstring* path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return HRESULT_FROM_WIN32(GetLastError());
        if (length < buffer.size()) {
            path->assign(buffer.data(), length);
            return S_OK;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Registration runs in the system default locale, whatever the calling thread uses.
class SystemLocaleScope {
public:
    SystemLocaleScope() : m_previous(GetThreadLocale()) { SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    ~SystemLocaleScope() { SetThreadLocale(m_previous); }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

private:
    LCID m_previous;
};

}  // namespace

HRESULT RegisterTarvexAuto(HINSTANCE module) {
    SystemLocaleScope locale;
    try {
        std::wstring modulePath;
        HRESULT hr = ModulePath(module, &modulePath);
        if (SUCCEEDED(hr))
            hr = WriteKeys(AppEntries());
        if (SUCCEEDED(hr))
            hr = WriteKeys(ClassEntries(modulePath));
        if (SUCCEEDED(hr))
            hr = RegisterTypeLibrary(modulePath);
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT UnregisterTarvexAuto() {
    SystemLocaleScope locale;
    try {
        HRESULT hr = RemoveKeys(ClassEntries(std::wstring()));
        const HRESULT typeLibrary = UnregisterTypeLibrary();
        const HRESULT app = RemoveKeys(AppEntries());
        if (SUCCEEDED(hr))
            hr = typeLibrary;
        if (SUCCEEDED(hr))
            hr = app;
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
