#include "ScriptOutputs.h"

#include <dispex.h>

namespace {

// Not in mingw's uuid library.
constexpr IID kIID_IDispatchEx = {0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};

VARTYPE StandInType(OutputKind kind)
{
    switch (kind) {
    case OutputKind::Count: return VT_UI4;
    case OutputKind::Code: return VT_I4;
    case OutputKind::Real: return VT_R4;
    case OutputKind::Text: return VT_BSTR;
    case OutputKind::Byte: return VT_UI1;
    default: return VT_EMPTY;
    }
}

HRESULT PutValueProperty(IDispatch* holder, VARIANT* value)
{
    BSTR name = SysAllocString(L"value");
    if (!name)
        return E_OUTOFMEMORY;
    DISPID id = DISPID_UNKNOWN;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{value, &putId, 1, 1};
    IDispatchEx* dynamic = nullptr;
    HRESULT hr;
    if (SUCCEEDED(IDispatch_QueryInterface(holder, kIID_IDispatchEx, reinterpret_cast<void**>(&dynamic)))) {
        hr = IDispatchEx_GetDispID(dynamic, name, fdexNameEnsure | fdexNameCaseSensitive, &id);
        if (SUCCEEDED(hr))
            hr = IDispatchEx_InvokeEx(dynamic, id, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                                      nullptr, nullptr);
        IDispatchEx_Release(dynamic);
    } else {
        LPOLESTR names[] = {name};
        hr = IDispatch_GetIDsOfNames(holder, IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (SUCCEEDED(hr))
            hr = IDispatch_Invoke(holder, id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                                  nullptr, nullptr, nullptr);
    }
    SysFreeString(name);
    return hr;
}

}  // namespace

bool ScriptOutput::Takes(OutputKind kind, const VARIANTARG& arg)
{
    return kind != OutputKind::None && (arg.vt == (VT_BYREF | VT_VARIANT) || arg.vt == VT_DISPATCH);
}

// A number starts from the variable's own value, which stays where the library leaves it alone.
void ScriptOutput::Prepare(OutputKind kind, const VARIANTARG& arg, VARIANTARG* passed)
{
    kind_ = kind;
    if (arg.vt == VT_DISPATCH)
        holder_ = arg.pdispVal;
    else
        variable_ = arg.pvarVal;

    if (kind == OutputKind::Variant) {
        passed->vt = VT_BYREF | VT_VARIANT;
        passed->pvarVal = &value_;
        return;
    }
    const VARTYPE type = StandInType(kind);
    if (kind == OutputKind::Text || !variable_ || FAILED(VariantChangeType(&value_, variable_, 0, type))) {
        value_.vt = type;
        value_.ullVal = 0;
    }
    passed->vt = VT_BYREF | type;
    passed->byref = &value_.ullVal;
}

HRESULT ScriptOutput::WriteBack()
{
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

HRESULT WriteBackScriptOutputs(ScriptOutput* outputs, UINT count)
{
    // Only texts and variants show whether the method wrote: a method that leaves its
    // texts alone wrote none of its outputs.
    bool hasText = false, wroteText = false;
    for (UINT i = 0; i < count; ++i) {
        if (outputs[i].kind() == OutputKind::Text) {
            hasText = true;
            wroteText |= outputs[i].holdsText();
        }
    }
    const bool wroteOutputs = !hasText || wroteText;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count && SUCCEEDED(hr); ++i) {
        const OutputKind kind = outputs[i].kind();
        const bool written = kind == OutputKind::Variant ? outputs[i].holdsVariant()
                                                         : kind != OutputKind::None && wroteOutputs;
        if (written)
            hr = outputs[i].WriteBack();
    }
    return hr;
}
