/*
 * Plays the library's entry points as free functions over one scripted Library object. Bind looks
 * an export name up in a table and hands out the function's address; the functions have no object
 * parameter, so they reach the bench through Current(). Each passes its arguments to Answer, which
 * records the call and gives the scripted code, and those that return data then read it from
 * buses. A Library must therefore be alive whenever one of these functions is called.
 */
#include "FakeTarvexLibrary.h"

#include <cstring>
#include <sstream>

namespace fake {

using tarvex::u32;
using tarvex::u8;

namespace {

// The constructor sets it and the destructor clears it. A second Library takes it over, and
// destroying either one leaves it null, so keep one alive at a time.
Library* current = nullptr;

// Streams the arguments with commas between them: 0, 2 and 1000 give "0,2,1000". A u8 would be
// streamed as a character, so callers pass flags as int{on}.
template <typename... Args>
std::string Arguments(const Args&... args) {
    std::ostringstream text;
    // Empty before the first argument; the fold turns it into a comma after that, so no comma
    // leads or trails.
    const char* separator = "";
    ((text << separator << args, separator = ","), ...);
    return text.str();
}

// Keeps a null pointer apart from an empty name: the first gives null, the second a pair of
// quotes. Appending a null pointer would be undefined.
std::string Quoted(const char* text) { return text == nullptr ? "null" : std::string("\"").append(text).append("\""); }

// busCount goes before the real number of buses, so a test can announce a bus that FindBus then
// does not find.
u32 TARVEX_CALL FindBusSystems(u32* count) {
    const u32 code = Current().Answer("FindBusSystems", "");
    if (code == 0) {
        *count = Current().busCount.value_or(static_cast<u32>(Current().buses.size()));
    }
    return code;
}

// The call is recorded before the bus index is checked, so a call with a bad index shows up too. A
// scripted refusal wins over the index error, because code is replaced only while it is 0. On
// failure *count keeps the caller's value. The getters below follow the same pattern.
u32 TARVEX_CALL GetNoNets(u32 bus, u32* count) {
    u32 code = Current().Answer("GetNoNets", Arguments(bus));
    Bus* b = Current().FindBus(bus);
    if (code == 0 && b == nullptr) {
        code = tarvex::ER_InvalidBusIndex;
    }
    if (code == 0) {
        *count = static_cast<u32>(b->nets.size());
    }
    return code;
}

u32 TARVEX_CALL GetNoModules(u32 bus, u32* count) {
    u32 code = Current().Answer("GetNoModules", Arguments(bus));
    Bus* b = Current().FindBus(bus);
    if (code == 0 && b == nullptr) {
        code = tarvex::ER_InvalidBusIndex;
    }
    if (code == 0) {
        *count = static_cast<u32>(b->modules.size());
    }
    return code;
}

u32 TARVEX_CALL GetNetName(u32 bus, u32 net, char* name, u32 length) {
    u32 code = Current().Answer("GetNetName", Arguments(bus, net, length));
    Bus* b = Current().FindBus(bus);
    // The bus is tested first, since net can be compared only with the nets of an existing bus. An
    // unknown bus thus answers ER_InvalidNetIndex as well.
    if (code == 0 && (b == nullptr || net >= b->nets.size())) {
        code = tarvex::ER_InvalidNetIndex;
    }
    if (code == 0) {
        // The raw bytes go out as they are, cut to length and with no terminator added; the rest
        // of the buffer keeps what the caller had in it.
        if (Current().rawNetName) {
            std::memcpy(name, Current().rawNetName->data(),
                        std::min<std::size_t>(length, Current().rawNetName->size()));
        } else {
            std::strncpy(name, b->nets[net].c_str(), length);
            // strncpy writes no NUL when the name fills the buffer: with length 4, "CAN1" would
            // end without one, and this cuts it to "CAN". Needs a length of at least 1.
            name[length - 1] = '\0';
        }
    }
    return code;
}

// Records and answers, but leaves the bus as it is: a change of state after Init has to be
// scripted in the bus's states.
u32 TARVEX_CALL Init(u32 bus, const char* netName) { return Current().Answer("Init", Arguments(bus, Quoted(netName))); }

u32 TARVEX_CALL Exit(u32 bus) { return Current().Answer("Exit", Arguments(bus)); }

u32 TARVEX_CALL GetBusState(u32 bus, u32* state) {
    u32 code = Current().Answer("GetBusState", Arguments(bus));
    Bus* b = Current().FindBus(bus);
    if (code == 0 && b == nullptr) {
        code = tarvex::ER_InvalidBusIndex;
    }
    if (code == 0) {
        *state = b->states.front();
        // The last state stays in the queue, so front() has an element on later calls: two states
        // A and B answer A, B, B. The queue must start with at least one.
        if (b->states.size() > 1) {
            b->states.pop_front();
        }
    }
    return code;
}

u32 TARVEX_CALL GetModuleInformation(u32 bus, u32 module, tarvex::ModuleInf* info) {
    u32 code = Current().Answer("GetModuleInformation", Arguments(bus, module));
    Module* m = Current().FindModule(bus, module);
    // A module that exists without info refuses with the same code as an index out of range.
    if (code == 0 && (m == nullptr || !m->info)) {
        code = tarvex::ER_InvalidModuleIndex;
    }
    if (code == 0) {
        *info = *m->info;
    }
    return code;
}

u32 TARVEX_CALL GetChannelInformation(u32 bus, u32 module, u32 channel, tarvex::ChannelInf* info) {
    u32 code = Current().Answer("GetChannelInformation", Arguments(bus, module, channel));
    Module* m = Current().FindModule(bus, module);
    // The order counts: the module must exist and channel must lie inside the array of 10 before
    // its entry is read. Channel 10, an unset entry and an unknown module all give the same code.
    if (code == 0 && (m == nullptr || channel >= m->channels.size() || !m->channels[channel])) {
        code = tarvex::ER_InvalidChannelIndex;
    }
    if (code == 0) {
        *info = *m->channels[channel];
    }
    return code;
}

u32 TARVEX_CALL GetCanBusPower(u32 bus, u8* on) {
    u32 code = Current().Answer("GetCanBusPower", Arguments(bus));
    Bus* b = Current().FindBus(bus);
    if (code == 0 && b == nullptr) {
        code = tarvex::ER_InvalidBusIndex;
    }
    if (code == 0) {
        *on = b->power ? 1 : 0;
    }
    return code;
}

u32 TARVEX_CALL SetCanBusPower(u32 bus, u8 on) {
    const u32 code = Current().Answer("SetCanBusPower", Arguments(bus, int{on}));
    // Unlike in GetCanBusPower, an unknown bus is no error here: the code stays 0 and nothing
    // changes.
    if (Bus* b = Current().FindBus(bus); code == 0 && b != nullptr) {
        b->power = on != 0;
    }
    return code;
}

// The setters from here down to Measure record and answer without checking an index or storing a
// value, so GetModuleInformation and GetChannelInformation keep giving the scripted data after a
// write.
u32 TARVEX_CALL SetSupplyVoltage(u32 bus, u32 module, u32 code) {
    return Current().Answer("SetSupplyVoltage", Arguments(bus, module, code));
}
u32 TARVEX_CALL SetIDSFilterFrequency(u32 bus, u32 module, u32 code) {
    return Current().Answer("SetIDSFilterFrequency", Arguments(bus, module, code));
}
// A float is recorded in the stream's default form, up to six significant digits without trailing
// zeros: 0.5f gives "0.5" and 10.0f gives "10".
u32 TARVEX_CALL SetFilterFrequency(u32 bus, u32 module, float f) {
    return Current().Answer("SetFilterFrequency", Arguments(bus, module, f));
}
u32 TARVEX_CALL SetShuntValue(u32 bus, u32 module, float v) {
    return Current().Answer("SetShuntValue", Arguments(bus, module, v));
}
u32 TARVEX_CALL SetDoShunt(u32 bus, u32 module, u32 c) {
    return Current().Answer("SetDoShunt", Arguments(bus, module, c));
}
u32 TARVEX_CALL SetZero(u32 bus, u32 module, u32 c) { return Current().Answer("SetZero", Arguments(bus, module, c)); }
u32 TARVEX_CALL SetKFactorResistor(u32 bus, u32 module, u32 c, float k) {
    return Current().Answer("SetKFactorResistor", Arguments(bus, module, c, k));
}
u32 TARVEX_CALL SetBridgeFactorResistor(u32 bus, u32 module, u32 c, float f) {
    return Current().Answer("SetBridgeFactorResistor", Arguments(bus, module, c, f));
}
u32 TARVEX_CALL SetZeroValue(u32 bus, u32 module, u32 c, float z) {
    return Current().Answer("SetZeroValue", Arguments(bus, module, c, z));
}
u32 TARVEX_CALL SetSensorType(u32 bus, u32 module, u32 c, u32 t) {
    return Current().Answer("SetSensorType", Arguments(bus, module, c, t));
}
u32 TARVEX_CALL SetActiveForMeasurement(u32 bus, u32 module, u32 c, u8 active) {
    return Current().Answer("SetActiveForMeasurement", Arguments(bus, module, c, int{active}));
}
u32 TARVEX_CALL SetZeroSetLocked(u32 bus, u32 module, u32 c, u8 locked) {
    return Current().Answer("SetZeroSetLocked", Arguments(bus, module, c, int{locked}));
}
u32 TARVEX_CALL SetMaxValsInBuffer(u32 bus, u32 values) {
    return Current().Answer("SetMaxValsInBuffer", Arguments(bus, values));
}
u32 TARVEX_CALL SetMeasureRate(u32 bus, u32 rate) { return Current().Answer("SetMeasureRate", Arguments(bus, rate)); }
u32 TARVEX_CALL Measure(u32 bus, u8 on) { return Current().Answer("Measure", Arguments(bus, int{on})); }

// Module and channel are recorded but not looked up, so all channels of a bus share its
// valueCount. An unknown bus answers the code 0 and leaves *count alone.
u32 TARVEX_CALL GetValueCount(u32 bus, u32 module, u32 c, u32* count) {
    const u32 code = Current().Answer("GetValueCount", Arguments(bus, module, c));
    Bus* b = Current().FindBus(bus);
    if (code == 0 && b != nullptr) {
        *count = b->valueCount;
    }
    return code;
}

// Fills exactly count entries, as the real library does.
u32 TARVEX_CALL GetValues(u32 bus, u32 module, u32 c, float* values, u8* statuses, u32 count) {
    const u32 code = Current().Answer("GetValues", Arguments(bus, module, c, count));
    // Runs whatever the code is, so both arrays need room for count entries even when the call is
    // refused. A count of 3 gives the values 0, 1 and 2, each with status 0; the bus's valueCount
    // sets no limit here.
    for (u32 i = 0; i < count; ++i) {
        values[i] = static_cast<float>(i);
        statuses[i] = 0;
    }
    return code;
}

// exportName is what Bind is asked for; name is the plain form that missingEntryPoints uses.
struct Export {
    const char* exportName;
    const char* name;
    void* address;
};

// The static_cast checks that each stand-in has the entry point's exact type.
#define FAKE_EXPORT(name, bytes, params) \
    {tarvex::ExportName::name, #name,    \
     reinterpret_cast<void*>(static_cast<tarvex::Fn::name>(&name))},  // NOLINT(bugprone-macro-parentheses)
// TARVEX_ENTRY_POINTS applies FAKE_EXPORT to each entry point, so one added to that list also
// needs a function of the same name and type above, or this table does not compile.
const Export kExports[] = {TARVEX_ENTRY_POINTS(FAKE_EXPORT)};
#undef FAKE_EXPORT

}  // namespace

Library::Library() { current = this; }

Library::~Library() { current = nullptr; }

Library& Current() { return *current; }

diag::Binding Library::Bind(const char* exportName) {
    // Noted before any check, so names that could not be bound are in the list too.
    bound.emplace_back(exportName);
    if (libraryMissing) {
        return {nullptr, diag::LibraryNotFound()};
    }
    for (const Export& entry : kExports) {
        // A name in missingEntryPoints is passed over, and the loop then ends in the same error as
        // for an export name that the table does not have.
        if (std::strcmp(entry.exportName, exportName) == 0 && missingEntryPoints.count(entry.name) == 0) {
            return {entry.address, {}};
        }
    }
    return {nullptr, diag::EntryPointNotFound(exportName)};
}

// The swap moves the calls out and leaves calls empty, so the next TakeCalls gives later calls
// only.
std::vector<std::string> Library::TakeCalls() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
}

std::vector<std::string> Library::CallsOf(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // The bracket is part of the comparison: "SetZero" finds "SetZero(0,1,2)" but not
        // "SetZeroValue(0,1,2,0.5)".
        if (call.compare(0, name.size() + 1, name + "(") == 0) {
            found.push_back(call);
        }
    }
    return found;
}

// Records refused calls as well. A refusal is found by entry point name alone, so it holds for all
// buses, modules and channels until it is taken out of refusals.
u32 Library::Answer(const std::string& name, const std::string& arguments) {
    calls.push_back(name + "(" + arguments + ")");
    const auto refusal = refusals.find(name);
    return refusal == refusals.end() ? tarvex::ER_Ok : refusal->second;
}

// The pointer leads into buses, so it must not be kept across a change of that vector.
Bus* Library::FindBus(u32 bus) { return bus < buses.size() ? &buses[bus] : nullptr; }

Module* Library::FindModule(u32 bus, u32 module) {
    Bus* b = FindBus(bus);
    return b != nullptr && module < b->modules.size() ? &b->modules[module] : nullptr;
}

// info{} zeroes the fields that are not set here. Node ids start at 10, so module 2 gets node 12.
tarvex::ModuleInf SampleModuleInfo(int module) {
    tarvex::ModuleInf info{};
    info.ModuleIdx = module;
    info.NodeId = 10 + module;
    std::strcpy(info.SerNo, "SN-1001");
    std::strcpy(info.RevNo, "R2");
    info.APType = 5102;
    info.ModuleUpToDate = 1;
    info.IDSSupplyVoltage = 14;
    info.IDSFilterFrequency = 941;
    info.ShuntChannel = 4;
    info.ShuntValue = 0.5f;
    info.FilterFrequency = 10;
    return info;
}

tarvex::ChannelInf SampleChannelInfo(int module, int channel) {
    tarvex::ChannelInf info{};
    info.ModuleIdx = module;
    info.ChannelIdx = channel;
    info.IDSSensorType = 353;
    info.ZeroValue = 0;
    info.KFactor = 2.05f;
    info.BridgeFactor = 1;
    info.EndScale = 1000;
    std::strcpy(info.MeasureUnit, "um/m");
    info.ActiveForMeasurement = 1;
    return info;
}

// The samples are made for module 0 wherever the module is placed, so a test that needs another
// ModuleIdx has to set it.
Module ModuleWithChannels(std::initializer_list<int> channels, bool withInformation) {
    Module module;
    if (withInformation) {
        module.info = SampleModuleInfo(0);
    }
    for (const int channel : channels) {
        // A channel must be 0 to 9, because [] does not check the range. The list 0, 1, 2, 3 gives
        // a module that refuses 4 to 9.
        module.channels[static_cast<std::size_t>(channel)] = SampleChannelInfo(0, channel);
    }
    return module;
}

}  // namespace fake
