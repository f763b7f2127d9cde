// Applying a set-up, first as a plan: the file's modules matched to the bus's by serial
// number, each setting that reaches the bus with its old and its new value, and what
// of the file does not reach the bus and why.
#pragma once

#include "config/BusSetUp.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace diag {

struct PlannedSetting {
    std::int32_t module = -1;   // position on the bus; -1: a setting of the bus
    std::int32_t channel = -1;  // -1: a setting of the bus or the module
    std::int32_t type = 0;      // the module's amplifier type
    Setting setting = Setting::BufferSize;
    std::optional<double> oldValue;  // nothing when the program does not know it
    double newValue = 0;

    bool Differs() const { return !oldValue || *oldValue != newValue; }
};

// A module of the file or the bus that the plan says something of.
struct ModuleNote {
    std::int32_t filePosition = -1;  // -1: not in the file
    std::int32_t busPosition = -1;   // -1: not on the bus
    std::string serial;
    std::int32_t fileType = 0;
    std::int32_t busType = 0;
};

struct ChannelNote {
    std::int32_t busPosition = -1;
    std::int32_t channel = -1;
};

struct SetUpPlan {
    // Every setting of the file that reaches the bus, in the order the run writes them.
    std::vector<PlannedSetting> settings;
    std::vector<ModuleNote> moved;             // matched at another position than the file's
    std::vector<ModuleNote> missing;           // of the file, not on the bus: not applied
    std::vector<ModuleNote> extra;             // on the bus, not in the file: left as they are
    std::vector<ModuleNote> typeDiffers;       // matched, but of another type: not applied
    std::vector<ChannelNote> missingChannels;  // of the file, not on the module: not applied

    std::size_t ToWrite() const;
    std::size_t Equal() const { return settings.size() - ToWrite(); }
    // Everything of the file reaches the bus.
    bool Complete() const;
};

SetUpPlan PlanSetUp(const BusSetUp& file, const BusSetUp& bus);

// "Module 3", "Module 3 channel 2", "Bus".
std::string PlaceText(std::int32_t module, std::int32_t channel);
// What the plan writes and leaves, one line each: the counts, the notes, then every
// setting to write, "Module 3 channel 2: k-factor: 2 -> 2.05".
std::vector<std::string> SetUpPlanLines(const SetUpPlan& plan);

}  // namespace diag
