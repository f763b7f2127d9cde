// What a set-up holds: every setting of a bus, of its modules and of their channels
// that the library writes and the program reads back, with each module's identity
// (position, serial number, type), so that a set-up can be matched to a bus.
#pragma once

#include "config/SetUpSettings.h"
#include "core/BusInitialisation.h"
#include "device/TarvexLibrary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace diag {

struct ChannelSetUp {
    std::int32_t channel = 0;
    Settings settings;  // ChannelSettings(type) in their order
};

struct ModuleSetUp {
    std::int32_t position = 0;
    std::string serial;
    std::int32_t type = 0;
    Settings settings;  // ModuleSettings() in their order
    std::vector<ChannelSetUp> channels;
};

struct BusSetUp {
    std::string program;  // version of the program that saved it
    std::string date;
    Settings settings;  // BusSettings() in their order
    std::vector<ModuleSetUp> modules;
};

// The value of a setting in a list; nothing when the list lacks it.
std::optional<double> ValueOf(const Settings& settings, Setting setting);

// What the library reads back of a module and of a channel.
Settings ModuleSettingsOf(const tarvex::ModuleInf& record);
Settings ChannelSettingsOf(std::int32_t amplifierType, const tarvex::ChannelInf& record);

// The bus's set-up, read from the library through the call layer. The library has no
// read of the buffer size and the measure rate: the program passes what it wrote last.
// A module whose record cannot be read is left out; so is a channel (the library's
// answer for a channel a module does not have).
BusSetUp ReadBusSetUp(std::int32_t bus, const Settings& busSettings);

}  // namespace diag
