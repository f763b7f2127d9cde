' What careless scripts do to TarvexAuto, on the buses of scenarios/client.txt: counts over
' the whole range, Nothing and copies where outputs go, wrong argument counts, texts that
' do not convert. The script must live through every call and get the documented answer.
' The last line says PASS; the exit code counts the failures.
Option Explicit
On Error Resume Next

Const ER_Ok = 0, ER_WrongState = 1, ER_ValueOutOfRange = 6, ER_Can = 10
Const BS_Initializing = 1, BS_ReadyForMeasurement = 3, BS_MeasurementRunning = 4
Const ERR_OVERFLOW = 6, ERR_TYPE_MISMATCH = 13, ERR_WRONG_ARGUMENT_COUNT = 450

Dim failures : failures = 0

Sub Fail(what)
    WScript.Echo "FAIL " & what
    failures = failures + 1
End Sub

' The call before must have raised the given error (0: none).
Sub ExpectError(what, number)
    If Err.Number <> number Then Fail what & ": error " & Err.Number & " (" & Err.Description & "), not " & number
    Err.Clear
End Sub

Sub Pause(milliseconds)
    Dim start
    start = Timer
    Do While (Timer - start) * 1000 < milliseconds And Timer >= start
    Loop
End Sub

Function WaitWhile(tarvex, oldState)
    Dim state, i
    state = oldState
    For i = 1 To 100
        tarvex.GetBusState 0, state
        If state <> oldState Then Exit For
        Pause 20
    Next
    WaitWhile = state
End Function

Dim tarvex, r, n, x, y, values, stati, buffered, count, counts, k, power
Set tarvex = CreateObject("TarvexAuto.Tarvex")
ExpectError "CreateObject", 0

tarvex.Exit 0
r = tarvex.Init(0, "")
If WaitWhile(tarvex, BS_Initializing) <> 2 Then Fail "bus 0 comes up"
r = tarvex.SetMaxValsInBuffer(0, 2000)
r = tarvex.SetMeasureRate(0, 0)
r = tarvex.Measure(0, 1)
If WaitWhile(tarvex, BS_ReadyForMeasurement) <> BS_MeasurementRunning Then Fail "measurement runs"
Pause 100
r = tarvex.Measure(0, 0)
If WaitWhile(tarvex, BS_MeasurementRunning) <> BS_ReadyForMeasurement Then Fail "measurement stops"
r = tarvex.GetValueCount(0, 0, 0, buffered)
ExpectError "GetValueCount", 0

' Counts as a script has them: Integer, Long and Double, up to 2^32 - 1.
counts = Array(0, 1, buffered + 1, 65535, 65536, 65537, 100001, 16777216, 536870911, 536870912, _
               536870913, 805306368, 1073741823, 1073741824, 1073741825, 2147483647, 2147483648, _
               2147483649, 4294967295)
For Each count In counts
    values = "old" : stati = 7
    r = tarvex.GetValues(0, 0, 0, count, values, stati)
    ExpectError "GetValues " & count, 0
    If count = 1 Then
        If r <> ER_Ok Then Fail "GetValues 1: code " & r
        If UBound(values) <> 0 Or UBound(stati) <> 0 Then Fail "GetValues 1: one value"
    Else
        If count = 0 And r <> ER_Ok Then Fail "GetValues 0: code " & r
        If count > 0 And r <> ER_ValueOutOfRange Then Fail "GetValues " & count & ": code " & r
        If TypeName(values) <> "String" Or TypeName(stati) <> "Integer" Then Fail "GetValues " & count & ": outputs written"
    End If
    ExpectError "GetValues " & count & " outputs", 0
Next
For Each count In Array(-1, CLng(-1), CDbl(-2), CDbl(-2147483648))
    values = "old"
    r = "unset"
    r = tarvex.GetValues(0, 0, 0, count, values, stati)
    ExpectError "GetValues " & count & " (" & TypeName(count) & ")", ERR_OVERFLOW
    If TypeName(r) <> "String" Or TypeName(values) <> "String" Then Fail "GetValues " & count & ": something written"
Next

r = tarvex.FindBusSystems(Nothing)
ExpectError "FindBusSystems(Nothing)", ERR_TYPE_MISMATCH
r = tarvex.GetValues(0, 0, 0, 1, values, Nothing)
ExpectError "GetValues with Nothing for the statuses", ERR_TYPE_MISMATCH
r = tarvex.GetNoNets(0, 5)
ExpectError "GetNoNets with a number where the count goes", ERR_TYPE_MISMATCH
n = 99
r = tarvex.GetNoNets(0, (n))
ExpectError "GetNoNets with a copy of the variable where the count goes", ERR_TYPE_MISMATCH
If n <> 99 Then Fail "the variable itself was written"
r = tarvex.SetCanBusPower(0, True)
ExpectError "SetCanBusPower with True", 0
If r <> ER_Ok Then Fail "SetCanBusPower with True: code " & r
r = tarvex.GetNoNets(0, n, x, y)
ExpectError "GetNoNets with 4 arguments", ERR_WRONG_ARGUMENT_COUNT
r = tarvex.Exit()
ExpectError "Exit without its bus", ERR_WRONG_ARGUMENT_COUNT

' The flag is what the library left, also after a failure (bus 1 leaves 4), and the
' variable's own number where the library leaves it alone (bus 2).
power = CInt(5)
r = tarvex.GetCanBusPower(1, power)
ExpectError "GetCanBusPower on the failing bus", 0
If r <> ER_Can Then Fail "GetCanBusPower on the failing bus: code " & r
If TypeName(power) <> "Byte" Or power <> 4 Then Fail "power the library left: " & TypeName(power) & " " & power
power = CInt(5)
r = tarvex.GetCanBusPower(2, power)
If r <> ER_WrongState Then Fail "GetCanBusPower on the bus that leaves it alone: code " & r
If power <> 5 Then Fail "power left alone: " & TypeName(power) & " " & power
r = tarvex.GetCanBusPower(0, power)
If TypeName(power) <> "Byte" Or power <> 1 Then Fail "power written: " & TypeName(power) & " " & power

r = "unset"
r = tarvex.Init(0, "CAN1" & Chr(0) & "Backup")
If Err.Number = 0 Then Fail "Init with a NUL in the name raised no error"
Err.Clear
If r <> "unset" Then Fail "Init with a NUL in the name: a result"
r = tarvex.Exit(0)

If failures = 0 Then WScript.Echo "PASS"
WScript.Quit failures
