// IDispatch::Invoke of ITarvex. A call whose arguments all have the declared types, or
// are script variables for outputs, goes straight to the vtable method; every other call
// goes to the type library's own invoke, with stand-ins for script variables.
#pragma once

#include "MethodSignatures.h"

#include <windows.h>
#include <oaidl.h>

HRESULT InvokeTarvex(ITypeInfo* typeInfo, const MethodSignatures& signatures, void* instance, DISPID id,
                     WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError);
