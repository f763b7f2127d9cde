// One CAN bus system: its nets, its power, its modules, its state and its
// faults in time. States change with time: every caller first brings the bus up
// to the present with update(now), so nothing has to run in the background.
#pragma once

#include "sim/Clock.h"
#include "sim/FaultTimeline.h"
#include "sim/Module.h"
#include "sim/Scenario.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::sim {

// What a call wants to do with the bus; allows() holds the table of which is
// legal in which state.
enum class Activity {
    Inspect,         // nets, power, state: always
    PowerOff,        // only a bus that is not brought up
    Initialise,      // not while initialising or measuring
    ReadModules,     // records, counts and values of a bus that is up
    Configure,       // settings, while not measuring and not switching
    StartMeasuring,  // ready, not switching
    StopMeasuring,   // measuring, not switching
};

class BusSystem {
public:
    BusSystem(const BusSetup& setup, u32 busIndex, const std::vector<TimedFaultSetup>& faults);

    void update(Micros now);
    bool allows(Activity activity) const;

    eBusState state() const { return state_; }
    const std::vector<std::string>& nets() const { return nets_; }
    bool powered() const { return powered_; }
    void setPowered(bool on) { powered_ = on; }
    std::size_t moduleCount() const { return modules_.size(); }
    // Null for an index the bus does not have, and for a module that has dropped out.
    Module* module(u32 index);

    // A null or empty net name means the first net.
    u32 init(const char* netName);
    void exit();
    u32 setBufferSize(u32 values);
    u32 setMeasureRate(u32 code);
    void measure(bool on);

    // Samples each taking channel has produced since measurement started.
    std::uint64_t producedSamples() const;
    double runRateHz() const;

    // The trace messages of the faults in time that began or ended since the last call.
    std::vector<std::string> takeFaultMessages();

private:
    struct Transition {
        eBusState target;
        Micros due;
    };
    struct Run {
        Micros start;
        Micros stop;
        std::int64_t rateMilliHertz;
    };

    std::optional<u32> findNet(const char* netName) const;
    void becomeReadyWhenConfigured();
    void forgetMeasurement();
    void switchTo(eBusState target, Micros delay, bool hangs);
    void goBusOff(Micros at);

    u32 index_;
    std::vector<std::string> nets_;
    bool powered_;
    Micros initTime_;
    Micros measureSwitchTime_;
    InitOutcome initOutcome_;
    bool measureStartHangs_;
    bool measureStopHangs_;
    std::vector<Module> modules_;
    FaultTimeline faults_;
    std::vector<std::string> faultMessages_;

    Micros now_ = 0;
    eBusState state_ = BS_Started;
    std::optional<Transition> pending_;
    std::optional<u32> bufferSize_;
    std::optional<u32> rateCode_;
    std::optional<Run> run_;
};

}  // namespace tarvex::sim
