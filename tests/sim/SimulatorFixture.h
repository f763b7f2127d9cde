// A simulator on a manual clock, with helpers that bring a bus into a state.
#pragma once

#include "sim/DefaultScenario.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvex::sim::testing {

// Gives each test a fresh simulator whose time moves only when the test calls wait or waitMs. The
// helpers build on each other: startMeasuring calls makeReady, which calls initialise, and each
// checks the bus state it has reached. Commands that take time are followed by a wait of the time
// set in the scenario.
class SimulatorTest : public ::testing::Test {
protected:
    SimulatorTest() { use(defaultScenario()); }

    // Replaces the simulator but leaves the clock where it is. The copy in scenario_ lets busSetup
    // answer from the setup in use.
    void use(const Scenario& scenario) {
        scenario_ = scenario;
        sim_ = std::make_unique<Simulator>(scenario_, clock_);
    }

    Simulator& sim() { return *sim_; }
    void wait(Micros step) { clock_.advance(step); }
    void waitMs(std::int64_t ms) { clock_.advance(millis(ms)); }

    u32 state(u32 bus = 0) {
        u32 s = 99;
        EXPECT_EQ(sim().GetBusState(bus, &s), ER_Ok);
        return s;
    }

    const BusSetup& busSetup(u32 bus = 0) const { return scenario_.buses.at(bus); }

    // A failed ASSERT leaves only this helper; the calling test carries on.
    void initialise(u32 bus = 0) {
        ASSERT_EQ(sim().Init(bus, nullptr), ER_Ok);
        wait(busSetup(bus).initTime);
        ASSERT_EQ(state(bus), BS_Initialized);
    }

    void makeReady(u32 bus = 0, u32 bufferSize = 1000, u32 rate = MR_HERTZ_50) {
        initialise(bus);
        ASSERT_EQ(sim().SetMaxValsInBuffer(bus, bufferSize), ER_Ok);
        ASSERT_EQ(sim().SetMeasureRate(bus, rate), ER_Ok);
        ASSERT_EQ(state(bus), BS_ReadyForMeasurement);
    }

    // Returns with the bus measuring since this very moment (sample 0 exists).
    void startMeasuring(u32 bus = 0, u32 bufferSize = 1000, u32 rate = MR_HERTZ_50) {
        makeReady(bus, bufferSize, rate);
        ASSERT_EQ(sim().Measure(bus, 1), ER_Ok);
        wait(busSetup(bus).measureSwitchTime);
        ASSERT_EQ(state(bus), BS_MeasurementRunning);
    }

    u32 valueCount(u32 bus, u32 module, u32 channel) {
        u32 count = 0;
        EXPECT_EQ(sim().GetValueCount(bus, module, channel, &count), ER_Ok);
        return count;
    }

    ManualClock clock_;
    Scenario scenario_;
    // Declared last, so it is destroyed before the clock and scenario it was built from.
    std::unique_ptr<Simulator> sim_;
};

}  // namespace tarvex::sim::testing
