/*
 * Builds the two built-in buses from the amplifier and sensor tables, one powered and one not.
 */
#include "sim/DefaultScenario.h"

#include "sim/ScenarioDefaults.h"

namespace tarvex::sim {
namespace {

ModuleSetup moduleOfType(u32 typeCode, u32 busIndex, u32 moduleIndex) {
    // The lookup is dereferenced unchecked, so typeCode must be in the amplifier table.
    return defaultModule(*findAmplifierType(typeCode), busIndex, moduleIndex);
}

BusSetup testBench() {
    BusSetup bus;
    bus.nets = {"CAN1 Test Bench", "CAN1 Backup"};
    bus.powered = true;
    // Relies on the type codes being consecutive: 5104 becomes module 2, which the code below
    // picks by that position.
    for (u32 type = 5102; type <= 5105; ++type)
        bus.modules.push_back(moduleOfType(type, 0, type - 5102));
    // Two 120 Ohm gauges on the quarter-bridge module.
    const SensorType& gauge120 = *findSensorType(371);
    auto& quarterBridge = bus.modules[2].channels;
    // The first four channels keep the sensor type of their module; only those from index 4 on are
    // changed.
    for (u32 c = 4; c < quarterBridge.size(); ++c)
        applySensorType(quarterBridge[c].info, gauge120);
    return bus;
}

BusSetup climateChamber() {
    BusSetup bus;
    bus.nets = {"CAN2 Climate Chamber"};
    bus.powered = false;
    bus.modules.push_back(moduleOfType(5102, 1, 0));
    bus.modules.push_back(moduleOfType(5105, 1, 1));
    return bus;
}

}  // namespace

Scenario defaultScenario() {
    Scenario scenario;
    scenario.buses = {testBench(), climateChamber()};
    return scenario;
}

}  // namespace tarvex::sim
