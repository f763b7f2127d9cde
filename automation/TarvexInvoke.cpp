#include "TarvexInvoke.h"

#include "DispatchArgument.h"
#include "ScriptOutputs.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

// Every parameter of ITarvex takes one 4-byte slot of the stack: 32-bit integers, floats,
// BSTRs and pointers, and unsigned chars widened to a slot. A method of n parameters is
// therefore called as one that takes n DWORDs, which spares oleaut32's general DispCallFunc.
static_assert(sizeof(void*) == 4 && sizeof(float) == 4, "32-bit x86 stdcall");

using Slot = DWORD;

template <std::size_t... I>
HRESULT CallMethod(void* instance, SHORT vtableOffset, const Slot* slots, std::index_sequence<I...>) {
    using Method = HRESULT(STDMETHODCALLTYPE*)(void*, decltype(I, Slot{})...);
    void* const* vtable = *static_cast<void* const* const*>(instance);
    const auto method = reinterpret_cast<Method>(vtable[vtableOffset / sizeof(void*)]);
    return method(instance, slots[I]...);
}

using MethodCaller = HRESULT (*)(void*, SHORT, const Slot*);

template <std::size_t N>
HRESULT CallWith(void* instance, SHORT vtableOffset, const Slot* slots) {
    return CallMethod(instance, vtableOffset, slots, std::make_index_sequence<N>());
}

template <std::size_t... N>
constexpr std::array<MethodCaller, sizeof...(N)> Callers(std::index_sequence<N...>) {
    return {&CallWith<N>...};
}

// By number of slots, the return value's included.
constexpr auto kCallers = Callers(std::make_index_sequence<kMaxParams + 2>());

// The arguments of one call in parameter order, as the method takes them.
class CallArguments {
public:
    CallArguments() = default;
    ~CallArguments() {
        for (UINT p = 0; p < converted_; ++p)
            VariantClear(&conversions_[p]);
        for (UINT p = 0; p < setUp_; ++p)
            outputs_[p].Release();
    }
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    // Every argument is checked before the method is called; on the first that does not
    // fit, *argError is its index in rgvarg.
    HRESULT Prepare(const MethodSignature& signature, const DISPPARAMS& params, UINT* argError) {
        // Arguments arrive last first: rgvarg[0] is the last parameter.
        count_ = params.cArgs;
        for (UINT p = 0; p < count_; ++p) {
            const HRESULT hr = PrepareArgument(signature, p, params.rgvarg[count_ - 1 - p]);
            if (FAILED(hr)) {
                *argError = count_ - 1 - p;
                return hr;
            }
        }
        return S_OK;
    }

    HRESULT Call(void* instance, const MethodSignature& signature, VARIANT* result, EXCEPINFO* exception) {
        Slot slots[kMaxParams + 1];
        for (UINT p = 0; p < count_; ++p)
            slots[p] = passed_[p].ulVal;
        LONG code = 0;
        slots[count_] = reinterpret_cast<Slot>(&code);
        const HRESULT returned = kCallers[count_ + 1](instance, signature.vtableOffset, slots);
        if (FAILED(returned))
            return Exception(returned, exception);
        HRESULT hr = standIns_ > 0 ? WriteBackScriptOutputs(outputs_, count_, code) : S_OK;
        if (SUCCEEDED(hr) && result) {
            result->vt = VT_I4;
            result->lVal = code;
        }
        return hr;
    }

private:
    HRESULT PrepareArgument(const MethodSignature& signature, UINT p, const VARIANTARG& arg) {
        const VARTYPE type = signature.types[p];
        const OutputKind kind = signature.kinds[p];
        ++setUp_;
        if (kind != OutputKind::None) {
            const HRESULT hr = outputs_[p].Prepare(kind, type, arg, &passed_[p]);
            standIns_ += outputs_[p].standsIn();
            return hr;
        }
        outputs_[p].SetUpInput();
        const VARIANTARG* value = &arg;
        if (arg.vt != type) {  // else taken as it is, without a call
            VARIANTARG& conversion = conversions_[converted_];
            VariantInit(&conversion);
            const HRESULT hr = ConvertInput(arg, type, &conversion, &value);
            if (FAILED(hr))
                return hr;
            if (value == &conversion)
                ++converted_;
        }
        // A whole slot of the stack, without what else the caller's VARIANT held.
        passed_[p].vt = type;
        passed_[p].ulVal = type == VT_UI1 ? value->bVal : value->ulVal;
        return S_OK;
    }

    static HRESULT Exception(HRESULT failure, EXCEPINFO* exception) {
        if (exception) {
            std::memset(exception, 0, sizeof *exception);
            exception->scode = failure;
        }
        return DISP_E_EXCEPTION;
    }

    UINT count_ = 0;
    VARIANTARG passed_[kMaxParams];
    UINT converted_ = 0;
    VARIANTARG conversions_[kMaxParams];
    UINT setUp_ = 0;
    UINT standIns_ = 0;                 // outputs to write back after the call
    ScriptOutput outputs_[kMaxParams];  // only the first setUp_ are set up
};

// What makes a call impossible before its arguments are looked at.
HRESULT CheckCall(const MethodSignature* signature, REFIID riid, WORD flags, const DISPPARAMS* params) {
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!signature || !(flags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!params || (params->cArgs > 0 && !params->rgvarg) || (params->cNamedArgs > 0 && !params->rgdispidNamedArgs) ||
        params->cNamedArgs > params->cArgs)
        return E_INVALIDARG;
    if (params->cNamedArgs > 0)
        return DISP_E_NONAMEDARGS;
    if (params->cArgs != signature->paramCount)
        return DISP_E_BADPARAMCOUNT;
    return S_OK;
}

}  // namespace

HRESULT InvokeTarvex(ITypeInfo* typeInfo, const MethodSignatures& signatures, void* instance, DISPID id, REFIID riid,
                     WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    const MethodSignature* signature =
        id >= 1 && id <= kLastDispId && signatures.methods[id].paramCount > 0 ? &signatures.methods[id] : nullptr;
    HRESULT hr = CheckCall(signature, riid, flags, params);
    if (FAILED(hr))
        return hr;
    CallArguments arguments;
    UINT badArgument = 0;
    hr = arguments.Prepare(*signature, *params, &badArgument);
    if (FAILED(hr)) {
        if (argError)
            *argError = badArgument;
        return hr;
    }
    if (!signature->callable)
        return ITypeInfo_Invoke(typeInfo, instance, id, flags, params, result, exception, argError);
    return arguments.Call(instance, *signature, result, exception);
}
