#include "ScriptOutputs.h"

#include "DispatchArgument.h"
#include "TarvexAuto.h"

#include <dispex.h>

#include <cmath>

namespace {

// Not in mingw's uuid library.
constexpr IID kIID_IDispatchEx = {0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};

VARTYPE StandInType(OutputKind kind) {
    switch (kind) {
    case OutputKind::Count:
        return VT_UI4;
    case OutputKind::Code:
        return VT_I4;
    case OutputKind::Real:
        return VT_R4;
    case OutputKind::Text:
        return VT_BSTR;
    case OutputKind::Byte:
        return VT_UI1;
    default:
        return VT_EMPTY;
    }
}

// How the property "value" is looked up: a JScript object (IDispatchEx) takes any property,
// so it can always hold the output (Accept), tells whether it has one (Find) and makes it
// when it has none yet (Ensure); another object must have it.
enum class Lookup { Accept, Find, Ensure };

HRESULT ValueProperty(IDispatch* holder, Lookup lookup, DISPID* id) {
    BSTR name = SysAllocString(L"value");
    if (!name)
        return E_OUTOFMEMORY;
    IDispatchEx* dynamic = nullptr;
    HRESULT hr = S_OK;
    if (SUCCEEDED(IDispatch_QueryInterface(holder, kIID_IDispatchEx, reinterpret_cast<void**>(&dynamic)))) {
        const DWORD flags = fdexNameCaseSensitive | (lookup == Lookup::Ensure ? fdexNameEnsure : 0);
        if (lookup != Lookup::Accept)
            hr = IDispatchEx_GetDispID(dynamic, name, flags, id);
        IDispatchEx_Release(dynamic);
    } else {
        LPOLESTR names[] = {name};
        hr = IDispatch_GetIDsOfNames(holder, IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
    }
    SysFreeString(name);
    return hr;
}

// The current content of the property "value"; VT_EMPTY when the object has none.
HRESULT GetValueProperty(IDispatch* holder, VARIANT* value) {
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(ValueProperty(holder, Lookup::Find, &id)))
        return S_OK;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return IDispatch_Invoke(holder, id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value, nullptr,
                            nullptr);
}

BYTE WholeFlag(double number) {
    return number >= 0 && number <= 255 && number == std::floor(number) ? static_cast<BYTE>(number) : 0;
}

// The flag a variable holds, as the library finds it in a caller's storage: a whole number
// from 0 to 255 (converted without calling into any object), else 0.
BYTE OwnFlag(const VARIANT& content) {
    switch (content.vt) {
    case VT_R4:
        return WholeFlag(content.fltVal);
    case VT_R8:
        return WholeFlag(content.dblVal);
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
        break;
    default:
        return 0;
    }
    VARIANT flag;
    VariantInit(&flag);
    return SUCCEEDED(VariantChangeType(&flag, const_cast<VARIANT*>(&content), 0, VT_UI1)) ? flag.bVal : 0;
}

HRESULT PutValueProperty(IDispatch* holder, VARIANT* value) {
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = ValueProperty(holder, Lookup::Ensure, &id);
    if (FAILED(hr))
        return hr;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{value, &putId, 1, 1};
    return IDispatch_Invoke(holder, id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                            nullptr);
}

}  // namespace

HRESULT ScriptOutput::PrepareStandIn(OutputKind kind, const VARIANTARG& arg, VARIANTARG* passed) {
    if (!IsVariantType(arg.vt))
        return DISP_E_BADVARTYPE;
    if (IsMissing(arg))
        return DISP_E_PARAMNOTOPTIONAL;
    DISPID unused = DISPID_UNKNOWN;
    if (arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal) {
        variable_ = arg.pvarVal;
    } else if (arg.vt == VT_DISPATCH && arg.pdispVal && kind != OutputKind::Record &&
               SUCCEEDED(ValueProperty(arg.pdispVal, Lookup::Accept, &unused))) {
        holder_ = arg.pdispVal;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    if (kind == OutputKind::Record)
        return S_OK;
    if (kind == OutputKind::Variant) {
        passed->vt = VT_BYREF | VT_VARIANT;
        passed->pvarVal = &value_;
        return S_OK;
    }
    const VARTYPE type = StandInType(kind);
    value_.vt = type;
    value_.ullVal = 0;
    // The library writes a flag straight into the caller's storage, or leaves it as it was.
    if (kind == OutputKind::Byte)
        value_.bVal = CurrentFlag();
    passed->vt = VT_BYREF | type;
    passed->byref = &value_.ullVal;
    return S_OK;
}

BYTE ScriptOutput::CurrentFlag() const {
    if (variable_)
        return OwnFlag(*variable_);
    VARIANT content;
    VariantInit(&content);
    const BYTE flag = SUCCEEDED(GetValueProperty(holder_, &content)) ? OwnFlag(content) : 0;
    VariantClear(&content);
    return flag;
}

HRESULT ScriptOutput::WriteBack() {
    // Script hosts compute with signed 32-bit integers, not with VT_UI4.
    if (value_.vt == VT_UI4)
        value_.vt = VT_I4;
    if (holder_)
        return PutValueProperty(holder_, &value_);
    VariantClear(variable_);  // the variable still holds its old content
    *variable_ = value_;      // and takes over strings and arrays
    value_.vt = VT_EMPTY;
    return S_OK;
}

HRESULT WriteBackScriptOutputs(ScriptOutput* outputs, UINT count, LONG code) {
    UINT outputCount = 0;
    OutputKind only = OutputKind::None;
    for (UINT i = 0; i < count; ++i) {
        if (outputs[i].kind() != OutputKind::None) {
            ++outputCount;
            only = outputs[i].kind();
        }
    }
    // A lone count or state is preset by the method, a lone flag goes straight to the library:
    // either holds what the library left, whatever the code.
    const bool leftByLibrary =
        outputCount == 1 && (only == OutputKind::Count || only == OutputKind::Code || only == OutputKind::Byte);
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count && SUCCEEDED(hr); ++i) {
        ScriptOutput& output = outputs[i];
        if (!output.standsIn())
            continue;
        const bool written =
            output.kind() == OutputKind::Variant ? output.holdsVariant() : leftByLibrary || code == ER_Ok;
        if (written)
            hr = output.WriteBack();
    }
    return hr;
}
