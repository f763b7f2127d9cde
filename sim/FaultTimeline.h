// The faults in time of one bus: when each begins and ends, measured from the
// start of the measurement run or from Init, and what that means for the calls
// (a module that does not answer, a bus that goes bus-off) and for the samples.
// Everything follows from the clock and the scenario, so a scenario gives the
// same faults at the same samples every time.
#pragma once

#include "sim/Clock.h"
#include "sim/SampleFaults.h"
#include "sim/Scenario.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::sim {

class FaultTimeline {
public:
    FaultTimeline(const std::vector<TimedFaultSetup>& faults, u32 busIndex);

    // The moments the faults count from; a new one starts their times anew.
    void initCalled(Micros at);
    void exited();
    void runStarts(Micros start);  // kNever: the run never starts
    void runStops(Micros stop);

    bool empty() const { return faults_.empty(); }

    // When the bus goes bus-off, if a bus-off fault falls into the present origins.
    std::optional<Micros> busOffMoment() const;
    bool moduleAnswers(u32 module, Micros now) const;
    // What the faults do to the samples of the run that starts (runStarts).
    std::vector<SampleFault> sampleFaults(u32 module, u32 channel, std::int64_t rateMilliHertz) const;

    // Trace messages for every fault that began or ended up to now, once each.
    void announce(Micros now, std::vector<std::string>& messages);

private:
    struct Window {
        Micros begin;
        Micros end;  // kNever: lasts
    };
    struct Fault {
        TimedFaultSetup setup;
        bool began = false;
        bool ended = false;
    };

    std::optional<Micros> originOf(const TimedFaultSetup& fault) const;
    // In the time of the clock; a fault counted from the measurement ends with the run.
    std::optional<Window> windowOf(const TimedFaultSetup& fault) const;
    void forgetAnnouncements(FaultOrigin origin);

    std::vector<Fault> faults_;
    std::optional<Micros> initAt_;
    std::optional<Micros> runStart_;
    Micros runStop_ = kNever;
};

// "drop-out of bus 0 module 2": what a trace message calls the fault.
std::string describeFault(const TimedFaultSetup& fault);

}  // namespace tarvex::sim
