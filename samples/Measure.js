// TarvexAuto sample: find the bus systems, bring bus 0 up, set a measure rate, measure
// for two seconds and print for every channel the number of values and the last value.
//
//   regsvr32 TarvexAuto.dll          (once, beside Tarvex.dll)
//   cscript //nologo Measure.js
//
// The 64-bit script host (C:\Windows\System32\cscript.exe, and wscript.exe for a double-clicked
// file) reaches the 32-bit TarvexAuto.dll out of process, through the system's DLL surrogate, when
// the setup's component "64-bit clients" is installed (docs\installer.html gives its registry
// entries for a registration by hand). The first creation then takes about a second.
//
// Every method answers an eErrors code (0 = ER_Ok). JScript has no by-reference
// arguments: pass an object for each output, and read the output from its "value".
// Each value comes with a status byte: bits 0-5 count the samples (modulo 64), bit 6 (64)
// marks a reading over or under range or of a broken sensor, bit 7 (128) a value before
// which values were lost (the buffer was full, or the module did not answer).
var ER_Ok = 0, ER_InvalidModuleIndex = 4, ER_InvalidChannelIndex = 5;
var STATUS_RANGE = 64, STATUS_GAP = 128;
var BS_Initializing = 1, BS_Initialized = 2, BS_ReadyForMeasurement = 3, BS_MeasurementRunning = 4;
var MR_HERTZ_50 = 5;
var BUS = 0;

function check(what, result) {
    if (result !== ER_Ok) throw new Error(what + " answered code " + result);
}

// WScript.Sleep, or where the host has none (Wine's cscript) a wait on the clock.
function pause(milliseconds) {
    try {
        WScript.Sleep(milliseconds);
    } catch (e) {
        var start = new Date().getTime();
        while (new Date().getTime() - start < milliseconds) {}
    }
}

// Polls the bus state every 100 ms until the bus has left oldState (at most 10 s).
function waitWhile(tarvex, oldState) {
    var state = { value: oldState };
    for (var i = 0; i < 100; i++) {
        check("GetBusState", tarvex.GetBusState(BUS, state));
        if (state.value !== oldState) break;
        pause(100);
    }
    return state.value;
}

// What the status bytes of a channel's values say, for its line.
function statusNotes(stati) {
    var lost = 0, marked = 0;
    for (var i = 0; i < stati.length; i++) {
        if (stati[i] & STATUS_GAP) lost++;
        if (stati[i] & STATUS_RANGE) marked++;
    }
    var notes = "";
    if (lost > 0) notes += "; values were dropped before " + lost + " of them";
    if (marked > 0) notes += "; " + marked + " over range or from a broken sensor";
    return notes;
}

function measure() {
    var tarvex = new ActiveXObject("TarvexAuto.Tarvex");
    var buses = {}, power = {}, modules = {}, count = {}, values = {}, stati = {};

    check("FindBusSystems", tarvex.FindBusSystems(buses));
    WScript.Echo("Bus systems: " + buses.value);
    if (buses.value === 0) throw new Error("no bus system found");

    check("GetCanBusPower", tarvex.GetCanBusPower(BUS, power));
    if (power.value === 0) check("SetCanBusPower", tarvex.SetCanBusPower(BUS, 1));
    check("Init", tarvex.Init(BUS, ""));
    if (waitWhile(tarvex, BS_Initializing) !== BS_Initialized) throw new Error("bus " + BUS + " did not come up");
    check("SetMaxValsInBuffer", tarvex.SetMaxValsInBuffer(BUS, 1000));
    check("SetMeasureRate", tarvex.SetMeasureRate(BUS, MR_HERTZ_50));
    WScript.Echo("Bus " + BUS + " is up; measuring at 50 Hz for two seconds");

    check("Measure on", tarvex.Measure(BUS, 1));
    if (waitWhile(tarvex, BS_ReadyForMeasurement) !== BS_MeasurementRunning) throw new Error("measurement did not start");
    pause(2000);
    check("Measure off", tarvex.Measure(BUS, 0));
    waitWhile(tarvex, BS_MeasurementRunning);

    check("GetNoModules", tarvex.GetNoModules(BUS, modules));
    for (var moduleIdx = 0; moduleIdx < modules.value; moduleIdx++) {
        for (var channelIdx = 0; channelIdx <= 9; channelIdx++) {
            var result = tarvex.GetValueCount(BUS, moduleIdx, channelIdx, count);
            if (result === ER_InvalidChannelIndex) break;
            if (result === ER_InvalidModuleIndex) {
                WScript.Echo("Module " + moduleIdx + ": not answering (code " + result + ")");
                break;
            }
            check("GetValueCount", result);
            var line = "Module " + moduleIdx + " channel " + channelIdx + ": ";
            if (count.value > 0) {
                check("GetValues", tarvex.GetValues(BUS, moduleIdx, channelIdx, count.value, values, stati));
                var list = new VBArray(values.value).toArray();
                var notes = statusNotes(new VBArray(stati.value).toArray());
                WScript.Echo(line + count.value + " values, last " + list[list.length - 1] + notes);
            } else {
                WScript.Echo(line + "no values");
            }
        }
    }
    check("Exit", tarvex.Exit(BUS));
    WScript.Echo("Done.");
}

// cscript ends silently on an unhandled error: say what failed and end with code 1.
try {
    measure();
    WScript.Quit(0);
} catch (e) {
    WScript.Echo("Error: " + (e.message || e.description));
    WScript.Quit(1);
}
