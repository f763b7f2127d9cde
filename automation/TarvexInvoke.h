// IDispatch::Invoke of ITarvex. Every call is checked here first (interface, member,
// flags, argument count, each argument), so that no caller reaches a method or the type
// library with what they cannot take. A call that fits goes straight to the vtable
// method; the record methods go on to the type library's own invoke.
#pragma once

#include "MethodSignatures.h"

#include <windows.h>

#include <oaidl.h>

HRESULT InvokeTarvex(ITypeInfo* typeInfo, const MethodSignatures& signatures, void* instance, DISPID id, REFIID riid,
                     WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError);
