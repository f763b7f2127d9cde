/*
 * Simulates one bus as a state machine on a clock that the caller supplies through update.
 * Commands do not wait: init and measure note a pending transition with its due moment, and update
 * carries it out once that moment has come, in order with the bus-offs from the fault list.
 * Commands and queries work from now_, the moment of the last update, so the clock has to be
 * brought up to date before them. allows tells which activity fits the present state; the commands
 * do not ask it themselves.
 */
#include "sim/BusSystem.h"

#include "sim/CodeTables.h"
#include "sim/SettingRanges.h"

#include <algorithm>
#include <utility>

namespace tarvex::sim {

BusSystem::BusSystem(const BusSetup& setup, u32 busIndex, const std::vector<TimedFaultSetup>& faults)
    : index_(busIndex),
      nets_(setup.nets),
      powered_(setup.powered),
      initTime_(setup.initTime),
      measureSwitchTime_(setup.measureSwitchTime),
      initOutcome_(setup.init),
      measureStartHangs_(setup.measureStartHangs),
      measureStopHangs_(setup.measureStopHangs),
      faults_(faults, busIndex) {
    modules_.reserve(setup.modules.size());
    for (u32 m = 0; m < setup.modules.size(); ++m)
        modules_.emplace_back(setup.modules[m], m);
}

// The state changes and bus-offs that fell due up to now, in the order of their moments.
void BusSystem::update(Micros now) {
    // Each pass handles the earliest event, and a bus-off wins a tie. With a bus-off at 50 and a
    // transition due at 80, an update to 100 does the bus-off first, which drops the transition.
    // The loop ends because BS_Error rules out a further bus-off and a transition is cleared once
    // done.
    for (;;) {
        const bool mayGoBusOff = state_ != BS_Error && !faults_.empty();
        const Micros busOff = mayGoBusOff ? faults_.busOffMoment().value_or(kNever) : kNever;
        const Micros due = pending_ ? pending_->due : kNever;
        if (std::min(busOff, due) > now)
            break;
        if (busOff <= due) {
            goBusOff(busOff);
        } else {
            state_ = pending_->target;
            pending_.reset();
        }
    }
    // Set after the loop, so the steps above use their own moments: a bus-off at 50 found at 100
    // ends the run at 50.
    now_ = now;
    if (!faults_.empty())
        faults_.announce(now_, faultMessages_);
}

// Measurement stops at once; what was buffered is gone with the bus, and only
// Init (after Exit, or straight away) brings the bus back.
void BusSystem::goBusOff(Micros at) {
    state_ = BS_Error;
    pending_.reset();
    // A run that was stopped earlier keeps its earlier end.
    if (run_)
        run_->stop = std::min(run_->stop, at);
    faults_.runStops(at);
}

Module* BusSystem::module(u32 index) {
    if (index >= modules_.size() || (!faults_.empty() && !faults_.moduleAnswers(index, now_)))
        return nullptr;
    return &modules_[index];
}

std::vector<std::string> BusSystem::takeFaultMessages() { return std::exchange(faultMessages_, {}); }

bool BusSystem::allows(Activity activity) const {
    // A transition that hangs stays pending, so configuring, starting and stopping remain refused.
    const bool settled = !pending_;
    switch (activity) {
    case Activity::Inspect:
        return true;
    case Activity::PowerOff:
        return state_ == BS_Started || state_ == BS_Error;
    case Activity::Initialise:
        return state_ != BS_Initializing && state_ != BS_MeasurementRunning;
    case Activity::ReadModules:
        return state_ == BS_Initialized || state_ == BS_ReadyForMeasurement || state_ == BS_MeasurementRunning;
    case Activity::Configure:
        return settled && (state_ == BS_Initialized || state_ == BS_ReadyForMeasurement);
    case Activity::StartMeasuring:
        return settled && state_ == BS_ReadyForMeasurement;
    case Activity::StopMeasuring:
        return settled && state_ == BS_MeasurementRunning;
    }
    return false;
}

std::optional<u32> BusSystem::findNet(const char* netName) const {
    // Must come before the default below, which would otherwise name net 0 on a bus that has no
    // nets.
    if (nets_.empty())
        return std::nullopt;
    if (!netName || !*netName)
        return 0;
    for (u32 n = 0; n < nets_.size(); ++n)
        if (nets_[n] == netName)
            return n;
    return std::nullopt;
}

void BusSystem::switchTo(eBusState target, Micros delay, bool hangs) {
    // There is room for one transition: a new one replaces the old. state_ stays as it is until
    // update reaches the due moment.
    pending_ = Transition{target, hangs ? kNever : now_ + delay};
}

void BusSystem::forgetMeasurement() {
    run_.reset();
    bufferSize_.reset();
    rateCode_.reset();
    for (Module& module : modules_)
        for (Channel& channel : module.channels())
            channel.endRun();
}

u32 BusSystem::init(const char* netName) {
    if (!findNet(netName))
        return ER_InvalidNetIndex;
    // Without power no module answers on the bus.
    if (!powered_)
        return ER_Can;
    // Comes after the checks, so a refused init leaves state, settings and run untouched. From
    // here on buffer size and rate must be set anew.
    forgetMeasurement();
    faults_.initCalled(now_);
    state_ = BS_Initializing;
    const eBusState outcome = initOutcome_ == InitOutcome::Error ? BS_Error : BS_Initialized;
    switchTo(outcome, initTime_, initOutcome_ == InitOutcome::Hang);
    // Lets a transition with zero delay happen within the call.
    update(now_);
    return ER_Ok;
}

void BusSystem::exit() {
    forgetMeasurement();
    faults_.exited();
    pending_.reset();
    state_ = BS_Started;
}

void BusSystem::becomeReadyWhenConfigured() {
    // The two settings may come in either order; the second one makes the bus ready.
    if (state_ == BS_Initialized && bufferSize_ && rateCode_)
        state_ = BS_ReadyForMeasurement;
}

u32 BusSystem::setBufferSize(u32 values) {
    if (values < kMinBufferSize || values > kMaxBufferSize)
        return ER_ValueOutOfRange;
    bufferSize_ = values;
    becomeReadyWhenConfigured();
    return ER_Ok;
}

u32 BusSystem::setMeasureRate(u32 code) {
    if (!measureRateMilliHertz(code))
        return ER_ValueOutOfRange;
    rateCode_ = code;
    becomeReadyWhenConfigured();
    return ER_Ok;
}

void BusSystem::measure(bool on) {
    if (on) {
        const Micros start = measureStartHangs_ ? kNever : now_ + measureSwitchTime_;
        // Needs both settings present, which BS_ReadyForMeasurement guarantees: the state is
        // reached only with both set, and they are cleared only by init and exit, which leave that
        // state.
        const std::int64_t rate = *measureRateMilliHertz(*rateCode_);
        run_ = Run{start, kNever, rate};
        faults_.runStarts(start);
        for (u32 m = 0; m < modules_.size(); ++m)
            for (u32 c = 0; c < modules_[m].channels().size(); ++c)
                modules_[m].channels()[c].beginRun(index_, *bufferSize_, faults_.sampleFaults(m, c, rate));
        switchTo(BS_MeasurementRunning, measureSwitchTime_, measureStartHangs_);
    } else {
        // Sampling ends now, though the state stays BS_MeasurementRunning until the switch time
        // has passed.
        run_->stop = now_;
        faults_.runStops(now_);
        switchTo(BS_ReadyForMeasurement, measureSwitchTime_, measureStopHangs_);
    }
    update(now_);
}

std::uint64_t BusSystem::producedSamples() const {
    if (!run_)
        return 0;
    const Micros end = std::min(now_, run_->stop);
    // The start may still lie ahead, or a bus-off may have ended the run before it began.
    if (run_->start == kNever || end < run_->start)
        return 0;
    // Sample n belongs to the time n / rate after the start: it exists once that time has come.
    const auto elapsed = static_cast<std::uint64_t>(end - run_->start);
    // Microseconds times millihertz, hence the division by 10^9; the 1 counts sample 0, taken at
    // the start itself. At 50 Hz (50000), 19999 microseconds give 0 + 1 = 1 sample and 20000 give
    // 1 + 1 = 2.
    return elapsed * static_cast<std::uint64_t>(run_->rateMilliHertz) / 1000000000ull + 1;
}

double BusSystem::runRateHz() const { return run_ ? run_->rateMilliHertz / 1000.0 : 1.0; }

}  // namespace tarvex::sim
