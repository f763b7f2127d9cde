// The 30 methods of ITarvex in slot order: name, parameters and their types, the return value left out.
#pragma once

// Holds the signatures as text that a test can split to learn how many parameters a method has and
// which are outputs. The position gives the DISPID: entry 0 is DISPID 1, Init is 6 and GetValues
// is 30, so the order must stay. MethodOutputs in InvokeFuzzTest.cpp cuts the list after the first
// parenthesis at each comma followed by a space and looks for a leading [out]; GetNoNets thus
// yields false, true. Other spacing would give wrong flags. Wrapped literals join into one entry,
// so a comma lost between two entries would merge two methods and shift the DISPIDs after them.
inline const char* const kITarvexMethods[] = {
    "FindBusSystems([out] ULONG* ulNoBusses)",
    "GetNoNets(ULONG ulBusIdx, [out] ULONG* ulNoNets)",
    "GetNetName(ULONG ulBusIdx, ULONG ulNetIdx, [out] BSTR* strNetName)",
    "GetCanBusPower(ULONG ulBusIdx, [out] unsigned char* bOn)",
    "SetCanBusPower(ULONG ulBusIdx, unsigned char bOn)",
    "Init(ULONG ulBusIdx, BSTR strNetName)",
    "Exit(ULONG ulBusIdx)",
    "GetBusState(ULONG ulBusIdx, [out] eBusState* ulBusState)",
    "GetNoModules(ULONG ulBusIdx, [out] ULONG* ulNoModules)",
    "GetModuleInformation(ULONG ulBusIdx, ULONG ulModuleIdx, [out] tagModuleInf_atl* moduleInf)",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one signature, wrapped
    "GetChannelInformation(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, [out] tagChannelInf_atl* "
    "channelInf)",
    "GetLongModuleInformation(ULONG ulBusIdx, ULONG ulModuleIdx, [out] ULONG* ulNodeId, [out] BSTR* strSerNo, "
    "[out] BSTR* strRevNo, [out] ULONG* ulAPType, [out] ULONG* ulDeviceErrorStatus, [out] ULONG* "
    "ulModuleUpToDate, [out] ULONG* ulIDSSuplyVoltage, [out] ULONG* ulIDSFilterFrequency, [out] ULONG* "
    "ulShuntChannel, [out] float* fShuntValue, [out] float* fFilterFrequency)",
    "GetLongChannelInformation(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, [out] ULONG* "
    "ulIDSSensorType, [out] float* fZeroValue, [out] float* fKFactor, [out] float* fBridgeFactor, [out] float* "
    "fEndScale, [out] BSTR* strMesureUnit, [out] ULONG* ulActiveForMeasurement, [out] ULONG* ulSetZeroLocked)",
    "SetSupplyVoltage(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulSublyVoltage)",
    "SetIDSFilterFrequency(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulIDSFilterFrequency)",
    "SetFilterFrequency(ULONG ulBusIdx, ULONG ulModuleIdx, float fFilterFrequency)",
    "SetShuntValue(ULONG ulBusIdx, ULONG ulModuleIdx, float fShuntValue)",
    "SetDoShunt(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulShuntChannel)",
    "SetZero(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulZeroChannel)",
    "SetKFactorResistor(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, float fKFactor)",
    "SetBridgeFactorResistor(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, float fBridgeFactor)",
    "SetSensorType(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, ULONG ulIDSSensorType)",
    "SetActiveForMeasurement(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, unsigned char bActivate)",
    "SetZeroValue(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, float fZeroValue)",
    "SetZeroSetLocked(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, unsigned char bLocked)",
    "SetMaxValsInBuffer(ULONG ulBusIdx, ULONG ulVals)",
    "SetMeasureRate(ULONG ulBusIdx, eMeasureRates ulMeasureRate)",
    "Measure(ULONG ulBusIdx, unsigned char bOn)",
    "GetValueCount(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, [out] ULONG* ulValueCount)",
    "GetValues(ULONG ulBusIdx, ULONG ulModuleIdx, ULONG ulChannelIdx, ULONG ulCount, [out] VARIANT* farValues, "
    "[out] VARIANT* byarStati)",
};
