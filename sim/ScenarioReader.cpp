#include "sim/ScenarioReader.h"

#include "sim/CodeTables.h"
#include "sim/ScenarioDefaults.h"
#include "sim/ScenarioSection.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tarvex::sim {
namespace {

// Expanded from the entry point list, so a call added there is accepted in [fault] without an edit
// here, provided kEntryPointCount grows with it.
constexpr std::array<std::string_view, kEntryPointCount> kCallNames = {
#define TARVEX_CALL_NAME(name, bytes, params) #name,
    TARVEX_ENTRY_POINTS(TARVEX_CALL_NAME)
#undef TARVEX_CALL_NAME
};

constexpr std::array<std::string_view, 6> kCallsWithNumberOutput = {
    "FindBusSystems", "GetNoNets", "GetNoModules", "GetBusState", "GetCanBusPower", "GetValueCount"};

// resultCodeOf returns the position of a name as its code, so the order must follow the numeric
// values of the ER_ constants.
constexpr std::array<std::string_view, 11> kResultNames = {"ER_Ok",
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

constexpr std::int64_t kMaxTimeMs = 600000;
constexpr std::int64_t kMaxFaultTimeMs = 86400000;  // a day

// Lets one bus list several nets; any other key given twice in a section is a fault.
bool isRepeatable(std::string_view key) { return key == "net"; }

float asFloat(double value) { return static_cast<float>(value); }

// Builds the scenario section by section; a module or channel section adds to
// the bus or module before it.
class ScenarioBuilder {
public:
    void add(ScenarioSection& section);
    Scenario finish();

private:
    void addBus(ScenarioSection& s);
    void addModule(ScenarioSection& s);
    void readModuleChannels(ScenarioSection& s, const AmplifierType& type, ModuleSetup& module);
    void readModuleSettings(ScenarioSection& s, ModuleInf& info);
    void addChannel(ScenarioSection& s);
    void addFault(ScenarioSection& s);
    void addTimedFault(ScenarioSection& s);
    void checkShuntChannel();
    void checkTimedFaultTargets() const;

    Scenario scenario_;
    const AmplifierType* moduleType_ = nullptr;
    bool moduleHasChannelSections_ = false;
    int channelsLine_ = 0;
    int shuntChannelLine_ = 0;
    // The lines of each fault in time's indices, checked once every bus is read.
    struct TargetLines {
        int bus;
        int module;
        int channel;
    };
    std::vector<TargetLines> timedFaultLines_;
};

void ScenarioBuilder::add(ScenarioSection& section) {
    const std::string& name = section.name();
    if (name == "bus")
        addBus(section);
    else if (name == "module")
        addModule(section);
    else if (name == "channel")
        addChannel(section);
    else if (name == "fault")
        addFault(section);
    else
        throw ScenarioFault(section.line(), "unknown section [" + name + "]");
    // Looking a key up marks it as used, so this has to run after the add function has asked for
    // every key it knows. What is left, such as a misspelt key, is reported here.
    section.rejectUnused();
}

void ScenarioBuilder::addBus(ScenarioSection& s) {
    // A new bus ends the module before it. The check reads the last module of the last bus, so it
    // must come before the new bus is appended.
    checkShuntChannel();
    if (scenario_.buses.size() == kMaxBuses)
        throw ScenarioFault(s.line(), "more than " + std::to_string(kMaxBuses) + " buses");
    BusSetup bus = defaultBus(static_cast<u32>(scenario_.buses.size()));
    const auto nets = s.findAll("net");
    // The entry at index kMaxNets is the first one too many, so the error points at its line.
    if (nets.size() > kMaxNets)
        throw ScenarioFault(nets[kMaxNets]->line, "more than " + std::to_string(kMaxNets) + " nets");
    // The default net name stays only when the file gives none; otherwise the file's nets replace
    // it.
    if (!nets.empty())
        bus.nets.clear();
    for (const ScenarioEntry* net : nets) {
        if (net->value.empty() || net->value.size() > kMaxNetNameLength)
            throwBadValue(*net, "a net name of 1 to " + std::to_string(kMaxNetNameLength) + " characters");
        if (hasControlCharacter(net->value))
            throwBadValue(*net, "a net name without control characters");
        bus.nets.push_back(net->value);
    }
    if (const auto power = s.flag("power"))
        bus.powered = *power;
    if (const auto ms = s.integer("init-time-ms", 0, kMaxTimeMs))
        bus.initTime = millis(*ms);
    if (const auto ms = s.integer("measure-switch-ms", 0, kMaxTimeMs))
        bus.measureSwitchTime = millis(*ms);
    // The index of the word is cast to the enum, so the words must keep the order of InitOutcome:
    // "hang" is index 2, InitOutcome::Hang.
    if (const auto init = s.choice("init", {"ok", "error", "hang"}))
        bus.init = static_cast<InitOutcome>(*init);
    if (const auto start = s.choice("measure-start", {"ok", "hang"}))
        bus.measureStartHangs = *start == 1;
    if (const auto stop = s.choice("measure-stop", {"ok", "hang"}))
        bus.measureStopHangs = *stop == 1;
    scenario_.buses.push_back(std::move(bus));
}

// The type may be given as a code or as a name: 5103 parses as an integer and is looked up by
// code, while RM-220 does not and is looked up by name. Without the key the module is a 5102.
const AmplifierType& amplifierTypeOf(ScenarioSection& s) {
    const ScenarioEntry* entry = s.find("type");
    if (!entry)
        return *findAmplifierType(5102);
    const auto code = parseInteger(entry->value);
    const AmplifierType* type = code ? findAmplifierType(static_cast<u32>(*code)) : findAmplifierType(entry->value);
    if (!type)
        throwBadValue(*entry, "RM-210, RM-220, RM-230, RM-240 or 5102 to 5105");
    return *type;
}

// A count of channels, each as the module's type comes from the factory.
void ScenarioBuilder::readModuleChannels(ScenarioSection& s, const AmplifierType& type, ModuleSetup& module) {
    const ScenarioEntry* channels = s.find("channels");
    channelsLine_ = channels ? channels->line : 0;
    if (const auto count = s.integer("channels", 0, kMaxChannels)) {
        const SensorType& sensor = *findSensorType(type.sensorType);
        module.channels.clear();
        for (u32 c = 0; c < *count; ++c)
            module.channels.push_back(defaultChannel(sensor, c));
    }
}

void readModuleIdentity(ScenarioSection& s, ModuleInf& info) {
    if (const auto id = s.integer("node-id", 1, 127))
        info.NodeId = static_cast<std::int32_t>(*id);
    if (const auto serial = s.text("serial", kRecordTextLength - 1))
        copyRecordText(info.SerNo, *serial);
    if (const auto revision = s.text("revision", kRecordTextLength - 1))
        copyRecordText(info.RevNo, *revision);
}

void ScenarioBuilder::readModuleSettings(ScenarioSection& s, ModuleInf& info) {
    if (const ScenarioEntry* e = s.find("supply-voltage")) {
        const auto code = parseInteger(e->value);
        if (!code || *code < 0 || !isSupplyVoltageCode(static_cast<u32>(*code)))
            throwBadValue(*e, "10, 11, 13, 14 or 18");
        info.IDSSupplyVoltage = static_cast<std::int32_t>(*code);
    }
    if (const ScenarioEntry* e = s.find("ids-filter")) {
        const auto code = parseInteger(e->value);
        const auto frequency = code && *code >= 0 ? filterFrequencyOfCode(static_cast<u32>(*code)) : std::nullopt;
        if (!frequency)
            throwBadValue(*e, "907, 912, 916, 922, 929, 932, 935, 941 or 946");
        info.IDSFilterFrequency = static_cast<std::int32_t>(*code);
        info.FilterFrequency = *frequency;
    }
    if (const auto f = s.real("filter-frequency", kFilterFrequencyRange))
        info.FilterFrequency = asFloat(*f);
    const ScenarioEntry* shunt = s.find("shunt-channel");
    shuntChannelLine_ = shunt ? shunt->line : 0;
    if (const auto channel = s.integer("shunt-channel", 0, kMaxChannels - 1))
        info.ShuntChannel = static_cast<std::int32_t>(*channel);
    if (const auto v = s.real("shunt-value", kShuntValueRange))
        info.ShuntValue = asFloat(*v);
    if (const auto status = s.integer("device-error-status", INT32_MIN, INT32_MAX))
        info.DeviceErrorStatus = static_cast<std::int32_t>(*status);
    if (const auto upToDate = s.integer("up-to-date", INT32_MIN, INT32_MAX))
        info.ModuleUpToDate = static_cast<std::int32_t>(*upToDate);
}

void ScenarioBuilder::addModule(ScenarioSection& s) {
    checkShuntChannel();
    if (scenario_.buses.empty())
        throw ScenarioFault(s.line(), "[module] before any [bus]");
    BusSetup& bus = scenario_.buses.back();
    if (bus.modules.size() == kMaxModules)
        throw ScenarioFault(s.line(), "more than " + std::to_string(kMaxModules) + " modules on a bus");
    const AmplifierType& type = amplifierTypeOf(s);
    const auto busIndex = static_cast<u32>(scenario_.buses.size() - 1);
    ModuleSetup module = defaultModule(type, busIndex, static_cast<u32>(bus.modules.size()));

    readModuleChannels(s, type, module);
    readModuleIdentity(s, module.info);
    readModuleSettings(s, module.info);
    moduleType_ = &type;
    moduleHasChannelSections_ = false;
    bus.modules.push_back(std::move(module));
}

// Without the key the channel takes the sensor of its module's amplifier type.
const SensorType& sensorTypeOf(ScenarioSection& s, const AmplifierType& moduleType) {
    const ScenarioEntry* entry = s.find("sensor-type");
    if (!entry)
        return *findSensorType(moduleType.sensorType);
    const auto code = parseInteger(entry->value);
    const SensorType* sensor = code && *code >= 0 ? findSensorType(static_cast<u32>(*code)) : nullptr;
    if (!sensor)
        throwBadValue(*entry, "353, 354, 371, 372 or 426");
    return *sensor;
}

void ScenarioBuilder::addChannel(ScenarioSection& s) {
    if (!moduleType_ || scenario_.buses.back().modules.empty())
        throw ScenarioFault(s.line(), "[channel] before any [module]");
    if (channelsLine_)
        throw ScenarioFault(channelsLine_, "\"channels\" cannot be combined with [channel] sections");
    ModuleSetup& module = scenario_.buses.back().modules.back();
    if (!moduleHasChannelSections_)
        module.channels.clear();
    moduleHasChannelSections_ = true;
    if (module.channels.size() == kMaxChannels)
        throw ScenarioFault(s.line(), "more than " + std::to_string(kMaxChannels) + " channels in a module");

    const SensorType& sensor = sensorTypeOf(s, *moduleType_);
    ChannelSetup channel = defaultChannel(sensor, static_cast<u32>(module.channels.size()));
    ChannelInf& info = channel.info;
    SignalSetup& signal = channel.signal;
    if (const auto unit = s.text("unit", kRecordTextLength - 1))
        copyRecordText(info.MeasureUnit, *unit);
    if (const auto k = s.real("k-factor", kKFactorRange))
        info.KFactor = asFloat(*k);
    if (const auto b = s.real("bridge-factor", kBridgeFactorRange))
        info.BridgeFactor = asFloat(*b);
    if (const auto z = s.real("zero-value", kZeroValueRange))
        info.ZeroValue = asFloat(*z);
    if (const auto e = s.real("end-scale", kEndScaleRange)) {
        info.EndScale = asFloat(*e);
        signal.noise = 0.001 * std::abs(*e);
    }
    if (const auto active = s.flag("active"))
        info.ActiveForMeasurement = *active ? 1 : 0;
    if (const auto locked = s.flag("zero-locked"))
        info.SetZeroLocked = *locked ? 1 : 0;
    if (const auto shape = s.choice("signal", {"sine", "ramp", "square", "constant"}))
        signal.shape = static_cast<SignalShape>(*shape);
    if (const auto a = s.real("amplitude", kSignalLevelRange))
        signal.amplitude = *a;
    if (const auto p = s.real("period-s", kSignalPeriodRange))
        signal.periodSeconds = *p;
    if (const auto o = s.real("offset", kSignalLevelRange))
        signal.offset = *o;
    if (const auto n = s.real("noise", kNoiseRange))
        signal.noise = *n;
    module.channels.push_back(channel);
}

u32 resultCodeOf(const ScenarioEntry& entry) {
    // Starts past ER_Ok, so that success cannot be chosen by name; the test below refuses its
    // code.
    for (u32 code = ER_WrongState; code < kResultNames.size(); ++code)
        if (entry.value == kResultNames[code])
            return code;
    // Codes outside the table are allowed: a client must cope with whatever a library answers.
    // A negative code stands for its 32-bit two's complement (-1 is 0xFFFFFFFF).
    const auto code = parseInteger(entry.value);
    // The limits take in both spellings of a 32-bit code, signed from -2147483648 and unsigned up
    // to 4294967295.
    if (!code || *code == ER_Ok || *code < INT32_MIN || *code > UINT32_MAX)
        throwBadValue(entry, "a nonzero 32-bit result code or its name, such as ER_Can");
    return static_cast<u32>(*code);
}

// The value a failing call leaves in its one number output: a count or state (32-bit) or
// the flag of GetCanBusPower (8-bit).
std::optional<u32> faultOutput(ScenarioSection& s, std::string_view call) {
    const ScenarioEntry* entry = s.find("output");
    if (!entry)
        return std::nullopt;
    if (std::find(kCallsWithNumberOutput.begin(), kCallsWithNumberOutput.end(), call) == kCallsWithNumberOutput.end())
        throw ScenarioFault(entry->line,
                            "\"output\" needs a call with one number output (FindBusSystems, GetNoNets, "
                            "GetNoModules, GetBusState, GetCanBusPower, GetValueCount)");
    const bool flag = call == "GetCanBusPower";
    return static_cast<u32>(*s.integer("output", 0, flag ? UINT8_MAX : UINT32_MAX));
}

void ScenarioBuilder::addFault(ScenarioSection& s) {
    if (s.find("kind")) {
        addTimedFault(s);
        return;
    }
    FaultSetup fault;
    const ScenarioEntry* call = s.find("call");
    const ScenarioEntry* result = s.find("result");
    if (!call || !result)
        throw ScenarioFault(s.line(), "[fault] needs both \"call\" and \"result\"");
    if (std::find(kCallNames.begin(), kCallNames.end(), call->value) == kCallNames.end())
        throwBadValue(*call, "an entry point name such as Init or GetModuleInformation");
    fault.call = call->value;
    fault.result = resultCodeOf(*result);
    const auto index = [&s](std::string_view key) -> std::optional<u32> {
        if (const auto v = s.integer(key, 0, UINT32_MAX))
            return static_cast<u32>(*v);
        return std::nullopt;
    };
    fault.bus = index("bus");
    fault.module = index("module");
    fault.channel = index("channel");
    if (const auto times = s.integer("times", 1, 1000000))
        fault.times = static_cast<std::uint64_t>(*times);
    fault.output = faultOutput(s, fault.call);
    scenario_.faults.push_back(std::move(fault));
}

void ScenarioBuilder::addTimedFault(ScenarioSection& s) {
    for (const char* key : {"call", "result", "times"})
        if (const ScenarioEntry* entry = s.find(key))
            throw ScenarioFault(
                entry->line,
                std::string("\"") + key + "\" belongs to a fault of a call; a fault in time (\"kind\") has none");
    TimedFaultSetup fault;
    fault.line = s.line();
    fault.kind = static_cast<TimedFaultKind>(
        *s.choice("kind", {"drop-out", "over-range", "under-range", "sensor-break", "bus-off"}));
    if (const auto origin = s.choice("after", {"measure", "init"}))
        fault.origin = static_cast<FaultOrigin>(*origin);
    if (const auto at = s.integer("at-ms", 0, kMaxFaultTimeMs))
        fault.at = millis(*at);
    const ScenarioEntry* duration = s.find("duration-ms");
    if (duration && fault.kind == TimedFaultKind::BusOff)
        throw ScenarioFault(duration->line, "a bus-off lasts until Exit and Init: no \"duration-ms\"");
    if (const auto ms = s.integer("duration-ms", 1, kMaxFaultTimeMs))
        fault.duration = millis(*ms);

    const ScenarioEntry* bus = s.find("bus");
    const ScenarioEntry* module = s.find("module");
    const ScenarioEntry* channel = s.find("channel");
    if (!bus)
        throw ScenarioFault(s.line(), "a fault in time needs \"bus\"");
    if (module && fault.kind == TimedFaultKind::BusOff)
        throw ScenarioFault(module->line, "a bus-off takes the whole bus: no \"module\"");
    if (channel && (fault.kind == TimedFaultKind::BusOff || fault.kind == TimedFaultKind::DropOut))
        throw ScenarioFault(channel->line,
                            std::string("a ") +
                                (fault.kind == TimedFaultKind::BusOff ? "bus-off takes the whole bus"
                                                                      : "drop-out takes the whole module") +
                                ": no \"channel\"");
    if (channel && !module)
        throw ScenarioFault(channel->line, "\"channel\" needs \"module\"");
    const auto index = [&s](std::string_view key) -> std::optional<u32> {
        if (const auto v = s.integer(key, 0, UINT32_MAX))
            return static_cast<u32>(*v);
        return std::nullopt;
    };
    fault.bus = *index("bus");
    fault.module = index("module");
    fault.channel = index("channel");
    timedFaultLines_.push_back({bus->line, module ? module->line : 0, channel ? channel->line : 0});
    scenario_.timedFaults.push_back(fault);
}

// A fault in time on a bus, module or channel that the scenario does not have
// would never happen: a mistake in the file, told where it stands.
void ScenarioBuilder::checkTimedFaultTargets() const {
    for (std::size_t i = 0; i < scenario_.timedFaults.size(); ++i) {
        const TimedFaultSetup& fault = scenario_.timedFaults[i];
        const TargetLines& lines = timedFaultLines_[i];
        if (fault.bus >= scenario_.buses.size())
            throw ScenarioFault(lines.bus, "bus " + std::to_string(fault.bus) + " is no bus of the scenario (it has " +
                                               std::to_string(scenario_.buses.size()) + ")");
        const BusSetup& bus = scenario_.buses[fault.bus];
        if (fault.module && *fault.module >= bus.modules.size())
            throw ScenarioFault(lines.module, "module " + std::to_string(*fault.module) + " is no module of bus " +
                                                  std::to_string(fault.bus) + " (it has " +
                                                  std::to_string(bus.modules.size()) + ")");
        if (fault.channel && *fault.channel >= bus.modules[*fault.module].channels.size())
            throw ScenarioFault(lines.channel, "channel " + std::to_string(*fault.channel) +
                                                   " is no channel of module " + std::to_string(*fault.module) +
                                                   " of bus " + std::to_string(fault.bus) + " (it has " +
                                                   std::to_string(bus.modules[*fault.module].channels.size()) + ")");
    }
}

// The shunt channel must be a channel of its module, known once the module's
// channel sections have been read.
void ScenarioBuilder::checkShuntChannel() {
    // A module without the key is not checked, so its default shunt channel 0 passes even when it
    // has no channels.
    if (!shuntChannelLine_)
        return;
    // A pending line is set only in addModule, which then appends its module or throws, so both
    // back() calls find an element.
    const ModuleSetup& module = scenario_.buses.back().modules.back();
    // shunt-channel 2 needs a module with at least three channels.
    if (static_cast<std::size_t>(module.info.ShuntChannel) >= module.channels.size())
        throw ScenarioFault(shuntChannelLine_, "shunt-channel " + std::to_string(module.info.ShuntChannel) +
                                                   " is no channel of the module (it has " +
                                                   std::to_string(module.channels.size()) + ")");
    // Without this reset, a second [bus] in a row would look for the last module of a bus that has
    // none.
    shuntChannelLine_ = 0;
}

Scenario ScenarioBuilder::finish() {
    checkShuntChannel();
    checkTimedFaultTargets();
    return std::move(scenario_);
}

}  // namespace

std::string ScenarioError::message() const {
    std::string text = "tarvex-sim: " + file;
    if (line > 0)
        text += ':' + std::to_string(line);
    // The fault quotes the file, which may hold any bytes: they go to a terminal and the trace.
    return text + ": " + printable(fault);
}

ScenarioResult parseScenario(std::string_view text, const std::string& fileName) {
    try {
        // Text without any section passes as a scenario without buses.
        std::vector<ScenarioSection> sections = splitSections(text, isRepeatable);
        ScenarioBuilder builder;
        // The sections are not const, because reading a key marks its entry as used.
        for (ScenarioSection& section : sections)
            builder.add(section);
        return builder.finish();
    } catch (const ScenarioFault& fault) {
        return ScenarioError{fileName, fault.line, fault.text};
    }
}

ScenarioResult readScenarioFile(const std::string& path) {
    const auto unreadable = [&path](int error) {
        return ScenarioError{path, 0, std::string("cannot read the scenario file (") + std::strerror(error) + ")"};
    };
    // A directory opens as a file on Linux and reads as an empty one: no bus, no word why.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return unreadable(EISDIR);
    // C streams, not iostreams: the library's start in a client stays lean, with no locale
    // to set up for one read.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return unreadable(errno);
    std::string text;
    char block[4096];
    errno = 0;
    for (std::size_t got; (got = std::fread(block, 1, sizeof(block), file.get())) > 0;)
        text.append(block, got);
    if (std::ferror(file.get()))
        return unreadable(errno ? errno : EIO);
    return parseScenario(text, path);
}

}  // namespace tarvex::sim
