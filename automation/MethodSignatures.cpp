/*
 * Reads from the type library how each method of the interface is to be called and stores it in a
 * table indexed by DISPID. ReadMethodSignatures first moves to the interface side of a dual
 * interface, then ReadFunctions walks its functions and ReadSignature reduces their parameters to
 * VARTYPEs and output kinds. A method with an unsupported shape is marked as not callable and the
 * walk goes on, while a failure to read the interface or a function description ends it with that
 * HRESULT.
 */
#include "MethodSignatures.h"

namespace {

// Enumerations travel as 32-bit integers, records as VT_RECORD; other types are not passed here.
VARTYPE PlainType(ITypeInfo* typeInfo, const TYPEDESC& type) {
    switch (type.vt) {
    case VT_UI4:
    case VT_R4:
    case VT_UI1:
    case VT_BSTR:
    case VT_VARIANT:
        return type.vt;
    case VT_USERDEFINED:
        break;
    default:
        return VT_EMPTY;
    }
    ITypeInfo* referenced = nullptr;
    if (FAILED(ITypeInfo_GetRefTypeInfo(typeInfo, type.hreftype, &referenced)))
        return VT_EMPTY;
    TYPEATTR* attributes = nullptr;
    VARTYPE result = VT_EMPTY;
    if (SUCCEEDED(ITypeInfo_GetTypeAttr(referenced, &attributes))) {
        // The attributes belong to the type information and are gone once released, so the kind is
        // evaluated first.
        if (attributes->typekind == TKIND_ENUM)
            result = VT_I4;
        else if (attributes->typekind == TKIND_RECORD)
            result = VT_RECORD;
        ITypeInfo_ReleaseTypeAttr(referenced, attributes);
    }
    ITypeInfo_Release(referenced);
    return result;
}

VARTYPE ParameterType(ITypeInfo* typeInfo, const TYPEDESC& type) {
    if (type.vt != VT_PTR) {
        const VARTYPE plain = PlainType(typeInfo, type);
        // VT_EMPTY marks an unsupported type. A VARIANT or record is accepted only behind a
        // pointer. An eErrors* becomes VT_BYREF | VT_I4, while a pointer to a pointer ends as
        // VT_EMPTY.
        return plain == VT_VARIANT || plain == VT_RECORD ? VARTYPE{VT_EMPTY} : plain;
    }
    const VARTYPE pointee = PlainType(typeInfo, *type.lptdesc);
    if (pointee == VT_EMPTY)
        return VT_EMPTY;
    return static_cast<VARTYPE>(VT_BYREF | pointee);
}

OutputKind KindOf(VARTYPE type) {
    switch (type) {
    case VT_BYREF | VT_UI4:
        return OutputKind::Count;
    case VT_BYREF | VT_I4:
        return OutputKind::Code;
    case VT_BYREF | VT_R4:
        return OutputKind::Real;
    case VT_BYREF | VT_BSTR:
        return OutputKind::Text;
    case VT_BYREF | VT_UI1:
        return OutputKind::Byte;
    case VT_BYREF | VT_VARIANT:
        return OutputKind::Variant;
    case VT_BYREF | VT_RECORD:
        return OutputKind::Record;
    default:
        return OutputKind::None;
    }
}

void ReadSignature(ITypeInfo* typeInfo, const FUNCDESC& function, MethodSignature* signature) {
    UINT count = 0;
    // Too many parameters make the method uncallable, and the loop below stops at kMaxParams so
    // the arrays are not overrun.
    bool callable = function.cParams > 0 && static_cast<UINT>(function.cParams) <= kMaxParams;
    for (SHORT p = 0; p < function.cParams && count < kMaxParams; ++p) {
        const ELEMDESC& param = function.lprgelemdescParam[p];
        const VARTYPE type = ParameterType(typeInfo, param.tdesc);
        if (param.paramdesc.wParamFlags & PARAMFLAG_FRETVAL) {
            // The return value has to be the last parameter and point to an enumeration. The break
            // leaves it out of the count: ULONG, ULONG* and a returned eErrors* give a paramCount
            // of 2.
            callable = callable && p == function.cParams - 1 && type == (VT_BYREF | VT_I4);
            break;
        }
        // The last condition refuses a method whose final parameter is not the return value.
        callable = callable && type != VT_EMPTY && type != (VT_BYREF | VT_RECORD) && p < function.cParams - 1;
        signature->types[count] = type;
        signature->kinds[count] = KindOf(type);
        ++count;
    }
    signature->paramCount = count;
    signature->vtableOffset = function.oVft;
    signature->callable = callable && function.callconv == CC_STDCALL;
}

// The vtable offsets are on the interface side of a dual interface.
HRESULT InterfaceSide(ITypeInfo* typeInfo, ITypeInfo** result) {
    TYPEATTR* attributes = nullptr;
    HRESULT hr = ITypeInfo_GetTypeAttr(typeInfo, &attributes);
    if (FAILED(hr))
        return hr;
    const bool dispatchSide = attributes->typekind == TKIND_DISPATCH;
    ITypeInfo_ReleaseTypeAttr(typeInfo, attributes);
    if (!dispatchSide) {
        ITypeInfo_AddRef(typeInfo);
        *result = typeInfo;
        return S_OK;
    }
    HREFTYPE reference = 0;
    // Index -1 asks a dual interface for its other side.
    hr = ITypeInfo_GetRefTypeOfImplType(typeInfo, -1, &reference);
    if (FAILED(hr))
        return hr;
    return ITypeInfo_GetRefTypeInfo(typeInfo, reference, result);
}

HRESULT ReadFunctions(ITypeInfo* typeInfo, MethodSignatures* signatures) {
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
        // The DISPID becomes the array index, so one outside 1 to kLastDispId is skipped.
        if (function->memid >= 1 && function->memid <= kLastDispId)
            ReadSignature(typeInfo, *function, &signatures->methods[function->memid]);
        ITypeInfo_ReleaseFuncDesc(typeInfo, function);
    }
    return S_OK;
}

}  // namespace

HRESULT ReadMethodSignatures(ITypeInfo* typeInfo, MethodSignatures* signatures) {
    ITypeInfo* interfaceSide = nullptr;
    HRESULT hr = InterfaceSide(typeInfo, &interfaceSide);
    if (FAILED(hr))
        return hr;
    hr = ReadFunctions(interfaceSide, signatures);
    // InterfaceSide returns a counted reference on both of its paths, so one Release fits either.
    ITypeInfo_Release(interfaceSide);
    return hr;
}
