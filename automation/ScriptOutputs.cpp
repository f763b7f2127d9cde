#include "ScriptOutputs.h"

#include "DispatchArgument.h"
#include "TarvexAuto.h"

#include <dispex.h>

namespace {

// Not in mingw's uuid library.
constexpr IID kIID_IDispatchEx = {0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};

VARTYPE StandInType(OutputKind kind)
{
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

// The identifier of the property "value"; a JScript object (IDispatchEx) makes it when it
// has none yet, unless ensure is false.
HRESULT ValueProperty(IDispatch* holder, bool ensure, DISPID* id)
{
    BSTR name = SysAllocString(L"value");
    if (!name)
        return E_OUTOFMEMORY;
    IDispatchEx* dynamic = nullptr;
    HRESULT hr;
    if (SUCCEEDED(IDispatch_QueryInterface(holder, kIID_IDispatchEx, reinterpret_cast<void**>(&dynamic)))) {
        // Without ensure a JScript object is accepted unseen: id stays as it was and the object
        // gains no property before the method has run.
        hr = ensure ? IDispatchEx_GetDispID(dynamic, name, fdexNameEnsure | fdexNameCaseSensitive, id) : S_OK;
        IDispatchEx_Release(dynamic);
    } else {
        LPOLESTR names[] = {name};
        hr = IDispatch_GetIDsOfNames(holder, IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
    }
    SysFreeString(name);
    return hr;
}

HRESULT PutValueProperty(IDispatch* holder, VARIANT* value)
{
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = ValueProperty(holder, true, &id);
    if (FAILED(hr))
        return hr;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{value, &putId, 1, 1};
    return IDispatch_Invoke(holder, id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                            nullptr);
}

}  // namespace

HRESULT ScriptOutput::Prepare(OutputKind kind, VARTYPE declared, const VARIANTARG& arg, VARIANTARG* passed)
{
    kind_ = kind;
    if (!IsVariantType(arg.vt))
        return DISP_E_BADVARTYPE;
    if (IsMissing(arg))
        return DISP_E_PARAMNOTOPTIONAL;
    DISPID unused = DISPID_UNKNOWN;
    // A by-reference VARIANT lands here even where the method declares VARIANT* itself, so the
    // variable changes only in WriteBack. A null pointer fails this test and the later ones and
    // ends as a type mismatch.
    if (arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal) {
        variable_ = arg.pvarVal;
    } else if (arg.vt == VT_DISPATCH && arg.pdispVal && kind != OutputKind::Record &&
               SUCCEEDED(ValueProperty(arg.pdispVal, false, &unused))) {
        holder_ = arg.pdispVal;
    } else if (arg.vt == declared && arg.byref) {
        *passed = arg;  // a compiled client's own storage
        return S_OK;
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
    // Zero also serves as the null string, which the destructor can clear if the method writes
    // nothing.
    value_.ullVal = 0;
    passed->vt = VT_BYREF | type;
    passed->byref = &value_.ullVal;
    return S_OK;
}

HRESULT ScriptOutput::WriteBack()
{
    // Script hosts compute with signed 32-bit integers, not with VT_UI4.
    if (value_.vt == VT_UI4)
        value_.vt = VT_I4;
    // The put only lends value_ to the object; the destructor still frees it.
    if (holder_)
        return PutValueProperty(holder_, &value_);
    VariantClear(variable_);  // the variable still holds its old content
    *variable_ = value_;      // and takes over strings and arrays
    value_.vt = VT_EMPTY;
    return S_OK;
}

HRESULT WriteBackScriptOutputs(ScriptOutput* outputs, UINT count, LONG code)
{
    UINT outputCount = 0;
    OutputKind only = OutputKind::None;
    for (UINT i = 0; i < count; ++i) {
        if (outputs[i].kind() != OutputKind::None) {
            ++outputCount;
            only = outputs[i].kind();
        }
    }
    // Outputs that a compiled client receives directly count here too. A lone Count goes back even
    // when the method fails; a Count beside a Text goes back only on ER_Ok.
    const bool preset = outputCount == 1 && (only == OutputKind::Count || only == OutputKind::Code);
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count && SUCCEEDED(hr); ++i) {
        ScriptOutput& output = outputs[i];
        // The method wrote straight into a compiled client's storage, so there is nothing to copy.
        if (!output.standsIn())
            continue;
        const bool written = output.kind() == OutputKind::Variant ? output.holdsVariant() : preset || code == ER_Ok;
        if (written)
            hr = output.WriteBack();
    }
    return hr;
}
