// A recording stand-in for Tarvex.dll: records every call with its arguments in
// order, answers from a scripted bench (buses, nets, modules, channels, state
// sequences), can refuse entry points with a code and can lack entry points.
#pragma once

#include "device/LibraryBinder.h"
#include "device/TarvexLibrary.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fake {

struct Module {
    std::optional<tarvex::ModuleInf> info;  // none: GetModuleInformation refuses
    std::array<std::optional<tarvex::ChannelInf>, 10> channels{};
};

struct Bus {
    std::vector<std::string> nets{"CAN1"};
    bool power = true;
    // Answers of GetBusState in turn; the last one repeats.
    std::deque<tarvex::u32> states{tarvex::BS_Started};
    std::vector<Module> modules;
    tarvex::u32 valueCount = 0;
};

class Library : public diag::LibraryBinder {
public:
    Library();
    ~Library() override;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    diag::Binding Bind(const char* exportName) override;

    // The library calls so far, as "Name(arg,arg)", and forgetting them.
    std::vector<std::string> calls;
    std::vector<std::string> TakeCalls();
    std::vector<std::string> CallsOf(const std::string& name) const;

    std::vector<std::string> bound;  // export names asked for, in order

    std::vector<Bus> buses;
    std::optional<tarvex::u32> busCount;  // FindBusSystems answers this instead of buses.size()
    bool libraryMissing = false;
    std::set<std::string> missingEntryPoints;     // by plain name ("Init")
    std::map<std::string, tarvex::u32> refusals;  // entry point name -> code it answers
    // GetNetName writes this many bytes without a NUL when set.
    std::optional<std::string> rawNetName;

    // Filled by the entry points.
    tarvex::u32 Answer(const std::string& name, const std::string& arguments);
    Bus* FindBus(tarvex::u32 bus);
    Module* FindModule(tarvex::u32 bus, tarvex::u32 module);
};

Library& Current();

// A module with the given channels answering, the others refused.
Module ModuleWithChannels(std::initializer_list<int> channels, bool withInformation = true);
tarvex::ModuleInf SampleModuleInfo(int module);
tarvex::ChannelInf SampleChannelInfo(int module, int channel);

}  // namespace fake
