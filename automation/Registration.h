// The registry entries of the server under HKEY_CLASSES_ROOT, and its type library's registration.
#pragma once

#include <windows.h>

HRESULT RegisterTarvexAuto(HINSTANCE module);
HRESULT UnregisterTarvexAuto();
