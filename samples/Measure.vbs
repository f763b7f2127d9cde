' TarvexAuto sample: find the bus systems, bring bus 0 up, set a measure rate, measure
' for two seconds and print for every channel the number of values and the last value.
'
'   regsvr32 TarvexAuto.dll          (once, beside Tarvex.dll)
'   cscript //nologo Measure.vbs
'
' The 64-bit script host (C:\Windows\System32\cscript.exe, and wscript.exe for a double-clicked
' file) reaches the 32-bit TarvexAuto.dll out of process, through the system's DLL surrogate, when
' the setup's component "64-bit clients" is installed (docs\installer.html gives its registry
' entries for a registration by hand). The first creation then takes about a second.
'
' Every method answers an eErrors code (0 = ER_Ok); outputs come back in the variables
' passed for them. Each value comes with a status byte: bits 0-5 count the samples (modulo 64),
' bit 6 (64) marks a reading over or under range or of a broken sensor, bit 7 (128) a value
' before which values were lost (the buffer was full, or the module did not answer).
Option Explicit
On Error Resume Next

Const ER_Ok = 0, ER_InvalidModuleIndex = 4, ER_InvalidChannelIndex = 5
Const STATUS_RANGE = 64, STATUS_GAP = 128
Const BS_Initializing = 1, BS_Initialized = 2, BS_ReadyForMeasurement = 3, BS_MeasurementRunning = 4
Const MR_HERTZ_50 = 5
Const BUS = 0

Dim tarvex
Set tarvex = CreateObject("TarvexAuto.Tarvex")
If Err.Number <> 0 Then Quit "TarvexAuto.Tarvex cannot be created (is TarvexAuto.dll registered?): " & Err.Description

Sub Quit(message)
    WScript.Echo "Error: " & message
    WScript.Quit 1
End Sub

' Stops the sample when a call failed, naming it.
Sub Check(what, result)
    If Err.Number <> 0 Then Quit what & ": " & Err.Description
    If result <> ER_Ok Then Quit what & " answered code " & result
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

' Polls the bus state every 100 ms until the bus has left oldState (at most 10 s).
Function WaitWhile(oldState)
    Dim state, i
    state = oldState
    For i = 1 To 100
        Check "GetBusState", tarvex.GetBusState(BUS, state)
        If state <> oldState Then Exit For
        Pause 100
    Next
    WaitWhile = state
End Function

' What the status bytes of a channel's values say, for its line.
Function StatusNotes(stati, count)
    Dim i, lost, marked
    lost = 0
    marked = 0
    For i = 0 To count - 1
        If (stati(i) And STATUS_GAP) <> 0 Then lost = lost + 1
        If (stati(i) And STATUS_RANGE) <> 0 Then marked = marked + 1
    Next
    StatusNotes = ""
    If lost > 0 Then StatusNotes = "; values were dropped before " & lost & " of them"
    If marked > 0 Then StatusNotes = StatusNotes & "; " & marked & " over range or from a broken sensor"
End Function

Dim buses, power, modules, moduleIdx, channelIdx, result, count, values, stati
Check "FindBusSystems", tarvex.FindBusSystems(buses)
WScript.Echo "Bus systems: " & buses
If buses = 0 Then Quit "no bus system found"

Check "GetCanBusPower", tarvex.GetCanBusPower(BUS, power)
If power = 0 Then Check "SetCanBusPower", tarvex.SetCanBusPower(BUS, 1)
Check "Init", tarvex.Init(BUS, "")
If WaitWhile(BS_Initializing) <> BS_Initialized Then Quit "bus " & BUS & " did not come up"
Check "SetMaxValsInBuffer", tarvex.SetMaxValsInBuffer(BUS, 1000)
Check "SetMeasureRate", tarvex.SetMeasureRate(BUS, MR_HERTZ_50)
WScript.Echo "Bus " & BUS & " is up; measuring at 50 Hz for two seconds"

Check "Measure on", tarvex.Measure(BUS, 1)
If WaitWhile(BS_ReadyForMeasurement) <> BS_MeasurementRunning Then Quit "measurement did not start"
Pause 2000
Check "Measure off", tarvex.Measure(BUS, 0)
WaitWhile BS_MeasurementRunning

Check "GetNoModules", tarvex.GetNoModules(BUS, modules)
For moduleIdx = 0 To modules - 1
    For channelIdx = 0 To 9
        result = tarvex.GetValueCount(BUS, moduleIdx, channelIdx, count)
        If result = ER_InvalidChannelIndex Then Exit For
        If result = ER_InvalidModuleIndex Then
            WScript.Echo "Module " & moduleIdx & ": not answering (code " & result & ")"
            Exit For
        End If
        Check "GetValueCount", result
        If count > 0 Then
            Check "GetValues", tarvex.GetValues(BUS, moduleIdx, channelIdx, count, values, stati)
            WScript.Echo "Module " & moduleIdx & " channel " & channelIdx & ": " & count & " values, last " & _
                values(count - 1) & StatusNotes(stati, count)
        Else
            WScript.Echo "Module " & moduleIdx & " channel " & channelIdx & ": no values"
        End If
    Next
Next

Check "Exit", tarvex.Exit(BUS)
WScript.Echo "Done."
WScript.Quit 0
