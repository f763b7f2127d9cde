// The Automation object Tarvex: ITarvex over the device library.
#pragma once

#include <windows.h>

#include <unknwn.h>

// A new object with one reference on its own, non-delegating IUnknown. With an outer
// object it lives aggregated in it and delegates IUnknown of ITarvex to it.
HRESULT CTarvex_Create(IUnknown* outer, IUnknown** inner);
