// The library's module and channel records as ITarvex hands them out: field by field,
// into the record form and the long form alike, and only after the library answered ER_Ok.
#pragma once

#include "ResultMapping.h"
#include "TarvexAuto.h"
#include "TextConversion.h"
#include "device/TarvexLibrary.h"

inline BSTR RecordText(const char (&field)[tarvex::kRecordTextLength]) { return AnsiToBstr(field, sizeof field); }

// The fields of a module record, in the record form and the long form alike; both texts or neither.
template <typename Integer>
bool WriteModuleFields(const tarvex::ModuleInf& info, Integer* nodeId, BSTR* serNo, BSTR* revNo, Integer* apType,
                       Integer* deviceErrorStatus, Integer* moduleUpToDate, Integer* supplyVoltage,
                       Integer* idsFilterFrequency, Integer* shuntChannel, float* shuntValue, float* filterFrequency) {
    BSTR serNoText = RecordText(info.SerNo);
    BSTR revNoText = RecordText(info.RevNo);
    if (!serNoText || !revNoText) {
        SysFreeString(serNoText);
        SysFreeString(revNoText);
        return false;
    }
    *nodeId = info.NodeId;
    *serNo = serNoText;
    *revNo = revNoText;
    *apType = info.APType;
    *deviceErrorStatus = info.DeviceErrorStatus;
    *moduleUpToDate = info.ModuleUpToDate;
    *supplyVoltage = info.IDSSupplyVoltage;
    *idsFilterFrequency = info.IDSFilterFrequency;
    *shuntChannel = info.ShuntChannel;
    *shuntValue = info.ShuntValue;
    *filterFrequency = info.FilterFrequency;
    return true;
}

// The fields of a channel record, in the record form and the long form alike.
template <typename Integer>
bool WriteChannelFields(const tarvex::ChannelInf& info, Integer* sensorType, float* zeroValue, float* kFactor,
                        float* bridgeFactor, float* endScale, BSTR* measureUnit, Integer* activeForMeasurement,
                        Integer* setZeroLocked) {
    BSTR unit = RecordText(info.MeasureUnit);
    if (!unit)
        return false;
    *sensorType = info.IDSSensorType;
    *zeroValue = info.ZeroValue;
    *kFactor = info.KFactor;
    *bridgeFactor = info.BridgeFactor;
    *endScale = info.EndScale;
    *measureUnit = unit;
    *activeForMeasurement = info.ActiveForMeasurement;
    *setZeroLocked = info.SetZeroLocked;
    return true;
}

// A record fetched from the library: on ER_Ok its fields are written, and only then.
template <typename Record, typename Fetch, typename Write>
HRESULT FetchAndWrite(eErrors* code, Fetch fetch, Write write) {
    Record info{};
    *code = MapResult(fetch(&info));
    if (*code != ER_Ok)
        return S_OK;
    return write(info) ? S_OK : E_OUTOFMEMORY;
}

template <typename Write>
HRESULT FetchModuleFields(ULONG bus, ULONG module, eErrors* code, Write write) {
    return FetchAndWrite<tarvex::ModuleInf>(
        code, [&](tarvex::ModuleInf* info) { return tarvex::GetModuleInformation(bus, module, info); }, write);
}

template <typename Write>
HRESULT FetchChannelFields(ULONG bus, ULONG module, ULONG channel, eErrors* code, Write write) {
    return FetchAndWrite<tarvex::ChannelInf>(
        code, [&](tarvex::ChannelInf* info) { return tarvex::GetChannelInformation(bus, module, channel, info); },
        write);
}
