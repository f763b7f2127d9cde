/*
 * Exposes a measurement-bus library to COM clients, both through the vtable of ITarvex and by name
 * through IDispatch. A direct call passes through a Barrier entry of tarvex_vtbl into a function
 * that checks its output pointers, calls the library and stores the mapped result in ulErrCode.
 * The HRESULT therefore says whether the call could be carried out, and ulErrCode what the library
 * answered. IDispatch calls take their type information and signatures from GetTarvexTypeInfo and
 * go on to InvokeTarvex. The object itself holds only its identity and lifetime: the bus, module
 * and channel indices come with the call.
 */
#include "CTarvex.h"

#include "ExceptionBarrier.h"
#include "LibraryCall.h"
#include "RecordFields.h"
#include "ResultMapping.h"
#include "TarvexAuto.h"
#include "TarvexAutoModule.h"
#include "TarvexInvoke.h"
#include "TarvexTypeInfo.h"
#include "TextConversion.h"
#include "ValueArrays.h"
#include "device/TarvexLibrary.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace {

// One object with two COM identities. A client holds the address of one of the two interface
// members, never of the struct itself, so a function first has to get back to the object through
// the matching impl_from_ helper.
struct CTarvex {
    ITarvex ITarvex_iface;
    IUnknown IUnknown_inner;
    // Held without AddRef: an outer object owns this one, and a counted reference back to it would
    // keep both alive forever.
    IUnknown* outer;  // the controlling unknown: the aggregating object or IUnknown_inner
    ULONG ref;        // objects live in one apartment: a plain counter
};

// Valid only for a pointer to ITarvex_iface. The offset of that member is subtracted, so a pointer
// to IUnknown_inner passed here would yield a wrong object address.
CTarvex* impl_from_ITarvex(ITarvex* iface) { return CONTAINING_RECORD(iface, CTarvex, ITarvex_iface); }

CTarvex* impl_from_IUnknown(IUnknown* iface) { return CONTAINING_RECORD(iface, CTarvex, IUnknown_inner); }

// IUnknown, non-delegating

HRESULT STDMETHODCALLTYPE inner_QueryInterface(IUnknown* iface, REFIID riid, void** ppv) {
    CTarvex* This = impl_from_IUnknown(iface);
    if (!ppv)
        return E_POINTER;
    // Only this function hands out IUnknown_inner. An outer object needs it to control the
    // lifetime of the aggregated object, while a query through ITarvex goes to the outer object
    // instead.
    if (IsEqualIID(riid, IID_IUnknown)) {
        *ppv = &This->IUnknown_inner;
    } else if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_ITarvex)) {
        *ppv = &This->ITarvex_iface;
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The reference is taken through the pointer being returned, not on ref directly. For ITarvex
    // that leads to tarvex_AddRef and so to the controlling unknown, which is also where the
    // client's later Release will arrive. The cast from void* holds because a COM interface starts
    // with the three IUnknown slots.
    IUnknown_AddRef(static_cast<IUnknown*>(*ppv));
    return S_OK;
}

ULONG STDMETHODCALLTYPE inner_AddRef(IUnknown* iface) { return ++impl_from_IUnknown(iface)->ref; }

ULONG STDMETHODCALLTYPE inner_Release(IUnknown* iface) {
    CTarvex* This = impl_from_IUnknown(iface);
    // The new count is kept in a local because This no longer exists when it is returned.
    const ULONG ref = --This->ref;
    if (ref == 0) {
        delete This;
        // Balances the Lock in CTarvex_Create. It follows the delete so that the module still
        // counts the object while it is being destroyed.
        g_module.Unlock();
    }
    return ref;
}

const IUnknownVtbl inner_vtbl = {
    inner_QueryInterface,
    inner_AddRef,
    inner_Release,
};

// IUnknown of ITarvex, delegating

HRESULT STDMETHODCALLTYPE tarvex_QueryInterface(ITarvex* iface, REFIID riid, void** ppv) {
    // Without aggregation outer is the object's own IUnknown_inner, so this ends in
    // inner_QueryInterface. With aggregation the outer object answers, which gives all its
    // interfaces one common identity.
    return IUnknown_QueryInterface(impl_from_ITarvex(iface)->outer, riid, ppv);
}

ULONG STDMETHODCALLTYPE tarvex_AddRef(ITarvex* iface) { return IUnknown_AddRef(impl_from_ITarvex(iface)->outer); }

ULONG STDMETHODCALLTYPE tarvex_Release(ITarvex* iface) { return IUnknown_Release(impl_from_ITarvex(iface)->outer); }

// IDispatch, from the type library

HRESULT STDMETHODCALLTYPE tarvex_GetTypeInfoCount(ITarvex*, UINT* pctinfo) {
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE tarvex_GetTypeInfo(ITarvex*, UINT iTInfo, LCID, ITypeInfo** ppTInfo) {
    if (!ppTInfo)
        return E_POINTER;
    *ppTInfo = nullptr;
    // Index 0 is the only one, in line with the count of 1 from tarvex_GetTypeInfoCount.
    if (iTInfo != 0)
        return DISP_E_BADINDEX;
    const TarvexTypeInfo* info = nullptr;
    const HRESULT hr = GetTarvexTypeInfo(&info);
    if (FAILED(hr))
        return hr;
    // info keeps its own pointer for later calls, so the caller gets a reference of its own to
    // release.
    ITypeInfo_AddRef(info->typeInfo);
    *ppTInfo = info->typeInfo;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE tarvex_GetIDsOfNames(ITarvex*, REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                               DISPID* rgDispId) {
    // IDispatch reserves riid and requires IID_NULL in it.
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    // The order matters: the search reads rgszNames only after the null test has passed. It looks
    // for a null entry among the names, so with three names and the second one null it stops at
    // index 1, which is not the end, and the call is refused before the type library reads the
    // names.
    if (!rgszNames || !rgDispId || cNames == 0 ||
        std::find(rgszNames, rgszNames + cNames, nullptr) != rgszNames + cNames)
        return E_INVALIDARG;
    const TarvexTypeInfo* info = nullptr;
    const HRESULT hr = GetTarvexTypeInfo(&info);
    if (FAILED(hr))
        return hr;
    return ITypeInfo_GetIDsOfNames(info->typeInfo, rgszNames, cNames, rgDispId);
}

HRESULT STDMETHODCALLTYPE tarvex_Invoke(ITarvex* iface, DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                                        DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                        UINT* puArgErr) {
    const TarvexTypeInfo* info = nullptr;
    const HRESULT hr = GetTarvexTypeInfo(&info);
    if (FAILED(hr))
        return hr;
    // The signatures belong to the same type information and carry the vtable offsets of the
    // methods. iface goes along as the object to call them on.
    return InvokeTarvex(info->typeInfo, info->signatures, iface, dispIdMember, riid, wFlags, pDispParams, pVarResult,
                        pExcepInfo, puArgErr);
}

// ITarvex

HRESULT STDMETHODCALLTYPE tarvex_FindBusSystems(ITarvex*, ULONG* ulNoBusses, eErrors* ulErrCode) {
    // On a failure of the library the count is still written: 0, or whatever the library had
    // stored by then.
    return QueryCount(ulNoBusses, ulErrCode, [](tarvex::u32* count) { return tarvex::FindBusSystems(count); });
}

HRESULT STDMETHODCALLTYPE tarvex_GetNoNets(ITarvex*, ULONG ulBusIdx, ULONG* ulNoNets, eErrors* ulErrCode) {
    return QueryCount(ulNoNets, ulErrCode, [&](tarvex::u32* count) { return tarvex::GetNoNets(ulBusIdx, count); });
}

HRESULT STDMETHODCALLTYPE tarvex_GetNetName(ITarvex*, ULONG ulBusIdx, ULONG ulNetIdx, BSTR* strNetName,
                                            eErrors* ulErrCode) {
    // Both pointers are checked before the library is called, because ulErrCode is written
    // straight after the call and strNetName at the end.
    if (!AllPresent(strNetName, ulErrCode))
        return E_POINTER;
    // The last byte stays NUL whatever the library writes.
    char name[124] = {};
    *ulErrCode = MapResult(tarvex::GetNetName(ulBusIdx, ulNetIdx, name, sizeof name - 1));
    // The library's refusal is a valid answer, so the method succeeds and hands out no text.
    // Callers have to look at ulErrCode before they use strNetName.
    if (*ulErrCode != ER_Ok)
        return S_OK;
    // The library is told of 123 bytes and the conversion of all 124, so name[123], still zero
    // from the initializer, is within reach as a terminator.
    BSTR text = AnsiToBstr(name, sizeof name);
    if (!text)
        return E_OUTOFMEMORY;
    *strNetName = text;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE tarvex_GetCanBusPower(ITarvex*, ULONG ulBusIdx, unsigned char* bOn, eErrors* ulErrCode) {
    // CallLibrary checks ulErrCode alone, and the library writes through bOn directly.
    if (!bOn)
        return E_POINTER;
    return CallLibrary(ulErrCode, [&] { return tarvex::GetCanBusPower(ulBusIdx, bOn); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetCanBusPower(ITarvex*, ULONG ulBusIdx, unsigned char bOn, eErrors* ulErrCode) {
    return CallLibrary(ulErrCode, [&] { return tarvex::SetCanBusPower(ulBusIdx, bOn); });
}

HRESULT STDMETHODCALLTYPE tarvex_Init(ITarvex*, ULONG ulBusIdx, BSTR strNetName, eErrors* ulErrCode) {
    // CallLibrary would find this too, but only after the text had been converted.
    if (!ulErrCode)
        return E_POINTER;
    // Owns the converted text until the method returns, which covers the library call that reads
    // it.
    std::unique_ptr<char[]> netName;
    // A null BSTR skips the conversion and reaches the library as a null pointer. If the
    // conversion itself fails, the library is not called and ulErrCode stays unwritten.
    if (strNetName) {
        const HRESULT hr = BstrToAnsi(strNetName, &netName);
        if (FAILED(hr))
            return hr;
    }
    return CallLibrary(ulErrCode, [&] { return tarvex::Init(ulBusIdx, netName.get()); });
}

HRESULT STDMETHODCALLTYPE tarvex_Exit(ITarvex*, ULONG ulBusIdx, eErrors* ulErrCode) {
    return CallLibrary(ulErrCode, [&] { return tarvex::Exit(ulBusIdx); });
}

HRESULT STDMETHODCALLTYPE tarvex_GetBusState(ITarvex*, ULONG ulBusIdx, eBusState* ulBusState, eErrors* ulErrCode) {
    if (!AllPresent(ulBusState, ulErrCode))
        return E_POINTER;
    // Preset so that a library call which fails without storing a state reports BS_Error. A state
    // above BS_MeasurementRunning is turned into BS_Error as well, so the caller receives no
    // number beyond the highest one accepted here.
    tarvex::u32 state = BS_Error;
    *ulErrCode = MapResult(tarvex::GetBusState(ulBusIdx, &state));
    *ulBusState = state <= BS_MeasurementRunning ? static_cast<eBusState>(state) : BS_Error;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE tarvex_GetNoModules(ITarvex*, ULONG ulBusIdx, ULONG* ulNoModules, eErrors* ulErrCode) {
    return QueryCount(ulNoModules, ulErrCode,
                      [&](tarvex::u32* count) { return tarvex::GetNoModules(ulBusIdx, count); });
}

HRESULT STDMETHODCALLTYPE tarvex_GetModuleInformation(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx,
                                                      tagModuleInf_atl* moduleInf, eErrors* ulErrCode) {
    if (!AllPresent(moduleInf, ulErrCode))
        return E_POINTER;
    // The fetch runs the lambda on the library's record to copy it into the caller's structure.
    // The lambda's result tells the fetch whether the fields could be written.
    return FetchModuleFields(ulBusIdx, ulModuleIdx, ulErrCode, [&](const tarvex::ModuleInf& info) {
        if (!WriteModuleFields(info, &moduleInf->lNodeId, &moduleInf->strSerNo, &moduleInf->strRevNo,
                               &moduleInf->lAPType, &moduleInf->lDeviceErrorStatus, &moduleInf->lModuleUpToDate,
                               &moduleInf->lIDSSuplyVoltage, &moduleInf->lIDSFilterFrequency, &moduleInf->lShuntChannel,
                               &moduleInf->fShuntValue, &moduleInf->fFilterFrequency))
            return false;
        // Set here because WriteModuleFields has no parameter for the index. It comes last, so it
        // is not written when the other fields failed.
        moduleInf->lModuleIdx = info.ModuleIdx;
        return true;
    });
}

HRESULT STDMETHODCALLTYPE tarvex_GetChannelInformation(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx,
                                                       tagChannelInf_atl* channelInf, eErrors* ulErrCode) {
    if (!AllPresent(channelInf, ulErrCode))
        return E_POINTER;
    // Same course as for a module: the shared writer first, then the two indices that only the
    // structure has room for.
    return FetchChannelFields(ulBusIdx, ulModuleIdx, ulChannelIdx, ulErrCode, [&](const tarvex::ChannelInf& info) {
        if (!WriteChannelFields(info, &channelInf->lIDSSensorType, &channelInf->fZeroValue, &channelInf->fKFactor,
                                &channelInf->fBridgeFactor, &channelInf->fEndScale, &channelInf->strMeasureUnit,
                                &channelInf->lActiveForMeasurement, &channelInf->lSetZeroLocked))
            return false;
        channelInf->lModuleIdx = info.ModuleIdx;
        channelInf->lChannelIdx = info.ChannelIdx;
        return true;
    });
}

HRESULT STDMETHODCALLTYPE tarvex_GetLongModuleInformation(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG* ulNodeId,
                                                          BSTR* strSerNo, BSTR* strRevNo, ULONG* ulAPType,
                                                          ULONG* ulDeviceErrorStatus, ULONG* ulModuleUpToDate,
                                                          ULONG* ulIDSSuplyVoltage, ULONG* ulIDSFilterFrequency,
                                                          ULONG* ulShuntChannel, float* fShuntValue,
                                                          float* fFilterFrequency, eErrors* ulErrCode) {
    // The writer gets these pointers one by one, so a single null among them refuses the whole
    // call before the library is asked.
    if (!AllPresent(ulNodeId, strSerNo, strRevNo, ulAPType, ulDeviceErrorStatus, ulModuleUpToDate, ulIDSSuplyVoltage,
                    ulIDSFilterFrequency, ulShuntChannel, fShuntValue, fFilterFrequency, ulErrCode))
        return E_POINTER;
    return FetchModuleFields(ulBusIdx, ulModuleIdx, ulErrCode, [&](const tarvex::ModuleInf& info) {
        // Shares its writer with tarvex_GetModuleInformation, so both give the same values.
        // Several neighbouring parameters are ULONG*, and the compiler would not notice two of
        // them being swapped.
        return WriteModuleFields(info, ulNodeId, strSerNo, strRevNo, ulAPType, ulDeviceErrorStatus, ulModuleUpToDate,
                                 ulIDSSuplyVoltage, ulIDSFilterFrequency, ulShuntChannel, fShuntValue,
                                 fFilterFrequency);
    });
}

HRESULT STDMETHODCALLTYPE tarvex_GetLongChannelInformation(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx,
                                                           ULONG ulChannelIdx, ULONG* ulIDSSensorType,
                                                           float* fZeroValue, float* fKFactor, float* fBridgeFactor,
                                                           float* fEndScale, BSTR* strMesureUnit,
                                                           ULONG* ulActiveForMeasurement, ULONG* ulSetZeroLocked,
                                                           eErrors* ulErrCode) {
    if (!AllPresent(ulIDSSensorType, fZeroValue, fKFactor, fBridgeFactor, fEndScale, strMesureUnit,
                    ulActiveForMeasurement, ulSetZeroLocked, ulErrCode))
        return E_POINTER;
    // The caller passes the module and channel indices itself, so unlike the structure variant
    // this one does not return them.
    return FetchChannelFields(ulBusIdx, ulModuleIdx, ulChannelIdx, ulErrCode, [&](const tarvex::ChannelInf& info) {
        return WriteChannelFields(info, ulIDSSensorType, fZeroValue, fKFactor, fBridgeFactor, fEndScale, strMesureUnit,
                                  ulActiveForMeasurement, ulSetZeroLocked);
    });
}

HRESULT STDMETHODCALLTYPE tarvex_SetSupplyVoltage(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulSublyVoltage,
                                                  eErrors* ulErrCode) {
    // This and the setters down to tarvex_SetMaxValsInBuffer pass their values on unchecked and
    // leave it to the library to judge them. With a null ulErrCode the lambda never runs, so
    // nothing is changed on the device without a place to report the result.
    return CallLibrary(ulErrCode, [&] { return tarvex::SetSupplyVoltage(ulBusIdx, ulModuleIdx, ulSublyVoltage); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetIDSFilterFrequency(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx,
                                                       ULONG ulIDSFilterFrequency, eErrors* ulErrCode) {
    return CallLibrary(ulErrCode,
                       [&] { return tarvex::SetIDSFilterFrequency(ulBusIdx, ulModuleIdx, ulIDSFilterFrequency); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetFilterFrequency(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, float fFilterFrequency,
                                                    eErrors* ulErrCode) {
    return CallLibrary(ulErrCode, [&] { return tarvex::SetFilterFrequency(ulBusIdx, ulModuleIdx, fFilterFrequency); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetShuntValue(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, float fShuntValue,
                                               eErrors* ulErrCode) {
    return CallLibrary(ulErrCode, [&] { return tarvex::SetShuntValue(ulBusIdx, ulModuleIdx, fShuntValue); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetDoShunt(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulShuntChannel,
                                            eErrors* ulErrCode) {
    return CallLibrary(ulErrCode, [&] { return tarvex::SetDoShunt(ulBusIdx, ulModuleIdx, ulShuntChannel); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetZero(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulZeroChannel,
                                         eErrors* ulErrCode) {
    return CallLibrary(ulErrCode, [&] { return tarvex::SetZero(ulBusIdx, ulModuleIdx, ulZeroChannel); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetKFactorResistor(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx,
                                                    float fKFactor, eErrors* ulErrCode) {
    // The indices share one type, so only their order, bus, module, channel, tells them apart.
    return CallLibrary(ulErrCode,
                       [&] { return tarvex::SetKFactorResistor(ulBusIdx, ulModuleIdx, ulChannelIdx, fKFactor); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetBridgeFactorResistor(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx,
                                                         ULONG ulChannelIdx, float fBridgeFactor, eErrors* ulErrCode) {
    return CallLibrary(
        ulErrCode, [&] { return tarvex::SetBridgeFactorResistor(ulBusIdx, ulModuleIdx, ulChannelIdx, fBridgeFactor); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetSensorType(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx,
                                               ULONG ulIDSSensorType, eErrors* ulErrCode) {
    return CallLibrary(ulErrCode,
                       [&] { return tarvex::SetSensorType(ulBusIdx, ulModuleIdx, ulChannelIdx, ulIDSSensorType); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetActiveForMeasurement(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx,
                                                         ULONG ulChannelIdx, unsigned char bActivate,
                                                         eErrors* ulErrCode) {
    return CallLibrary(ulErrCode,
                       [&] { return tarvex::SetActiveForMeasurement(ulBusIdx, ulModuleIdx, ulChannelIdx, bActivate); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetZeroValue(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx,
                                              float fZeroValue, eErrors* ulErrCode) {
    return CallLibrary(ulErrCode,
                       [&] { return tarvex::SetZeroValue(ulBusIdx, ulModuleIdx, ulChannelIdx, fZeroValue); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetZeroSetLocked(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx,
                                                  unsigned char bLocked, eErrors* ulErrCode) {
    return CallLibrary(ulErrCode,
                       [&] { return tarvex::SetZeroSetLocked(ulBusIdx, ulModuleIdx, ulChannelIdx, bLocked); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetMaxValsInBuffer(ITarvex*, ULONG ulBusIdx, ULONG ulVals, eErrors* ulErrCode) {
    return CallLibrary(ulErrCode, [&] { return tarvex::SetMaxValsInBuffer(ulBusIdx, ulVals); });
}

HRESULT STDMETHODCALLTYPE tarvex_SetMeasureRate(ITarvex*, ULONG ulBusIdx, eMeasureRates ulMeasureRate,
                                                eErrors* ulErrCode) {
    if (!ulErrCode)
        return E_POINTER;
    // An enumeration parameter can hold any 32-bit number. As an unsigned value -1 becomes
    // 4294967295, so the one comparison with MR_HERTZ_1 refuses negative numbers as well as those
    // that are too large.
    const auto rate = static_cast<tarvex::u32>(ulMeasureRate);
    if (rate > MR_HERTZ_1) {
        *ulErrCode = ER_ValueOutOfRange;
        // Reported the way a refusal by the library would be: the call succeeds and the reason is
        // in ulErrCode.
        return S_OK;
    }
    return CallLibrary(ulErrCode, [&] { return tarvex::SetMeasureRate(ulBusIdx, rate); });
}

HRESULT STDMETHODCALLTYPE tarvex_Measure(ITarvex*, ULONG ulBusIdx, unsigned char bOn, eErrors* ulErrCode) {
    return CallLibrary(ulErrCode, [&] { return tarvex::Measure(ulBusIdx, bOn); });
}

HRESULT STDMETHODCALLTYPE tarvex_GetValueCount(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx,
                                               ULONG* ulValueCount, eErrors* ulErrCode) {
    return QueryCount(ulValueCount, ulErrCode, [&](tarvex::u32* count) {
        return tarvex::GetValueCount(ulBusIdx, ulModuleIdx, ulChannelIdx, count);
    });
}

HRESULT STDMETHODCALLTYPE tarvex_GetValues(ITarvex*, ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx,
                                           ULONG ulCount, VARIANT* farValues, VARIANT* byarStati, eErrors* ulErrCode) {
    if (!AllPresent(farValues, byarStati, ulErrCode))
        return E_POINTER;
    // Holds the raw values and status bytes for the duration of the call. The arrays handed out
    // are filled from it element by element, so they do not depend on it afterwards.
    ValueBuffers buffers;
    if (!buffers.Allocate(ulCount)) {
        *ulErrCode = ER_ValueOutOfRange;
        // S_FALSE tells the caller that farValues and byarStati were not filled.
        return S_FALSE;
    }
    *ulErrCode = MapResult(
        tarvex::GetValues(ulBusIdx, ulModuleIdx, ulChannelIdx, buffers.values.get(), buffers.stati.get(), ulCount));
    // A count of 0 still goes to the library, so ulErrCode carries its verdict on the indices even
    // though there is nothing to hand out.
    if (*ulErrCode != ER_Ok || ulCount == 0)
        return S_FALSE;

    // The values have left the library: from here on a failure must reach the caller as one,
    // or it would take the call for one that found nothing to hand out.
    HRESULT hr = S_OK;
    SAFEARRAY* values = VariantArray(
        ulCount,
        [&](VARIANT& element, ULONG i) {
            // Each element is a VARIANT of its own, so its type has to be set along with its
            // value. A ulCount of 3 gives three VT_R4 elements here and three VT_UI1 elements in
            // the second array, and index i means the same measurement in both.
            element.vt = VT_R4;
            element.fltVal = buffers.values[i];
        },
        &hr);
    if (!values)
        return hr;
    // Both arrays are built before either is stored, so the caller never receives values without
    // their status bytes.
    SAFEARRAY* stati = VariantArray(
        ulCount,
        [&](VARIANT& element, ULONG i) {
            element.vt = VT_UI1;
            element.bVal = buffers.stati[i];
        },
        &hr);
    if (!stati) {
        // Nobody else knows this array yet, so it has to be freed here.
        SafeArrayDestroy(values);
        return hr;
    }
    StoreArray(farValues, values);
    StoreArray(byarStati, stati);
    return S_OK;
}

// The order is the binary interface and has to follow ITarvexVtbl. Methods such as
// tarvex_GetNoNets and tarvex_GetNoModules have the same signature, so swapping them would compile
// and call the wrong one. The IUnknown entries stand without a Barrier, which accepts only
// functions returning HRESULT and so could not wrap AddRef or Release.
const ITarvexVtbl tarvex_vtbl = {
    tarvex_QueryInterface,
    tarvex_AddRef,
    tarvex_Release,
    Barrier<tarvex_GetTypeInfoCount>::call,
    Barrier<tarvex_GetTypeInfo>::call,
    Barrier<tarvex_GetIDsOfNames>::call,
    Barrier<tarvex_Invoke>::call,
    Barrier<tarvex_FindBusSystems>::call,
    Barrier<tarvex_GetNoNets>::call,
    Barrier<tarvex_GetNetName>::call,
    Barrier<tarvex_GetCanBusPower>::call,
    Barrier<tarvex_SetCanBusPower>::call,
    Barrier<tarvex_Init>::call,
    Barrier<tarvex_Exit>::call,
    Barrier<tarvex_GetBusState>::call,
    Barrier<tarvex_GetNoModules>::call,
    Barrier<tarvex_GetModuleInformation>::call,
    Barrier<tarvex_GetChannelInformation>::call,
    Barrier<tarvex_GetLongModuleInformation>::call,
    Barrier<tarvex_GetLongChannelInformation>::call,
    Barrier<tarvex_SetSupplyVoltage>::call,
    Barrier<tarvex_SetIDSFilterFrequency>::call,
    Barrier<tarvex_SetFilterFrequency>::call,
    Barrier<tarvex_SetShuntValue>::call,
    Barrier<tarvex_SetDoShunt>::call,
    Barrier<tarvex_SetZero>::call,
    Barrier<tarvex_SetKFactorResistor>::call,
    Barrier<tarvex_SetBridgeFactorResistor>::call,
    Barrier<tarvex_SetSensorType>::call,
    Barrier<tarvex_SetActiveForMeasurement>::call,
    Barrier<tarvex_SetZeroValue>::call,
    Barrier<tarvex_SetZeroSetLocked>::call,
    Barrier<tarvex_SetMaxValsInBuffer>::call,
    Barrier<tarvex_SetMeasureRate>::call,
    Barrier<tarvex_Measure>::call,
    Barrier<tarvex_GetValueCount>::call,
    Barrier<tarvex_GetValues>::call,
};

}  // namespace

HRESULT CTarvex_Create(IUnknown* outer, IUnknown** inner) {
    // The nothrow form turns a lack of memory into a null pointer, since this function has no
    // Barrier around it. The members start out uninitialized, so each of them is set below before
    // the object is handed out.
    auto* object = new (std::nothrow) CTarvex;
    if (!object)
        return E_OUTOFMEMORY;
    // The interface structures declare lpVtbl as pointing to a non-const table. The cast only
    // satisfies that type, and the table is shared by all objects.
    object->ITarvex_iface.lpVtbl = const_cast<ITarvexVtbl*>(&tarvex_vtbl);
    object->IUnknown_inner.lpVtbl = const_cast<IUnknownVtbl*>(&inner_vtbl);
    object->outer = outer ? outer : &object->IUnknown_inner;
    // This first reference belongs to the pointer returned in inner. Releasing it, with no others
    // taken, destroys the object.
    object->ref = 1;
    // Done only once the object exists, so that each Lock has its Unlock in inner_Release.
    g_module.Lock();
    *inner = &object->IUnknown_inner;
    return S_OK;
}
