// Every method that scripts can call, from JScript, on the buses of scenarios/client.txt.
// JScript has no by-reference arguments: an object stands for each output and receives it
// in its property "value". Wine's cscript ends an unhandled error silently with exit code
// 0: the last line says PASS, and the exit code counts the failures.
var ER_Ok = 0, ER_WrongState = 1, ER_InvalidNetIndex = 2, ER_ValueOutOfRange = 6, ER_NotPossible = 7, ER_Can = 10;
var BS_Initializing = 1, BS_Initialized = 2, BS_ReadyForMeasurement = 3, BS_MeasurementRunning = 4, BS_Error = 5;
var MR_HERTZ_300 = 0, MR_HERTZ_COUNT_ENTRIES = 15;

var failures = 0;

function expect(what, actual, expected) {
    if (actual !== expected) {
        WScript.Echo("FAIL " + what + ": " + actual + " (" + typeof actual + ") <> " + expected);
        failures++;
    }
}

function out() { return {}; }

// WScript.Sleep, or where the host has none (Wine's cscript) a wait on the clock.
function pause(milliseconds) {
    try {
        WScript.Sleep(milliseconds);
    } catch (e) {
        var start = new Date().getTime();
        while (new Date().getTime() - start < milliseconds) {}
    }
}

function waitWhile(tarvex, bus, oldState) {
    var state = out();
    for (var i = 0; i < 100; i++) {
        tarvex.GetBusState(bus, state);
        if (state.value !== oldState) break;
        pause(20);
    }
    return state.value;
}

function run() {
    var tarvex = new ActiveXObject("TarvexAuto.Tarvex");
    var versioned = new ActiveXObject("TarvexAuto.Tarvex.1");
    var n = out(), s = out(), name = out(), power = out();

    expect("FindBusSystems", versioned.FindBusSystems(n), ER_Ok);
    expect("FindBusSystems count", n.value, 3);
    expect("Exit", tarvex.Exit(0), ER_Ok);
    expect("SetCanBusPower", tarvex.SetCanBusPower(0, 1), ER_Ok);
    expect("GetCanBusPower", tarvex.GetCanBusPower(0, power), ER_Ok);
    expect("power", power.value, 1);
    // After a failure the flag is what the library left (bus 1 leaves 4), or the object's
    // own where the library leaves it alone (bus 2).
    var left = out(), own = {value: 5};
    expect("GetCanBusPower on the failing bus", tarvex.GetCanBusPower(1, left), ER_Can);
    expect("power the library left", left.value, 4);
    expect("GetCanBusPower on the bus that leaves it alone", tarvex.GetCanBusPower(2, own), ER_WrongState);
    expect("power left alone", own.value, 5);
    expect("GetNoNets", tarvex.GetNoNets(0, n), ER_Ok);
    expect("nets", n.value, 2);
    expect("GetNetName", tarvex.GetNetName(0, 0, name), ER_Ok);
    expect("net name through the ANSI code page", name.value, "CAN1 Pr\u00fcfstand");
    expect("GetNetName 5", tarvex.GetNetName(0, 5, name), ER_InvalidNetIndex);
    expect("net name left alone", name.value, "CAN1 Pr\u00fcfstand");
    expect("Init", tarvex.Init(0, name.value), ER_Ok);
    expect("bus state after Init", waitWhile(tarvex, 0, BS_Initializing), BS_Initialized);
    expect("GetNoModules", tarvex.GetNoModules(0, n), ER_Ok);
    expect("modules", n.value, 2);

    var m = {};
    var moduleFields = ["nodeId", "serNo", "revNo", "apType", "errorStatus", "upToDate", "supply", "idsFilter",
                        "shuntChannel", "shuntValue", "filter"];
    for (var i = 0; i < moduleFields.length; i++) m[moduleFields[i]] = out();
    expect("GetLongModuleInformation",
           tarvex.GetLongModuleInformation(0, 0, m.nodeId, m.serNo, m.revNo, m.apType, m.errorStatus, m.upToDate,
                                           m.supply, m.idsFilter, m.shuntChannel, m.shuntValue, m.filter), ER_Ok);
    expect("NodeId", m.nodeId.value, 7);
    expect("SerNo", m.serNo.value, "RM210-00042");
    expect("RevNo", m.revNo.value, "HW 2.1 FW 1.07");
    expect("APType", m.apType.value, 5102);
    expect("DeviceErrorStatus", m.errorStatus.value, 3);
    expect("ModuleUpToDate", m.upToDate.value, 0);
    expect("IDSSuplyVoltage", m.supply.value, 13);
    expect("IDSFilterFrequency", m.idsFilter.value, 935);
    expect("ShuntChannel", m.shuntChannel.value, 1);
    expect("ShuntValue", m.shuntValue.value, 2.5);
    expect("FilterFrequency", m.filter.value, 5);

    var c = {};
    var channelFields = ["sensorType", "zero", "kFactor", "bridge", "endScale", "unit", "active", "locked"];
    for (i = 0; i < channelFields.length; i++) c[channelFields[i]] = out();
    expect("GetLongChannelInformation",
           tarvex.GetLongChannelInformation(0, 0, 0, c.sensorType, c.zero, c.kFactor, c.bridge, c.endScale, c.unit,
                                            c.active, c.locked), ER_Ok);
    expect("IDSSensorType", c.sensorType.value, 353);
    expect("KFactor", c.kFactor.value, 2);
    expect("BridgeFactor", c.bridge.value, 4);
    expect("EndScale", c.endScale.value, 2.5);
    expect("MeasureUnit", c.unit.value, "\u00b5m/m");
    expect("ActiveForMeasurement", c.active.value, 1);
    expect("SetZeroLocked", c.locked.value, 0);

    expect("SetSupplyVoltage", tarvex.SetSupplyVoltage(0, 1, 18), ER_Ok);
    expect("SetIDSFilterFrequency", tarvex.SetIDSFilterFrequency(0, 1, 912), ER_Ok);
    expect("SetFilterFrequency", tarvex.SetFilterFrequency(0, 1, 250.5), ER_Ok);
    expect("SetShuntValue", tarvex.SetShuntValue(0, 1, 0.5), ER_Ok);
    expect("SetDoShunt", tarvex.SetDoShunt(0, 1, 1), ER_Ok);
    expect("SetZero", tarvex.SetZero(0, 1, 0), ER_Ok);
    expect("SetKFactorResistor", tarvex.SetKFactorResistor(0, 1, 1, 1.5), ER_Ok);
    expect("SetBridgeFactorResistor", tarvex.SetBridgeFactorResistor(0, 1, 1, 2.5), ER_Ok);
    expect("SetZeroValue", tarvex.SetZeroValue(0, 1, 1, -0.5), ER_Ok);
    expect("SetSensorType", tarvex.SetSensorType(0, 1, 1, 354), ER_Ok);
    expect("SetActiveForMeasurement", tarvex.SetActiveForMeasurement(0, 1, 1, 0), ER_Ok);
    expect("SetZeroSetLocked", tarvex.SetZeroSetLocked(0, 1, 1, 1), ER_Ok);
    tarvex.GetLongModuleInformation(0, 1, m.nodeId, m.serNo, m.revNo, m.apType, m.errorStatus, m.upToDate, m.supply,
                                    m.idsFilter, m.shuntChannel, m.shuntValue, m.filter);
    expect("supply voltage written", m.supply.value, 18);
    expect("filter code written", m.idsFilter.value, 912);
    expect("filter frequency written", m.filter.value, 250.5);
    expect("shunt value written", m.shuntValue.value, 0.5);
    expect("shunt channel written", m.shuntChannel.value, 1);
    tarvex.GetLongChannelInformation(0, 1, 1, c.sensorType, c.zero, c.kFactor, c.bridge, c.endScale, c.unit,
                                     c.active, c.locked);
    expect("sensor type written", c.sensorType.value, 354);
    expect("zero value written", c.zero.value, -0.5);
    expect("participation written", c.active.value, 0);
    expect("zero lock written", c.locked.value, 1);

    expect("SetMaxValsInBuffer", tarvex.SetMaxValsInBuffer(0, 2000), ER_Ok);
    expect("SetMeasureRate 15", tarvex.SetMeasureRate(0, MR_HERTZ_COUNT_ENTRIES), ER_ValueOutOfRange);
    expect("SetMeasureRate", tarvex.SetMeasureRate(0, MR_HERTZ_300), ER_Ok);
    expect("GetBusState", tarvex.GetBusState(0, s), ER_Ok);
    expect("ready", s.value, BS_ReadyForMeasurement);
    expect("Measure 1", tarvex.Measure(0, 1), ER_Ok);
    expect("running", waitWhile(tarvex, 0, BS_ReadyForMeasurement), BS_MeasurementRunning);
    pause(200);
    expect("Measure 0", tarvex.Measure(0, 0), ER_Ok);
    expect("stopped", waitWhile(tarvex, 0, BS_MeasurementRunning), BS_ReadyForMeasurement);

    var count = out(), values = out(), stati = out();
    expect("GetValueCount", tarvex.GetValueCount(0, 0, 0, count), ER_Ok);
    expect("enough values", count.value >= 3, true);
    expect("GetValues", tarvex.GetValues(0, 0, 0, 3, values, stati), ER_Ok);
    var valueList = new VBArray(values.value).toArray();
    var statusList = new VBArray(stati.value).toArray();
    expect("values", valueList.join(" "), "1.5 1.5 1.5");
    expect("statuses", statusList.join(" "), "0 1 2");

    n.value = 99;
    expect("GetNoNets failing", tarvex.GetNoNets(1, n), ER_Can);
    expect("count preset", n.value, 0);
    expect("GetBusState failing", tarvex.GetBusState(1, s), ER_Can);
    expect("state preset", s.value, BS_Error);
    expect("library code 7", tarvex.GetValueCount(2, 7, 0, n), ER_NotPossible);
    expect("Exit at the end", tarvex.Exit(0), ER_Ok);
}

try {
    run();
} catch (e) {
    WScript.Echo("FAIL error " + e.number + ": " + e.description);
    failures++;
}
if (failures === 0) WScript.Echo("PASS");
WScript.Quit(failures);
