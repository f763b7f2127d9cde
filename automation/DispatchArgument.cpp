#include "DispatchArgument.h"

#include "TextConversion.h"

namespace {

// The VARIANT that arg stands for: the content of a script variable (VT_BYREF|VT_VARIANT).
HRESULT Resolve(const VARIANTARG& arg, const VARIANTARG** value) {
    if (!IsVariantType(arg.vt))
        return DISP_E_BADVARTYPE;
    const VARIANTARG* resolved = &arg;
    if (arg.vt == (VT_BYREF | VT_VARIANT)) {
        resolved = arg.pvarVal;
        if (!resolved)
            return DISP_E_TYPEMISMATCH;
        if (!IsVariantType(resolved->vt))
            return DISP_E_BADVARTYPE;
        if (resolved->vt == (VT_BYREF | VT_VARIANT))
            return DISP_E_TYPEMISMATCH;
    }
    if ((resolved->vt & VT_BYREF) && !resolved->byref)
        return DISP_E_TYPEMISMATCH;
    *value = resolved;
    return S_OK;
}

// What no input of ITarvex takes, and what a conversion must not be handed (null objects,
// a null text for a number).
HRESULT CheckScalar(const VARIANTARG& value, VARTYPE type) {
    if (IsMissing(value))
        return DISP_E_PARAMNOTOPTIONAL;
    if (value.vt & VT_ARRAY)
        return DISP_E_TYPEMISMATCH;
    const bool byRef = (value.vt & VT_BYREF) != 0;
    switch (value.vt & VT_TYPEMASK) {
    case VT_RECORD:
        return DISP_E_TYPEMISMATCH;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return (byRef ? *value.ppunkVal : value.punkVal) ? S_OK : DISP_E_TYPEMISMATCH;
    case VT_DECIMAL: {
        // No valid DECIMAL has a scale above 28 or other sign bits than DECIMAL_NEG. Wine's
        // conversions to numbers refuse one; its conversion to a text makes a text of it, or
        // ends the caller's process.
        const DECIMAL& number = byRef ? *value.pdecVal : value.decVal;
        return number.scale <= 28 && (number.sign & ~DECIMAL_NEG) == 0 ? S_OK : DISP_E_TYPEMISMATCH;
    }
    case VT_BSTR: {
        // A number is read from the text up to its first NUL; a text for a text parameter
        // is the method's to check.
        const BSTR text = byRef ? *value.pbstrVal : value.bstrVal;
        return type == VT_BSTR || (text && IsWholeText(text)) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    default:
        return S_OK;
    }
}

// Automation turns -1 of a VT_I4 into 4294967295 but refuses -1 of a VT_I2: for an unsigned
// parameter every negative number is an overflow. A flag keeps the usual conversion of True.
HRESULT CheckSign(const VARIANTARG& value, VARTYPE type) {
    if (type != VT_UI4 && type != VT_UI1)
        return S_OK;
    switch (value.vt) {
    case VT_I2:
        return value.iVal < 0 ? DISP_E_OVERFLOW : S_OK;
    case VT_I4:
        return value.lVal < 0 ? DISP_E_OVERFLOW : S_OK;
    case VT_BYREF | VT_I2:
        return *value.piVal < 0 ? DISP_E_OVERFLOW : S_OK;
    case VT_BYREF | VT_I4:
        return *value.plVal < 0 ? DISP_E_OVERFLOW : S_OK;
    default:
        break;
    }
    switch (value.vt & VT_TYPEMASK) {
    case VT_BOOL:
    case VT_ERROR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return S_OK;
    default:
        break;
    }
    VARIANT real;
    VariantInit(&real);
    if (SUCCEEDED(VariantChangeType(&real, const_cast<VARIANTARG*>(&value), 0, VT_R8)) && real.dblVal < 0)
        return DISP_E_OVERFLOW;
    return S_OK;
}

// Invoke answers only with the failures that IDispatch documents for an argument.
HRESULT Documented(HRESULT hr) {
    switch (hr) {
    case DISP_E_BADVARTYPE:
    case DISP_E_OVERFLOW:
    case DISP_E_PARAMNOTOPTIONAL:
    case DISP_E_TYPEMISMATCH:
        return hr;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

bool IsVariantType(VARTYPE vt) {
    const VARTYPE flags = vt & ~VT_TYPEMASK;
    if (flags & ~(VT_BYREF | VT_ARRAY))
        return false;
    switch (vt & VT_TYPEMASK) {
    case VT_EMPTY:
    case VT_NULL:
        return flags == 0;
    case VT_VARIANT:
        return flags != 0;
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_RECORD:
        return true;
    default:
        return false;
    }
}

bool IsMissing(const VARIANTARG& arg) { return arg.vt == VT_ERROR && arg.scode == DISP_E_PARAMNOTFOUND; }

HRESULT ConvertInput(const VARIANTARG& arg, VARTYPE type, VARIANTARG* conversion, const VARIANTARG** value) {
    if (arg.vt == type) {
        *value = &arg;
        return S_OK;
    }
    const VARIANTARG* source = nullptr;
    HRESULT hr = Resolve(arg, &source);
    if (SUCCEEDED(hr))
        hr = CheckScalar(*source, type);
    if (SUCCEEDED(hr))
        hr = CheckSign(*source, type);
    if (SUCCEEDED(hr))
        hr = VariantChangeType(conversion, const_cast<VARIANTARG*>(source), 0, type);
    if (FAILED(hr))
        return Documented(hr);
    *value = conversion;
    return S_OK;
}
