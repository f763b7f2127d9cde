// What a simulated PC holds: its bus systems with their modules and channels,
// the bus timings, the faults to inject into calls and the faults in time. Built in (DefaultScenario) or read
// from a file (ScenarioReader).
#pragma once

#include "device/TarvexLibrary.h"
#include "sim/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::sim {

enum class SignalShape { Sine, Ramp, Square, Constant };

// The sensor's signal before the amplifier's gain and zero value are applied.
struct SignalSetup {
    SignalShape shape = SignalShape::Sine;
    double amplitude = 1.0;
    double periodSeconds = 4.0;
    double offset = 0.0;
    double noise = 0.0;  // half width of the deterministic noise
};

struct ChannelSetup {
    ChannelInf info{};
    SignalSetup signal;
};

struct ModuleSetup {
    ModuleInf info{};
    std::vector<ChannelSetup> channels;
};

// How a bus reacts to Init and Measure: normally, or with a fault.
enum class InitOutcome { Ok, Error, Hang };

struct BusSetup {
    std::vector<std::string> nets;
    bool powered = true;
    Micros initTime = millis(600);
    Micros measureSwitchTime = millis(200);
    InitOutcome init = InitOutcome::Ok;
    bool measureStartHangs = false;
    bool measureStopHangs = false;
    std::vector<ModuleSetup> modules;
};

// A call that answers a chosen code instead of doing its work.
struct FaultSetup {
    std::string call;
    u32 result = ER_NotPossible;
    std::optional<u32> bus;
    std::optional<u32> module;
    std::optional<u32> channel;
    std::optional<std::uint64_t> times;  // only the first N matching calls
    // What the failing call leaves in its one number output (a count, state or flag), as a
    // library may; none: the output is not written.
    std::optional<u32> output;
};

// What fails at a time: a module stops answering; a channel's input goes over or
// under its range, or its sensor breaks; the bus goes bus-off.
enum class TimedFaultKind { DropOut, OverRange, UnderRange, SensorBreak, BusOff };

// The moment a fault's time counts from: the bus entering BS_MeasurementRunning
// (anew in every run), or the call of Init.
enum class FaultOrigin { MeasurementStart, Init };

// A fault in time on a bus, a module of it or a channel of that module.
struct TimedFaultSetup {
    TimedFaultKind kind = TimedFaultKind::DropOut;
    FaultOrigin origin = FaultOrigin::MeasurementStart;
    Micros at = 0;
    std::optional<Micros> duration;  // none: until the run ends (or, counted from Init, until Exit or Init)
    u32 bus = 0;
    std::optional<u32> module;   // none: every module of the bus
    std::optional<u32> channel;  // none: every channel of the module
    int line = 0;                // of its section in the scenario file, for the trace
};

struct Scenario {
    std::vector<BusSetup> buses;
    std::vector<FaultSetup> faults;
    std::vector<TimedFaultSetup> timedFaults;
};

inline constexpr std::size_t kMaxBuses = 16;
inline constexpr std::size_t kMaxNets = 8;
inline constexpr std::size_t kMaxModules = 127;
inline constexpr std::size_t kMaxChannels = 10;
inline constexpr std::size_t kMaxNetNameLength = 63;

}  // namespace tarvex::sim
