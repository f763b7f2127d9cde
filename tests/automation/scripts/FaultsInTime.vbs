' A script meets each fault in time of scenarios/faults.txt: the codes TarvexAuto hands
' on and the status bytes of its values. Wine's cscript ends an unhandled error silently
' with exit code 0: every call is checked here, the last line says PASS, and the exit code
' counts the failures.
Option Explicit
On Error Resume Next

Const ER_Ok = 0, ER_WrongState = 1, ER_InvalidModuleIndex = 4
Const BS_Started = 0, BS_Initializing = 1, BS_Initialized = 2, BS_ReadyForMeasurement = 3
Const BS_MeasurementRunning = 4, BS_Error = 5
Const MR_HERTZ_300 = 0
Const STATUS_INDEX = 63, STATUS_RANGE = 64, STATUS_GAP = 128
' At 300 Hz the readings of 200 ms to 400 ms are samples 60 to 119; module 1 answers again at 600 ms.
Const MARKED_FROM = 60, MARKED_TO = 120, RETURN_SAMPLE = 180

Dim failures : failures = 0

Sub Expect(what, actual, expected)
    If Err.Number <> 0 Then
        WScript.Echo "FAIL " & what & ": error " & Err.Number & " " & Err.Description
        failures = failures + 1
        Err.Clear
    ElseIf actual <> expected Then
        WScript.Echo "FAIL " & what & ": " & actual & " <> " & expected
        failures = failures + 1
    End If
End Sub

Sub Pause(milliseconds)
    Dim start
    start = Timer
    Do While (Timer - start) * 1000 < milliseconds And Timer >= start
    Loop
End Sub

Dim tarvex, state, count, values, stati, code, i, channel, marked, expected
Set tarvex = CreateObject("TarvexAuto.Tarvex")
Expect "CreateObject", Err.Number, 0

Function WaitWhile(bus, oldState)
    Dim polls
    state = oldState
    For polls = 1 To 250
        tarvex.GetBusState bus, state
        If state <> oldState Then Exit For
        Pause 20
    Next
    WaitWhile = state
End Function

Function WaitForModule1(wanted)
    Dim polls
    For polls = 1 To 250
        code = tarvex.GetValueCount(0, 1, 0, count)
        If code = wanted Then Exit For
        Pause 20
    Next
    WaitForModule1 = code
End Function

Sub BringUp(bus)
    Expect "Init " & bus, tarvex.Init(bus, ""), ER_Ok
    Expect "bus " & bus & " up", WaitWhile(bus, BS_Initializing), BS_Initialized
    Expect "SetMaxValsInBuffer", tarvex.SetMaxValsInBuffer(bus, 2000), ER_Ok
    Expect "SetMeasureRate", tarvex.SetMeasureRate(bus, MR_HERTZ_300), ER_Ok
    Expect "Measure on", tarvex.Measure(bus, 1), ER_Ok
    Expect "measuring", WaitWhile(bus, BS_ReadyForMeasurement), BS_MeasurementRunning
End Sub

' Bus 0: module 1 drops out and comes back; module 0's readings go over and under range.
BringUp 0
Expect "module 1 drops out", WaitForModule1(ER_InvalidModuleIndex), ER_InvalidModuleIndex
Expect "module 1 comes back", WaitForModule1(ER_Ok), ER_Ok
Pause 100
Expect "Measure off", tarvex.Measure(0, 0), ER_Ok
Expect "stopped", WaitWhile(0, BS_MeasurementRunning), BS_ReadyForMeasurement

Dim readings : readings = Array(2.5, -2.5, 5, 1.5)
For channel = 0 To 3
    Expect "GetValueCount 0/" & channel, tarvex.GetValueCount(0, 0, channel, count), ER_Ok
    Expect "enough values 0/" & channel, count > MARKED_TO, True
    Expect "GetValues 0/" & channel, tarvex.GetValues(0, 0, channel, count, values, stati), ER_Ok
    For i = 0 To count - 1
        marked = channel < 3 And i >= MARKED_FROM And i < MARKED_TO
        If marked Then expected = readings(channel) Else expected = 1.5
        Expect "value " & i & " of 0/" & channel, values(i), expected
        Expect "range mark of " & i & " of 0/" & channel, (stati(i) And STATUS_RANGE) <> 0, marked
        Expect "index of " & i & " of 0/" & channel, stati(i) And STATUS_INDEX, i Mod 64
    Next
Next

Expect "GetValueCount 1/0", tarvex.GetValueCount(0, 1, 0, count), ER_Ok
Expect "GetValues 1/0", tarvex.GetValues(0, 1, 0, count, values, stati), ER_Ok
For i = 0 To MARKED_FROM - 1
    Expect "status " & i & " of 1/0", stati(i), i Mod 64
Next
Expect "gap after the drop-out", stati(MARKED_FROM), (RETURN_SAMPLE Mod 64) Or STATUS_GAP
Expect "Exit 0", tarvex.Exit(0), ER_Ok

' Bus 1 goes bus-off 300 ms into its measurement and stays there until Exit and Init.
BringUp 1
Expect "bus-off", WaitWhile(1, BS_MeasurementRunning), BS_Error
Expect "GetValueCount in BS_Error", tarvex.GetValueCount(1, 0, 0, count), ER_WrongState
Expect "Measure off in BS_Error", tarvex.Measure(1, 0), ER_WrongState
Expect "Exit 1", tarvex.Exit(1), ER_Ok
tarvex.GetBusState 1, state
Expect "state after Exit", state, BS_Started
Expect "Init after Exit", tarvex.Init(1, ""), ER_Ok
Expect "bus 1 up again", WaitWhile(1, BS_Initializing), BS_Initialized
tarvex.Exit 1

If failures = 0 Then WScript.Echo "PASS"
WScript.Quit failures
