/*
 * Places the timed faults of one bus on the clock and answers from them when the bus goes off,
 * whether a module answers, which samples suffer and what the trace is told. Nothing is scheduled:
 * windowOf works out each fault's window anew from the moments of Init, run start and run stop.
 * The init, start, stop and exit calls must therefore record those moments before a query relies
 * on them. Only the began and ended flags remember what announce has told.
 */
#include "sim/FaultTimeline.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tarvex::sim {
namespace {

// Microseconds in a second times millihertz in a hertz: an offset in µs times a rate in
// mHz, divided by this, is a number of samples.
constexpr std::int64_t kMicrosTimesMilliHertzPerSample = 1000000000;

const char* kindName(TimedFaultKind kind) {
    switch (kind) {
    case TimedFaultKind::DropOut:
        return "drop-out";
    case TimedFaultKind::OverRange:
        return "over-range";
    case TimedFaultKind::UnderRange:
        return "under-range";
    case TimedFaultKind::SensorBreak:
        return "sensor break";
    case TimedFaultKind::BusOff:
        return "bus-off";
    }
    return "fault";
}

std::optional<SampleEffect> effectOf(TimedFaultKind kind) {
    switch (kind) {
    case TimedFaultKind::DropOut:
        return SampleEffect::Lost;
    case TimedFaultKind::OverRange:
        return SampleEffect::OverRange;
    case TimedFaultKind::UnderRange:
        return SampleEffect::UnderRange;
    case TimedFaultKind::SensorBreak:
        return SampleEffect::SensorBreak;
    // A bus-off alters no readings; it acts through busOffMoment, and sampleFaults skips it.
    case TimedFaultKind::BusOff:
        break;
    }
    return std::nullopt;
}

bool targetsModule(const TimedFaultSetup& fault, u32 module) { return !fault.module || *fault.module == module; }

bool targetsChannel(const TimedFaultSetup& fault, u32 module, u32 channel) {
    return targetsModule(fault, module) && (!fault.channel || *fault.channel == channel);
}

// The first sample n of a run whose time n / rate is not before `offset` after the start.
std::uint64_t firstSampleFrom(Micros offset, std::int64_t rateMilliHertz) {
    // A fault counted from Init may begin before the run does; it then applies from sample 0. A
    // negative offset must not reach the unsigned cast below.
    if (offset <= 0)
        return 0;
    // Rounds up to the next whole sample. At 37.5 Hz an offset of 100000 µs gives 3.75, so sample
    // 4; 80000 µs gives exactly 3 and stays 3.
    const std::int64_t scaled = offset * rateMilliHertz;
    return static_cast<std::uint64_t>((scaled + kMicrosTimesMilliHertzPerSample - 1) / kMicrosTimesMilliHertzPerSample);
}

std::string secondsText(Micros time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g s", static_cast<double>(time) / 1e6);
    return text;
}

}  // namespace

std::string describeFault(const TimedFaultSetup& fault) {
    std::string text = std::string(kindName(fault.kind)) + " of bus " + std::to_string(fault.bus);
    if (fault.kind == TimedFaultKind::BusOff)
        return text;
    if (!fault.module)
        return text + " (every module)";
    text += " module " + std::to_string(*fault.module);
    if (fault.kind == TimedFaultKind::DropOut)
        return text;
    return fault.channel ? text + " channel " + std::to_string(*fault.channel) : text + " (every channel)";
}

FaultTimeline::FaultTimeline(const std::vector<TimedFaultSetup>& faults, u32 busIndex) {
    for (const TimedFaultSetup& fault : faults)
        if (fault.bus == busIndex)
            faults_.push_back(Fault{fault});
}

void FaultTimeline::forgetAnnouncements(FaultOrigin origin) {
    for (Fault& fault : faults_)
        if (fault.setup.origin == origin)
            fault.began = fault.ended = false;
}

// Going through exited clears the previous run as well, and lets every fault be announced afresh.
void FaultTimeline::initCalled(Micros at) {
    exited();
    initAt_ = at;
}

void FaultTimeline::exited() {
    initAt_.reset();
    runStart_.reset();
    runStop_ = kNever;
    forgetAnnouncements(FaultOrigin::Init);
    forgetAnnouncements(FaultOrigin::MeasurementStart);
}

// Faults counted from Init keep their flags, since their moments do not move with a new run.
void FaultTimeline::runStarts(Micros start) {
    runStart_ = start;
    runStop_ = kNever;
    forgetAnnouncements(FaultOrigin::MeasurementStart);
}

// The earliest stop wins, so a later one cannot lengthen a run that has already ended.
void FaultTimeline::runStops(Micros stop) { runStop_ = std::min(runStop_, stop); }

std::optional<Micros> FaultTimeline::originOf(const TimedFaultSetup& fault) const {
    if (fault.origin == FaultOrigin::Init)
        return initAt_;
    // A start that hangs is no origin: adding an offset to kNever would overflow.
    if (!runStart_ || *runStart_ == kNever)
        return std::nullopt;
    return runStart_;
}

std::optional<FaultTimeline::Window> FaultTimeline::windowOf(const TimedFaultSetup& fault) const {
    const std::optional<Micros> origin = originOf(fault);
    if (!origin)
        return std::nullopt;
    // The window includes its begin but not its end. With an origin at 2 s, `at` 3 s and a
    // duration of 1 s it runs from 5 s to 6 s; without a duration it stays open.
    Window window{*origin + fault.at, fault.duration ? *origin + fault.at + *fault.duration : kNever};
    if (fault.origin == FaultOrigin::MeasurementStart) {
        // A bus-off stops the run itself, at its own moment; it lasts until Init.
        if (fault.kind == TimedFaultKind::BusOff)
            return window.begin <= runStop_ ? std::optional(window) : std::nullopt;
        // Only faults counted from the measurement start are cut off with the run; those counted
        // from Init go on.
        window.end = std::min(window.end, runStop_);
    }
    // A run stopped at 4 s cuts a window of 5 s to 6 s to an end before its begin, so the fault
    // never happens.
    if (window.end <= window.begin)
        return std::nullopt;
    return window;
}

std::optional<Micros> FaultTimeline::busOffMoment() const {
    std::optional<Micros> earliest;
    for (const Fault& fault : faults_) {
        if (fault.setup.kind != TimedFaultKind::BusOff)
            continue;
        if (const auto window = windowOf(fault.setup))
            earliest = std::min(earliest.value_or(kNever), window->begin);
    }
    return earliest;
}

bool FaultTimeline::moduleAnswers(u32 module, Micros now) const {
    for (const Fault& fault : faults_) {
        if (fault.setup.kind != TimedFaultKind::DropOut || !targetsModule(fault.setup, module))
            continue;
        const auto window = windowOf(fault.setup);
        // The module answers again from the end moment itself.
        if (window && window->begin <= now && now < window->end)
            return false;
    }
    return true;
}

std::vector<SampleFault> FaultTimeline::sampleFaults(u32 module, u32 channel, std::int64_t rateMilliHertz) const {
    std::vector<SampleFault> found;
    if (!runStart_ || *runStart_ == kNever)
        return found;
    for (const Fault& fault : faults_) {
        const std::optional<SampleEffect> effect = effectOf(fault.setup.kind);
        if (!effect || !targetsChannel(fault.setup, module, channel))
            continue;
        const auto window = windowOf(fault.setup);
        if (!window)
            continue;
        const std::uint64_t first = firstSampleFrom(window->begin - *runStart_, rateMilliHertz);
        // An open end maps straight to the largest sample number, because multiplying kNever by
        // the rate would overflow.
        const std::uint64_t end = window->end == kNever ? std::numeric_limits<std::uint64_t>::max()
                                                        : firstSampleFrom(window->end - *runStart_, rateMilliHertz);
        // A short window can fall between two samples: at 10 Hz, 0.12 s to 0.18 s gives 2 for both
        // bounds and touches nothing.
        if (first < end)
            found.push_back(SampleFault{{first, end}, *effect});
    }
    return found;
}

// Messages come out fault by fault, not sorted by time across faults. When one call finds both
// moments of a fault passed, it tells the beginning and then the end.
void FaultTimeline::announce(Micros now, std::vector<std::string>& messages) {
    for (Fault& fault : faults_) {
        const auto window = windowOf(fault.setup);
        if (!window)
            continue;
        // A window exists only where there is an origin, so this dereference holds.
        const Micros origin = *originOf(fault.setup);
        const std::string since =
            fault.setup.origin == FaultOrigin::Init ? " after Init" : " after the measurement started";
        const std::string where =
            fault.setup.line > 0 ? " (scenario line " + std::to_string(fault.setup.line) + ")" : "";
        if (!fault.began && window->begin <= now) {
            fault.began = true;
            messages.push_back(std::string("fault: ")
                                   .append(describeFault(fault.setup))
                                   .append(" begins ")
                                   .append(secondsText(window->begin - origin))
                                   .append(since)
                                   .append(where));
        }
        if (fault.began && !fault.ended && window->end <= now) {
            fault.ended = true;
            messages.push_back(std::string("fault: ")
                                   .append(describeFault(fault.setup))
                                   .append(" ends ")
                                   .append(secondsText(window->end - origin))
                                   .append(since)
                                   .append(where));
        }
    }
}

}  // namespace tarvex::sim
