// The type information of ITarvex, from the registered type library, loaded on first need.
#pragma once

#include "MethodSignatures.h"

#include <windows.h>

#include <oaidl.h>

struct TarvexTypeInfo {
    ITypeInfo* typeInfo;
    MethodSignatures signatures;
};

HRESULT GetTarvexTypeInfo(const TarvexTypeInfo** info);
void ReleaseTarvexTypeInfo();
