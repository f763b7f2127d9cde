' Every method that scripts can call, with plain variables for its outputs, on the
' buses of scenarios/client.txt. Wine's cscript ends an unhandled error silently with
' exit code 0: every call is checked here, the last line says PASS, and the exit code
' counts the failures.
Option Explicit
On Error Resume Next

Const ER_Ok = 0, ER_WrongState = 1, ER_InvalidNetIndex = 2, ER_ValueOutOfRange = 6
Const ER_NotPossible = 7, ER_WriteNotSuccessful = 8, ER_Can = 10
Const BS_Started = 0, BS_Initializing = 1, BS_Initialized = 2, BS_ReadyForMeasurement = 3
Const BS_MeasurementRunning = 4, BS_Error = 5
Const MR_HERTZ_300 = 0, MR_HERTZ_COUNT_ENTRIES = 15

Dim failures : failures = 0

Sub Expect(what, actual, expected)
    If Err.Number <> 0 Then
        WScript.Echo "FAIL " & what & ": error " & Err.Number & " " & Err.Description
        failures = failures + 1
        Err.Clear
    ElseIf TypeName(actual) <> TypeName(expected) And Not (IsNumeric(actual) And IsNumeric(expected)) Then
        WScript.Echo "FAIL " & what & ": " & TypeName(actual) & " <> " & TypeName(expected)
        failures = failures + 1
    ElseIf actual <> expected Then
        WScript.Echo "FAIL " & what & ": " & actual & " <> " & expected
        failures = failures + 1
    End If
End Sub

' WScript.Sleep, or where the host has none (Wine's cscript) a wait on the clock.
Sub Pause(milliseconds)
    Dim start
    On Error Resume Next
    WScript.Sleep milliseconds
    If Err.Number = 0 Then Exit Sub
    Err.Clear
    start = Timer
    Do While (Timer - start) * 1000 < milliseconds And Timer >= start
    Loop
End Sub

Function WaitWhile(tarvex, bus, oldState)
    Dim state, i
    state = oldState
    For i = 1 To 100
        tarvex.GetBusState bus, state
        If state <> oldState Then Exit For
        Pause 20
    Next
    WaitWhile = state
End Function

Dim tarvex, versioned, r, n, s, name, power
Set tarvex = CreateObject("TarvexAuto.Tarvex")
Expect "CreateObject TarvexAuto.Tarvex", IsObject(tarvex), True
Set versioned = CreateObject("TarvexAuto.Tarvex.1")
Expect "CreateObject TarvexAuto.Tarvex.1", IsObject(versioned), True

r = versioned.FindBusSystems(n) : Expect "FindBusSystems", r, ER_Ok
Expect "FindBusSystems count", n, 3
Expect "count type", TypeName(n), "Long"

r = tarvex.Exit(0) : Expect "Exit", r, ER_Ok
r = tarvex.SetCanBusPower(0, 1) : Expect "SetCanBusPower", r, ER_Ok
power = 7
r = tarvex.GetCanBusPower(0, power) : Expect "GetCanBusPower", r, ER_Ok
Expect "power", power, 1
r = tarvex.GetNoNets(0, n) : Expect "GetNoNets", r, ER_Ok
Expect "nets", n, 2
r = tarvex.GetNetName(0, 0, name) : Expect "GetNetName", r, ER_Ok
Expect "net name through the ANSI code page", name, "CAN1 Pr" & Chr(252) & "fstand"
r = tarvex.GetNetName(0, 1, name) : Expect "GetNetName 1", r, ER_Ok
Expect "net name 1", name, "CAN1 Backup"
r = tarvex.GetNetName(0, 5, name) : Expect "GetNetName 5", r, ER_InvalidNetIndex
Expect "net name left alone", name, "CAN1 Backup"

Dim bus : bus = 0
r = tarvex.Init(bus, name) : Expect "Init", r, ER_Ok
Expect "bus state after Init", WaitWhile(tarvex, 0, BS_Initializing), BS_Initialized
r = tarvex.GetNoModules(0, n) : Expect "GetNoModules", r, ER_Ok
Expect "modules", n, 2

Dim nodeId, serNo, revNo, apType, errorStatus, upToDate, supply, idsFilter, shuntChannel, shuntValue, filter
r = tarvex.GetLongModuleInformation(0, 0, nodeId, serNo, revNo, apType, errorStatus, upToDate, supply, _
                                    idsFilter, shuntChannel, shuntValue, filter)
Expect "GetLongModuleInformation", r, ER_Ok
Expect "NodeId", nodeId, 7
Expect "SerNo", serNo, "RM210-00042"
Expect "RevNo", revNo, "HW 2.1 FW 1.07"
Expect "APType", apType, 5102
Expect "DeviceErrorStatus", errorStatus, 3
Expect "ModuleUpToDate", upToDate, 0
Expect "IDSSuplyVoltage", supply, 13
Expect "IDSFilterFrequency", idsFilter, 935
Expect "ShuntChannel", shuntChannel, 1
Expect "ShuntValue", shuntValue, 2.5
Expect "ShuntValue type", TypeName(shuntValue), "Single"
Expect "FilterFrequency", filter, 5

Dim sensorType, zero, kFactor, bridge, endScale, unit, active, locked
r = tarvex.GetLongChannelInformation(0, 0, 0, sensorType, zero, kFactor, bridge, endScale, unit, active, locked)
Expect "GetLongChannelInformation", r, ER_Ok
Expect "IDSSensorType", sensorType, 353
Expect "ZeroValue", zero, 0
Expect "KFactor", kFactor, 2
Expect "BridgeFactor", bridge, 4
Expect "EndScale", endScale, 2.5
Expect "MeasureUnit through the ANSI code page", unit, Chr(181) & "m/m"
Expect "ActiveForMeasurement", active, 1
Expect "SetZeroLocked", locked, 0

Dim moduleIdx : moduleIdx = 1
r = tarvex.SetSupplyVoltage(bus, moduleIdx, 11) : Expect "SetSupplyVoltage", r, ER_Ok
r = tarvex.SetIDSFilterFrequency(0, 1, 929) : Expect "SetIDSFilterFrequency", r, ER_Ok
r = tarvex.SetFilterFrequency(0, 1, 123.5) : Expect "SetFilterFrequency", r, ER_Ok
r = tarvex.SetShuntValue(0, 1, -2.25) : Expect "SetShuntValue", r, ER_Ok
r = tarvex.SetDoShunt(0, 1, 2) : Expect "SetDoShunt", r, ER_Ok
r = tarvex.SetZero(0, 1, 1) : Expect "SetZero", r, ER_Ok
r = tarvex.SetZero(0, 0, 1) : Expect "SetZero on a locked channel", r, ER_NotPossible
r = tarvex.SetKFactorResistor(0, 1, 0, 2.5) : Expect "SetKFactorResistor", r, ER_Ok
r = tarvex.SetBridgeFactorResistor(0, 1, 0, 3.5) : Expect "SetBridgeFactorResistor", r, ER_Ok
r = tarvex.SetZeroValue(0, 1, 0, 0.75) : Expect "SetZeroValue", r, ER_Ok
r = tarvex.SetSensorType(0, 1, 2, 353) : Expect "SetSensorType", r, ER_Ok
r = tarvex.SetActiveForMeasurement(0, 1, 2, 0) : Expect "SetActiveForMeasurement", r, ER_Ok
r = tarvex.SetZeroSetLocked(0, 1, 2, 1) : Expect "SetZeroSetLocked", r, ER_Ok

r = tarvex.GetLongModuleInformation(0, 1, nodeId, serNo, revNo, apType, errorStatus, upToDate, supply, _
                                    idsFilter, shuntChannel, shuntValue, filter)
Expect "supply voltage written", supply, 11
Expect "filter code written", idsFilter, 929
Expect "filter frequency written", filter, 123.5
Expect "shunt value written", shuntValue, -2.25
Expect "shunt channel written", shuntChannel, 2
r = tarvex.GetLongChannelInformation(0, 1, 0, sensorType, zero, kFactor, bridge, endScale, unit, active, locked)
Expect "k-factor written", kFactor, 2.5
Expect "bridge factor written", bridge, 3.5
Expect "zero value written", zero, 0.75
r = tarvex.GetLongChannelInformation(0, 1, 2, sensorType, zero, kFactor, bridge, endScale, unit, active, locked)
Expect "sensor type written", sensorType, 353
Expect "unit of the sensor type", unit, "mV/V"
Expect "participation written", active, 0
Expect "zero lock written", locked, 1

r = tarvex.SetMaxValsInBuffer(0, 2000) : Expect "SetMaxValsInBuffer", r, ER_Ok
r = tarvex.SetMeasureRate(0, MR_HERTZ_COUNT_ENTRIES) : Expect "SetMeasureRate 15", r, ER_ValueOutOfRange
r = tarvex.SetMeasureRate(0, MR_HERTZ_300) : Expect "SetMeasureRate", r, ER_Ok
r = tarvex.GetBusState(0, s) : Expect "GetBusState", r, ER_Ok
Expect "ready", s, BS_ReadyForMeasurement

r = tarvex.Measure(0, 1) : Expect "Measure 1", r, ER_Ok
Expect "running", WaitWhile(tarvex, 0, BS_ReadyForMeasurement), BS_MeasurementRunning
Pause 200
r = tarvex.Measure(0, 0) : Expect "Measure 0", r, ER_Ok
Expect "stopped", WaitWhile(tarvex, 0, BS_MeasurementRunning), BS_ReadyForMeasurement

Dim values, stati, count
r = tarvex.GetValueCount(0, 0, 0, count) : Expect "GetValueCount", r, ER_Ok
Expect "enough values", count >= 3, True
r = tarvex.GetValues(0, 0, 0, 3, values, stati) : Expect "GetValues", r, ER_Ok
Expect "values bound", UBound(values), 2
Expect "statuses bound", UBound(stati), 2
Expect "value", values(2), 1.5
Expect "value type", TypeName(values(0)), "Single"
Expect "status", stati(2), 2
Expect "status type", TypeName(stati(0)), "Byte"
r = tarvex.GetValues(0, 0, 0, 2, values, stati) : Expect "GetValues again", r, ER_Ok
Expect "next status", stati(1), 4
Dim none, noStati
r = tarvex.GetValues(0, 0, 0, 0, none, noStati) : Expect "GetValues 0", r, ER_Ok
Expect "no array for count 0", IsEmpty(none), True

n = 99
r = tarvex.GetNoNets(1, n) : Expect "GetNoNets failing", r, ER_Can
Expect "count preset", n, 0
r = tarvex.GetBusState(1, s) : Expect "GetBusState failing", r, ER_Can
Expect "state preset", s, BS_Error
r = tarvex.GetValueCount(2, 7, 0, n) : Expect "library code 7", r, ER_NotPossible
r = tarvex.GetValueCount(2, 8, 0, n) : Expect "library code 8", r, ER_WriteNotSuccessful
r = tarvex.Exit(0) : Expect "Exit at the end", r, ER_Ok
r = tarvex.GetNoModules(0, n) : Expect "GetNoModules after Exit", r, ER_WrongState

If failures = 0 Then WScript.Echo "PASS"
WScript.Quit failures
