// What Invoke needs to know of each ITarvex method, read once from the type library.
#pragma once

#include <windows.h>

#include <oaidl.h>

constexpr DISPID kLastDispId = 30;
constexpr UINT kMaxParams = 16;

// How an output reaches a script: the stand-in that Invoke passes for a script variable.
// None marks an input; a record goes to the type library's invoke.
enum class OutputKind : unsigned char { None, Count, Code, Real, Text, Byte, Variant, Record };

struct MethodSignature {
    UINT paramCount;     // before the return value
    SHORT vtableOffset;  // of the method in ITarvex's vtable
    // True when Invoke can call the method itself: every parameter has a type of types[]
    // but a record, and the method ends in its eErrors.
    bool callable;
    // VT_UI4, VT_I4 (enumerations), VT_R4, VT_UI1, VT_BSTR, and VT_BYREF with one of them,
    // VT_VARIANT or VT_RECORD for the outputs; VT_EMPTY for any other type.
    VARTYPE types[kMaxParams];
    OutputKind kinds[kMaxParams];
};

struct MethodSignatures {
    MethodSignature methods[kLastDispId + 1];  // by dispatch identifier
};

// From the type information of ITarvex (either side of the dual interface).
HRESULT ReadMethodSignatures(ITypeInfo* typeInfo, MethodSignatures* signatures);
