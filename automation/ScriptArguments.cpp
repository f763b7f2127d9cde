#include "ScriptArguments.h"

#include <dispex.h>

namespace {

// Not in mingw's uuid library.
constexpr IID kIID_IDispatchEx = {0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};

// Sorts the type that an output points to. A user-defined type is looked up in its own type
// information: an enumeration gives Code, while a record or a failed lookup gives None, which
// makes the argument pass through unchanged.
OutputKind KindOfPointee(ITypeInfo* typeInfo, const TYPEDESC& pointee)
{
    switch (pointee.vt) {
    case VT_UI4: return OutputKind::Count;
    case VT_R4: return OutputKind::Real;
    case VT_BSTR: return OutputKind::Text;
    case VT_UI1: return OutputKind::Byte;
    case VT_VARIANT: return OutputKind::Variant;
    case VT_USERDEFINED: break;
    default: return OutputKind::None;
    }
    // Enumerations travel as 32-bit integers; records stay with the type library.
    ITypeInfo* referenced = nullptr;
    if (FAILED(ITypeInfo_GetRefTypeInfo(typeInfo, pointee.hreftype, &referenced)))
        return OutputKind::None;
    TYPEATTR* attributes = nullptr;
    OutputKind kind = OutputKind::None;
    if (SUCCEEDED(ITypeInfo_GetTypeAttr(referenced, &attributes))) {
        if (attributes->typekind == TKIND_ENUM)
            kind = OutputKind::Code;
        ITypeInfo_ReleaseTypeAttr(referenced, attributes);
    }
    ITypeInfo_Release(referenced);
    return kind;
}

// Records the parameters in declaration order, up to the return value or kMaxParams, the size of
// kinds. The return value is left out because a late-bound caller receives it through the result
// of Invoke, not as an argument.
void ReadSignature(ITypeInfo* typeInfo, const FUNCDESC& function, MethodSignature* signature)
{
    UINT count = 0;
    for (SHORT p = 0; p < function.cParams && count < kMaxParams; ++p) {
        const ELEMDESC& param = function.lprgelemdescParam[p];
        const USHORT flags = param.paramdesc.wParamFlags;
        if (flags & PARAMFLAG_FRETVAL)
            break;
        // lptdesc is valid only for VT_PTR, so the output flag alone is not enough to look behind
        // the parameter.
        const bool output = (flags & PARAMFLAG_FOUT) && param.tdesc.vt == VT_PTR;
        signature->kinds[count++] = output ? KindOfPointee(typeInfo, *param.tdesc.lptdesc) : OutputKind::None;
    }
    signature->paramCount = count;
}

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

// Where the output of one argument goes back to, and the stand-in that receives it.
struct Output {
    OutputKind kind = OutputKind::None;
    VARIANT* variable = nullptr;  // a by-reference script variable
    IDispatch* holder = nullptr;  // a JScript object
    VARIANT value;                // the stand-in, of the declared type

    Output() { VariantInit(&value); }
    ~Output() { VariantClear(&value); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
};

// A typed pointer such as VT_BYREF | VT_R4 matches neither form and is passed on as it is.
bool TakesStandIn(OutputKind kind, const VARIANTARG& arg)
{
    return kind != OutputKind::None && (arg.vt == (VT_BYREF | VT_VARIANT) || arg.vt == VT_DISPATCH);
}

// A number starts from the variable's own value, which stays where the library leaves it alone.
void PrepareStandIn(Output& out, const VARIANTARG& arg, VARIANTARG* passed)
{
    if (arg.vt == VT_DISPATCH)
        out.holder = arg.pdispVal;
    else
        out.variable = arg.pvarVal;

    if (out.kind == OutputKind::Variant) {
        passed->vt = VT_BYREF | VT_VARIANT;
        passed->pvarVal = &out.value;
        return;
    }
    const VARTYPE type = StandInType(out.kind);
    // A text starts as a null string, which lets WroteOutputs see whether the method set it. A
    // Count whose variable holds the string "12" starts as VT_UI4 12; without a variable, or when
    // the conversion fails, it starts at 0.
    if (out.kind == OutputKind::Text || !out.variable ||
        FAILED(VariantChangeType(&out.value, out.variable, 0, type))) {
        out.value.vt = type;
        out.value.ullVal = 0;
    }
    passed->vt = VT_BYREF | type;
    // The members of the union share one address, so this pointer serves as ULONG*, float*, BSTR*
    // or unsigned char*, as the type beside it says.
    passed->byref = &out.value.ullVal;
}

// ITarvex writes the outputs of a call together or not at all; only its texts and
// variants show which it was.
bool WroteOutputs(const Output* outputs, UINT count)
{
    bool hasText = false;
    for (UINT i = 0; i < count; ++i) {
        if (outputs[i].kind == OutputKind::Text) {
            if (outputs[i].value.bstrVal)
                return true;
            hasText = true;
        }
    }
    // Without a text there is no sign either way and the call counts as written. A number that the
    // method left alone then goes back with the value that PrepareStandIn gave it.
    return !hasText;
}

bool WasWritten(const Output& out, bool wroteOutputs)
{
    switch (out.kind) {
    case OutputKind::None: return false;
    case OutputKind::Variant: return out.value.vt != VT_EMPTY;
    default: return wroteOutputs;
    }
}

// Script hosts compute with signed 32-bit integers, not with VT_UI4.
void ToScriptValue(VARIANT* value)
{
    if (value->vt == VT_UI4)
        value->vt = VT_I4;
}

// An object without IDispatchEx must already have the property, or the lookup fails and its code
// is returned.
HRESULT PutValueProperty(IDispatch* holder, VARIANT* value)
{
    BSTR name = SysAllocString(L"value");
    if (!name)
        return E_OUTOFMEMORY;
    DISPID id = DISPID_UNKNOWN;
    DISPID putId = DISPID_PROPERTYPUT;
    // A property put passes the new value as an argument named DISPID_PROPERTYPUT, so the single
    // argument is also counted as a named one.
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

HRESULT WriteBack(Output& out)
{
    ToScriptValue(&out.value);
    if (out.holder)
        return PutValueProperty(out.holder, &out.value);
    VariantClear(out.variable);
    *out.variable = out.value;  // the variable takes over strings and arrays
    out.value.vt = VT_EMPTY;
    return S_OK;
}

}  // namespace

HRESULT ReadMethodSignatures(ITypeInfo* typeInfo, MethodSignatures* signatures)
{
    TYPEATTR* attributes = nullptr;
    HRESULT hr = ITypeInfo_GetTypeAttr(typeInfo, &attributes);
    if (FAILED(hr))
        return hr;
    const WORD functionCount = attributes->cFuncs;
    ITypeInfo_ReleaseTypeAttr(typeInfo, attributes);

    for (UINT i = 0; i < functionCount; ++i) {
        FUNCDESC* function = nullptr;
        hr = ITypeInfo_GetFuncDesc(typeInfo, i, &function);
        if (FAILED(hr))
            return hr;
        // The identifier is the index into methods, so one outside 1 to kLastDispId has no slot
        // and is skipped.
        if (function->memid >= 1 && function->memid <= kLastDispId)
            ReadSignature(typeInfo, *function, &signatures->methods[function->memid]);
        ITypeInfo_ReleaseFuncDesc(typeInfo, function);
    }
    return S_OK;
}

HRESULT InvokeForScripts(ITypeInfo* typeInfo, const MethodSignatures& signatures, void* instance, DISPID id,
                         WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError)
{
    const auto invoke = [&](DISPPARAMS* actual, VARIANT* actualResult) {
        return ITypeInfo_Invoke(typeInfo, instance, id, flags, actual, actualResult, exception, argError);
    };
    // id is checked before it is used as an index. Named arguments would upset the position
    // arithmetic below, and surplus ones would have no entry in kinds, so such calls are left to
    // the type library. The limit also keeps count within the arrays of kMaxParams elements.
    if (id < 1 || id > kLastDispId || !params || params->cNamedArgs != 0 ||
        params->cArgs > signatures.methods[id].paramCount)
        return invoke(params, result);

    const MethodSignature& signature = signatures.methods[id];
    const UINT count = params->cArgs;
    bool needsStandIns = false;
    // With three arguments, i = 0 is the last parameter and reads kinds[2], while i = 2 reads
    // kinds[0].
    for (UINT i = 0; i < count; ++i)
        needsStandIns |= TakesStandIn(signature.kinds[count - 1 - i], params->rgvarg[i]);
    if (!needsStandIns)
        return invoke(params, result);

    // Arguments arrive last first: rgvarg[i] is parameter count - 1 - i.
    VARIANTARG passed[kMaxParams];
    Output outputs[kMaxParams];
    for (UINT i = 0; i < count; ++i) {
        // This is a plain copy of the bits: the caller keeps its strings and objects, so passed
        // must not be cleared.
        passed[i] = params->rgvarg[i];
        outputs[i].kind = signature.kinds[count - 1 - i];
        if (TakesStandIn(outputs[i].kind, params->rgvarg[i]))
            PrepareStandIn(outputs[i], params->rgvarg[i], &passed[i]);
        else
            outputs[i].kind = OutputKind::None;
    }
    DISPPARAMS actual{passed, nullptr, count, 0};
    HRESULT hr = invoke(&actual, result);
    const bool wroteOutputs = WroteOutputs(outputs, count);
    // A failed call writes nothing back. A failed write-back skips the remaining ones and becomes
    // the result of the whole call.
    for (UINT i = 0; i < count && SUCCEEDED(hr); ++i) {
        if (WasWritten(outputs[i], wroteOutputs))
            hr = WriteBack(outputs[i]);
    }
    return hr;
}
