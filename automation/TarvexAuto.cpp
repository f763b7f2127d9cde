// The entry points of TarvexAuto.dll.
#include "TarvexAuto.h"

#include "ExceptionBarrier.h"
#include "Registration.h"
#include "TarvexAutoModule.h"
#include "TarvexTypeInfo.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        return g_module.Init(instance);
    case DLL_PROCESS_DETACH:
        // At process exit other DLLs may be gone already: leave the objects alone.
        if (!reserved) {
            ReleaseTarvexTypeInfo();
            g_module.Term();
        }
        break;
    }
    return TRUE;
}

STDAPI DllCanUnloadNow() { return g_module.CanUnload() ? S_OK : S_FALSE; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    return WithoutExceptions([&] {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (!IsEqualCLSID(rclsid, CLSID_Tarvex))
            return CLASS_E_CLASSNOTAVAILABLE;
        return g_module.GetClassObject(riid, ppv);
    });
}

STDAPI DllRegisterServer() {
    return WithoutExceptions([] { return RegisterTarvexAuto(g_module.Instance()); });
}

STDAPI DllUnregisterServer() {
    return WithoutExceptions([] { return UnregisterTarvexAuto(); });
}
