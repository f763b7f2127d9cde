// An argument of IDispatch::Invoke as a caller hands it over. Callers may pass any type
// and any pointer, null ones included: each is checked before anything reads through it.
#pragma once

#include <windows.h>

#include <oaidl.h>

// Whether vt names a VARIANT type at all.
bool IsVariantType(VARTYPE vt);

// An argument the caller left out (VT_ERROR holding DISP_E_PARAMNOTFOUND).
bool IsMissing(const VARIANTARG& arg);

// arg as a value of an input type (VT_UI4, VT_I4, VT_R4, VT_UI1 or VT_BSTR): *value is arg
// itself when it has that type, else *conversion, which the caller clears. Fails with
// DISP_E_BADVARTYPE, DISP_E_PARAMNOTOPTIONAL, DISP_E_OVERFLOW (a number out of range, or
// negative for an unsigned parameter) or DISP_E_TYPEMISMATCH.
HRESULT ConvertInput(const VARIANTARG& arg, VARTYPE type, VARIANTARG* conversion, const VARIANTARG** value);
