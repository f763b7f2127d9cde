// Late binding for script hosts. A script variable reaches Invoke as a by-reference
// VARIANT, which the type library's own invoke refuses where ITarvex declares a typed
// output (ULONG*, float*, BSTR*, unsigned char*, an enumeration). These helpers pass a
// stand-in of the declared type instead and write the result back into the variable.
// JScript has no by-reference arguments: there an object stands for the variable and
// receives the output in its property "value".
#pragma once

#include <windows.h>
#include <oaidl.h>

enum class OutputKind : unsigned char { None, Count, Code, Real, Text, Byte, Variant };

constexpr DISPID kLastDispId = 30;
constexpr UINT kMaxParams = 16;

// The parameters of one method before its return value, with the kind of each output.
struct MethodSignature {
    UINT paramCount;
    OutputKind kinds[kMaxParams];
};

struct MethodSignatures {
    MethodSignature methods[kLastDispId + 1];  // by dispatch identifier
};

HRESULT ReadMethodSignatures(ITypeInfo* typeInfo, MethodSignatures* signatures);

// ITypeInfo::Invoke on instance; arguments that the type library takes as they are
// go through untouched.
HRESULT InvokeForScripts(ITypeInfo* typeInfo, const MethodSignatures& signatures, void* instance,
                         DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argError);
