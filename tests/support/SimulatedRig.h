// A rig on the simulated library: a scenario of the test's, its own simulator on a
// manual clock that the program's pauses move on, bound to the program as Tarvex.dll
// is, and every call the library received, in order.
#pragma once

#include "device/LibraryBinder.h"
#include "device/TarvexLibrary.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"

#include <memory>
#include <string>
#include <vector>

// One call as the library received it: its name and its integer arguments (bus,
// module, channel, code ...); reals, flags and pointers left out.
struct ReceivedCall {
    std::string name;
    std::vector<tarvex::u32> numbers;
};

class SimulatedRig {
public:
    // The scenario file's text; a fault in it fails the test that made it.
    explicit SimulatedRig(const std::string& scenarioText);
    ~SimulatedRig();
    SimulatedRig(const SimulatedRig&) = delete;
    SimulatedRig& operator=(const SimulatedRig&) = delete;

    // Bus 0 up as the program brings it up: Init, buffer size 1000, measure rate code 5.
    void BringUp();
    tarvex::sim::Simulator& Library() { return *simulator_; }
    // The binding to this rig's library, for the program's seams.
    diag::LibraryBinder& Binding();
    std::vector<ReceivedCall> TakeCalls() { return std::move(calls_); }
    // The calls of that name, taken out of the list.
    static std::vector<ReceivedCall> Named(const std::vector<ReceivedCall>& calls, const std::string& prefix);

    // From now on the entry point of that name answers ER_Ok and does nothing, as a
    // module that takes a write and keeps its old value.
    void AnswerWithoutDoing(const std::string& name) { ignored_.push_back(name); }
    bool Ignores(const std::string& name) const;

    // The one rig whose library the program calls now.
    static SimulatedRig& Current();
    void Received(ReceivedCall call) { calls_.push_back(std::move(call)); }

private:
    class Binder;
    tarvex::sim::Scenario scenario_;
    tarvex::sim::ManualClock clock_;
    std::unique_ptr<tarvex::sim::Simulator> simulator_;
    std::unique_ptr<Binder> binder_;
    std::vector<ReceivedCall> calls_;
    std::vector<std::string> ignored_;
};
