// tarvexrun: lists the bus systems, brings bus 0 up, measures for two seconds
// and prints what every channel delivered. A fault while measuring (a module that
// stops answering, values lost, a channel over or under range or its sensor
// broken) is reported on standard error with its time, and the other channels go
// on. Exit code 0 when the measurement ran its time, 1 on a failure or a bus-off.
// "tarvexrun setup ..." saves or applies a set-up file instead (SetUpCommand.h).
#include "SetUpCommand.h"
#include "device/TarvexLibrary.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace tarvex;

namespace {

// The run works on this one bus; the listing at the start shows the others without bringing them
// up.
constexpr u32 kBus = 0;
constexpr u32 kBufferSize = 1000;
constexpr u32 kMeasureRate = MR_HERTZ_50;
constexpr u32 kMaxChannels = 10;
constexpr auto kMeasureTime = std::chrono::seconds(2);
// At 50 Hz a poll finds about 25 new values per channel, far below the 1000 the buffer holds, so a
// late poll loses nothing until about 20 s have piled up.
constexpr auto kPollInterval = std::chrono::milliseconds(500);
constexpr auto kStatePoll = std::chrono::milliseconds(100);

// The code itself is the index, so the order of the names must match the library's numbering. The
// bound follows the table's size: 10 gives "ER_Can", 11 gives "unknown code".
const char* errorName(u32 code) {
    static const char* const names[] = {"ER_Ok",
                                        "ER_WrongState",
                                        "ER_InvalidNetIndex",
                                        "ER_InvalidBusIndex",
                                        "ER_InvalidModuleIndex",
                                        "ER_InvalidChannelIndex",
                                        "ER_ValueOutOfRange",
                                        "ER_NotPossible",
                                        "ER_WriteNotSuccessful",
                                        "ER_Overflow",
                                        "ER_Can"};
    return code < sizeof names / sizeof names[0] ? names[code] : "unknown code";
}

// Indexed by the state value like errorName, so the order matters: 4 gives "Bus Measurement
// Running", 6 falls through to the unknown text.
const char* stateText(u32 state) {
    static const char* const texts[] = {
        "Bus Started", "Bus Initializing", "Bus Initialized", "Bus Ready For Measurement", "Bus Measurement Running",
        "Bus Error"};
    return state < sizeof texts / sizeof texts[0] ? texts[state] : "Bus State Unknown";
}

// Only 5102 to 5105 may reach the table, and both bounds are needed as the type is signed: 5104
// gives index 2, "RM-230".
const char* amplifierText(std::int32_t type) {
    static const char* const texts[] = {"RM-210", "RM-220", "RM-230", "RM-240"};
    return type >= 5102 && type <= 5105 ? texts[type - 5102] : "Unknown";
}

// An unlisted code gives an empty text, which leaves the sensor column of the table blank.
const char* sensorText(std::int32_t code) {
    switch (code) {
    case 353:
        return "S/G Fullbridge";
    case 354:
        return "S/G Halfbridge";
    case 371:
        return "S/G Quarterbridge 3-Wire 120 Ohms";
    case 372:
        return "S/G Quarterbridge 3-Wire 350 Ohms";
    case 426:
        return "DC 10 V";
    default:
        return "";
    }
}

// A text that fills its whole field has no terminator. find then returns npos and substr keeps all
// kRecordTextLength characters, without reading past the field.
std::string recordText(const char (&field)[kRecordTextLength]) {
    std::string text(field, kRecordTextLength);
    return text.substr(0, text.find('\0'));
}

// A failed call ends the run: says which and why.
struct Failure {
    std::string what;
};

// Turns a result code into a Failure that Measure() catches and prints, for example "Init failed:
// 3 ER_InvalidBusIndex". Calls whose failure must not end the run test their result themselves.
void check(u32 result, const std::string& call) {
    if (result != ER_Ok)
        throw Failure{call + " failed: " + std::to_string(result) + " " + errorName(result)};
}

// Throws when the state cannot be read, so a caller that gets a value back may act on it.
u32 busState() {
    u32 state = BS_Error;
    check(GetBusState(kBus, &state), "GetBusState");
    return state;
}

// Polls until the bus leaves `from`; a bus that stays too long is a failure.
u32 waitWhile(u32 from, std::chrono::milliseconds timeout) {
    // The steady clock keeps the timeout right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    u32 state = busState();
    while (state == from) {
        // Tested before the sleep, so the wait can run over its timeout by about one kStatePoll.
        if (std::chrono::steady_clock::now() > deadline)
            throw Failure{std::string("bus stayed in state \"") + stateText(from) + "\" for more than " +
                          std::to_string(timeout.count()) + " ms"};
        std::this_thread::sleep_for(kStatePoll);
        state = busState();
    }
    // Whatever state came next is returned, an error state too; callers pass it to expectState to
    // insist on the right one.
    return state;
}

void expectState(u32 state, u32 wanted) {
    if (state != wanted)
        throw Failure{std::string("bus is in state \"") + stateText(state) + "\", expected \"" + stateText(wanted) +
                      "\""};
}

std::string netName(u32 bus, u32 net) {
    char name[256] = {};
    check(GetNetName(bus, net, name, sizeof name), "GetNetName");
    return name;
}

void listBusSystems() {
    u32 buses = 0;
    check(FindBusSystems(&buses), "FindBusSystems");
    std::printf("Bus systems: %u\n", buses);
    for (u32 bus = 0; bus < buses; ++bus) {
        u8 power = 0;
        u32 nets = 0;
        check(GetCanBusPower(bus, &power), "GetCanBusPower");
        check(GetNoNets(bus, &nets), "GetNoNets");
        std::printf("  Bus %u   power %-3s   nets:", bus, power ? "on" : "off");
        for (u32 net = 0; net < nets; ++net)
            std::printf("%s \"%s\"", net ? "," : "", netName(bus, net).c_str());
        std::printf("\n");
    }
    // Thrown after the count is printed, and before bringUp would use bus 0.
    if (buses == 0)
        throw Failure{"no bus system found"};
}

// What a channel's values say of its input, from the status byte's range mark.
enum class InputState { InRange, OverRange, UnderRange, SensorBroken };

// One entry per channel, filled by bringUp and updated by every poll. last means something only
// once values is above 0, and input holds the state last reported, so that only changes are told.
// bringUp fills the first three members by position, so their order matters.
struct ChannelTally {
    u32 module;
    u32 channel;
    ChannelInf info;
    std::uint64_t values = 0;
    float last = 0;
    InputState input = InputState::InRange;
};

std::vector<ChannelTally> bringUp() {
    std::printf("\nBringing up bus %u\n", kBus);
    u8 power = 0;
    check(GetCanBusPower(kBus, &power), "GetCanBusPower");
    // Power comes before Init, and is switched on only when it is off.
    if (!power) {
        check(SetCanBusPower(kBus, 1), "SetCanBusPower");
        std::printf("  CAN power     switched on\n");
    }
    // The first net of the bus is taken; Init is given its name, not its index.
    const std::string net = netName(kBus, 0);
    const auto started = std::chrono::steady_clock::now();
    check(Init(kBus, net.c_str()), "Init");
    // Init's own result does not end the start-up: the bus may still be initialising, so its state
    // is polled for up to 10 s, and only BS_Initialized lets the run go on.
    expectState(waitWhile(BS_Initializing, std::chrono::seconds(10)), BS_Initialized);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("  Init          net \"%s\", initialised in %lld ms\n", net.c_str(),
                static_cast<long long>(took.count()));
    check(SetMaxValsInBuffer(kBus, kBufferSize), "SetMaxValsInBuffer");
    check(SetMeasureRate(kBus, kMeasureRate), "SetMeasureRate");
    // The rate is printed as fixed text, so a change of kMeasureRate needs a change here too.
    std::printf("  Buffer        %u values per channel\n  Measure rate  50 Hz\n", kBufferSize);

    u32 modules = 0;
    check(GetNoModules(kBus, &modules), "GetNoModules");
    std::printf("  Modules       %u\n", modules);
    std::vector<ChannelTally> channels;
    for (u32 m = 0; m < modules; ++m) {
        ModuleInf module{};
        check(GetModuleInformation(kBus, m, &module), "GetModuleInformation");
        u32 count = 0;
        for (u32 c = 0; c < kMaxChannels; ++c) {
            ChannelInf info{};
            // An index that gives no channel is skipped rather than ending the loop, so channels
            // behind a gap are still found. The entry keeps the true index c: with channels 0 and
            // 2 present, the count is 2 and the second entry says channel 2.
            if (GetChannelInformation(kBus, m, c, &info) != ER_Ok)
                continue;
            channels.push_back({m, c, info});
            ++count;
        }
        std::printf("    Module %u   %-6s  serial %-14s  rev. %-16s  %u channels\n", m, amplifierText(module.APType),
                    recordText(module.SerNo).c_str(), recordText(module.RevNo).c_str(), count);
    }
    return channels;
}

// The bus went bus-off: measurement ended without a Measure(0).
struct BusOff {};

// The faults met while measuring, each told once on standard error with the time
// since the measurement started.
class FaultReport {
public:
    explicit FaultReport(std::chrono::steady_clock::time_point start) : start_(start) {}

    void moduleFailed(u32 module, const std::string& call, u32 result) {
        // failing_ holds the modules already reported. All channels of a module share one entry,
        // so a module that fails on several channels and polls gives one message until
        // moduleAnswered removes it.
        if (failing_.count(module))
            return;
        failing_[module] = result;
        say("module " + std::to_string(module) + " does not answer: " + call + " answered " + codeText(result) +
            "; going on with the other channels");
    }
    void moduleAnswered(u32 module) {
        // erase returns 0 for a module that was not failing, so the message follows only a
        // reported failure.
        if (failing_.erase(module))
            say("module " + std::to_string(module) + " answers again");
    }
    // Has no memory, unlike the module faults: every value marked with a gap gives its own line.
    void valuesLost(const ChannelTally& t) { say(channelName(t) + ": values lost (a gap in its samples)"); }
    // Expects the new state in t.input already; value is the first reading in that state.
    void inputChanged(const ChannelTally& t, float value) {
        const std::string unit = std::string(" ").append(recordText(t.info.MeasureUnit));
        char reading[32];
        std::snprintf(reading, sizeof reading, "%g", static_cast<double>(value));
        switch (t.input) {
        case InputState::InRange:
            say(channelName(t) + ": back in range");
            break;
        case InputState::OverRange:
            say(channelName(t) + ": over range (" + reading + unit + ")");
            break;
        case InputState::UnderRange:
            say(channelName(t) + ": under range (" + reading + unit + ")");
            break;
        case InputState::SensorBroken:
            say(channelName(t) + ": sensor break (" + reading + unit + ")");
            break;
        }
    }
    void busOff() { say("bus " + std::to_string(kBus) + " went bus-off (state \"Bus Error\"): measurement stopped"); }

private:
    static std::string codeText(u32 result) { return std::to_string(result) + " " + errorName(result); }
    static std::string channelName(const ChannelTally& t) {
        return "module " + std::to_string(t.module) + " channel " + std::to_string(t.channel);
    }
    void say(const std::string& text) const {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - start_;
        // Standard output is buffered; flushing it first keeps the messages in order when both
        // streams go to the same terminal or file.
        std::fflush(stdout);
        std::fprintf(stderr, "tarvexrun: %.2f s: %s\n", since.count(), text.c_str());
    }

    std::chrono::steady_clock::time_point start_;
    std::map<u32, u32> failing_;  // module, the code it answered
};

// The range mark at the end scale is over or under range; beyond it, the break value.
InputState inputOf(const ChannelTally& t, float value, u8 status) {
    // Without the mark the value counts as in range, however large it is.
    if (!(status & kStatusRangeMark))
        return InputState::InRange;
    // Magnitudes are compared, so the sign plays no part here. With an end scale of 2, a marked 2
    // is over range, a marked -2 is under range, and a marked 2.5 or -2.5 is a sensor break.
    if (std::fabs(value) > std::fabs(t.info.EndScale))
        return InputState::SensorBroken;
    return value < 0 ? InputState::UnderRange : InputState::OverRange;
}

// values and statuses run in parallel, one status per value, and must not be empty, since the last
// value is read at the end; poll skips channels with nothing waiting.
void takeValues(ChannelTally& t, const std::vector<float>& values, const std::vector<u8>& statuses,
                FaultReport& report) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (statuses[i] & kStatusGap)
            report.valuesLost(t);
        const InputState input = inputOf(t, values[i], statuses[i]);
        // Compared with the state left by the previous value, even from an earlier poll: in, over,
        // over, in gives two messages, not four.
        if (input != t.input) {
            // Stored before the report, because inputChanged chooses its text by t.input.
            t.input = input;
            report.inputChanged(t, values[i]);
        }
    }
    t.values += values.size();
    t.last = values.back();
}

// A call that failed while measuring: a bus-off ends the measurement, any other
// code is the module's, and the other channels go on.
void pollFailed(const ChannelTally& t, const std::string& call, u32 result, FaultReport& report) {
    // ER_WrongState alone does not prove a bus-off, so the bus is asked as well. If that question
    // fails too, busState throws a Failure and the whole run ends.
    if (result == ER_WrongState && busState() == BS_Error) {
        report.busOff();
        throw BusOff{};
    }
    report.moduleFailed(t.module, call, result);
}

// Asks each channel how many values wait, then fetches that many. A failing channel is passed
// over, but a BusOff thrown by pollFailed leaves the loop and the remaining channels unread.
void poll(std::vector<ChannelTally>& channels, FaultReport& report) {
    std::vector<float> values;
    std::vector<u8> statuses;
    for (ChannelTally& t : channels) {
        u32 count = 0;
        if (const u32 result = GetValueCount(kBus, t.module, t.channel, &count); result != ER_Ok) {
            pollFailed(t, "GetValueCount", result, report);
            continue;
        }
        // One successful count query is enough for the module to count as answering again.
        report.moduleAnswered(t.module);
        if (count == 0)
            continue;
        // GetValues writes through raw pointers, so both buffers must have count elements first.
        // They are reused from channel to channel.
        values.resize(count);
        statuses.resize(count);
        if (const u32 result = GetValues(kBus, t.module, t.channel, values.data(), statuses.data(), count);
            result != ER_Ok) {
            pollFailed(t, "GetValues", result, report);
            continue;
        }
        takeValues(t, values, statuses, report);
    }
}

// False when the bus went bus-off.
bool measure(std::vector<ChannelTally>& channels) {
    std::printf("\nMeasuring for %lld s\n", static_cast<long long>(kMeasureTime.count()));
    check(Measure(kBus, 1), "Measure(1)");
    // The bus may stay in the ready state for a while after the start call; going on before it
    // runs would cut into the measuring time.
    expectState(waitWhile(BS_ReadyForMeasurement, std::chrono::seconds(5)), BS_MeasurementRunning);
    // Made once the bus runs, so the times in the messages count from there.
    FaultReport report(std::chrono::steady_clock::now());
    try {
        const auto end = std::chrono::steady_clock::now() + kMeasureTime;
        // The time is tested before each sleep, so 2 s at 500 ms gives at most four polls, and the
        // last may end a little after the deadline.
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(kPollInterval);
            poll(channels, report);
        }
        check(Measure(kBus, 0), "Measure(0)");
        // Waiting for the stop lets the poll below fetch the remaining values with no new ones
        // arriving.
        expectState(waitWhile(BS_MeasurementRunning, std::chrono::seconds(5)), BS_ReadyForMeasurement);
        poll(channels, report);  // what came in before the stop
        return true;
    } catch (const BusOff&) {
        // The values gathered so far stay in channels, so the caller can still print them.
        return false;
    }
}

void printTally(const std::vector<ChannelTally>& channels) {
    std::printf("\n  Module  Channel  Sensor                              Values     Last value\n");
    std::printf("  ------  -------  ----------------------------------  ------  -------------\n");
    for (const ChannelTally& t : channels) {
        const bool active = t.info.ActiveForMeasurement != 0;
        std::printf("  %6u  %7u  %-34s  %6llu  ", t.module, t.channel, sensorText(t.info.IDSSensorType),
                    static_cast<unsigned long long>(t.values));
        // An inactive channel shows "(off)" and an active one without values "-", as last would
        // only be its initial 0.
        if (active && t.values > 0)
            std::printf("%8.4f %s\n", static_cast<double>(t.last), recordText(t.info.MeasureUnit).c_str());
        else
            std::printf("%13s\n", active ? "-" : "(off)");
    }
}

// The caller picks stream and code: requested help goes to standard output with 0, a wrong command
// line to standard error with kSetUpFailed.
int Usage(FILE* out, int exitCode) {
    std::fprintf(out,
                 "usage:\n"
                 "  tarvexrun\n"
                 "      lists the bus systems, brings bus 0 up, measures for 2 s and prints what each\n"
                 "      channel delivered; exit code 0 when it measured its time, 1 otherwise.\n"
                 "%s"
                 "  tarvexrun --help\n",
                 tarvexrun::SetUpUsage());
    return exitCode;
}

// Shares its name with the library call that starts and stops a measurement; the arguments tell
// them apart.
int Measure() {
    try {
        listBusSystems();
        std::vector<ChannelTally> channels = bringUp();
        const bool measuredThrough = measure(channels);
        // Printed before Exit, so the results are shown even if Exit fails. A bus-off takes this
        // path too and differs only in the exit code.
        printTally(channels);
        check(Exit(kBus), "Exit");
        std::printf("\nBus %u exited.\n", kBus);
        return measuredThrough ? 0 : 1;
    } catch (const Failure& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "tarvexrun: %s\n", failure.what.c_str());
        // The result is ignored: the failure is already reported, and the bus may not have been
        // initialised yet.
        Exit(kBus);
        return 1;
    }
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        return Measure();
    }
    if (arguments[0] == "setup") {
        // Passes on only what follows "setup"; the command's own result becomes the exit code.
        return tarvexrun::RunSetUpCommand({arguments.begin() + 1, arguments.end()});
    }
    if (arguments[0] == "--help" || arguments[0] == "-h") {
        return Usage(stdout, 0);
    }
    return Usage(stderr, tarvexrun::kSetUpFailed);
}
