// IDispatch::Invoke of ITarvex. A call whose arguments all have the declared types (or
// convert to them), or are script variables for outputs, goes straight to the vtable
// method; every other call goes to the type library's own invoke, which answers it as usual.
#pragma once

#include "MethodSignatures.h"

#include <windows.h>
#include <oaidl.h>

HRESULT InvokeTarvex(ITypeInfo* typeInfo, const MethodSignatures& signatures, void* instance, DISPID id,
                     WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError);
