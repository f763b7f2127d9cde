// Arguments for IDispatch::Invoke, as compiled clients and script hosts build them.
#pragma once

#include <windows.h>

#include <oleauto.h>

inline VARIANTARG ByValue(ULONG value) {
    VARIANTARG arg;
    arg.vt = VT_UI4;
    arg.ulVal = value;
    return arg;
}

// How a script host passes a variable.
inline VARIANTARG Variable(VARIANT* variable) {
    VARIANTARG arg;
    arg.vt = VT_BYREF | VT_VARIANT;
    arg.pvarVal = variable;
    return arg;
}

template <typename T>
VARIANTARG ByReference(VARTYPE type, T* target) {
    VARIANTARG arg;
    arg.vt = VT_BYREF | type;
    arg.byref = target;
    return arg;
}
