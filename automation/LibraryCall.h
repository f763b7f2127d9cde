// How a method of ITarvex calls the library: the code mapped into its result parameter,
// a count handed out as the library left it.
#pragma once

#include "ResultMapping.h"
#include "TarvexAuto.h"
#include "device/TarvexLibrary.h"

// Most methods: one library call whose code becomes ulErrCode.
template <typename Call>
HRESULT CallLibrary(eErrors* errCode, Call call) {
    if (!errCode)
        return E_POINTER;
    *errCode = MapResult(call());
    return S_OK;
}

// A count output: preset to 0 and handed out as the library left it, also after a failure.
template <typename Call>
HRESULT QueryCount(ULONG* count, eErrors* errCode, Call call) {
    if (!count || !errCode)
        return E_POINTER;
    tarvex::u32 value = 0;
    *errCode = MapResult(call(&value));
    *count = value;
    return S_OK;
}

template <typename... Out>
bool AllPresent(Out*... outputs) {
    return ((outputs != nullptr) && ...);
}
