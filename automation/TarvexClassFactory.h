// The class object of Tarvex.
#pragma once

#include <windows.h>

#include <unknwn.h>

// The module's own reference: further references lock the module.
HRESULT TarvexClassFactory_Create(IClassFactory** factory);
