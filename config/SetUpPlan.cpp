#include "config/SetUpPlan.h"

#include "config/SetUpFileFormat.h"

#include <algorithm>
#include <map>
#include <set>

namespace diag {

namespace {

// A file's module and the bus's module it reaches.
struct Match {
    const ModuleSetUp* file;
    const ModuleSetUp* bus;
};

void PlanSettings(SetUpPlan& plan, const Settings& wanted, const Settings& present, std::int32_t module,
                  std::int32_t channel, std::int32_t type) {
    for (const SettingValue& entry : wanted) {
        plan.settings.push_back({module, channel, type, entry.setting, ValueOf(present, entry.setting), entry.value});
    }
}

const ChannelSetUp* ChannelOf(const ModuleSetUp& module, std::int32_t channel) {
    const auto found = std::find_if(module.channels.begin(), module.channels.end(),
                                    [channel](const ChannelSetUp& entry) { return entry.channel == channel; });
    return found == module.channels.end() ? nullptr : &*found;
}

void PlanModule(SetUpPlan& plan, const Match& match) {
    const ModuleSetUp& bus = *match.bus;
    PlanSettings(plan, match.file->settings, bus.settings, bus.position, -1, bus.type);
    for (const ChannelSetUp& channel : match.file->channels) {
        const ChannelSetUp* present = ChannelOf(bus, channel.channel);
        if (present == nullptr) {
            plan.missingChannels.push_back({bus.position, channel.channel});
            continue;
        }
        PlanSettings(plan, channel.settings, present->settings, bus.position, channel.channel, bus.type);
    }
}

std::string ModuleText(const std::string& where, std::int32_t position, std::int32_t type, const std::string& serial) {
    return "module " + std::to_string(position) + where + " (" + AmplifierTypeText(type) + ", serial number " +
           EscapedText(serial) + ")";
}

std::string ChangeText(const PlannedSetting& entry) {
    const std::string oldText = entry.oldValue ? SettingValueText(entry.setting, *entry.oldValue) : "not known";
    return PlaceText(entry.module, entry.channel) + ": " + SettingKey(entry.setting) + ": " + oldText + " -> " +
           SettingValueText(entry.setting, entry.newValue);
}

}  // namespace

std::size_t SetUpPlan::ToWrite() const {
    return static_cast<std::size_t>(
        std::count_if(settings.begin(), settings.end(), [](const PlannedSetting& entry) { return entry.Differs(); }));
}

bool SetUpPlan::Complete() const { return missing.empty() && typeDiffers.empty() && missingChannels.empty(); }

SetUpPlan PlanSetUp(const BusSetUp& file, const BusSetUp& bus) {
    SetUpPlan plan;
    PlanSettings(plan, file.settings, bus.settings, -1, -1, 0);

    // By serial number, the first module of each: the file can name only one of two.
    std::map<std::string, const ModuleSetUp*> unmatched;
    for (const ModuleSetUp& module : bus.modules) {
        unmatched.emplace(module.serial, &module);
    }
    std::set<const ModuleSetUp*> reached;
    std::vector<Match> matches;
    for (const ModuleSetUp& module : file.modules) {
        const auto found = unmatched.find(module.serial);
        if (found == unmatched.end()) {
            plan.missing.push_back({module.position, -1, module.serial, module.type, 0});
            continue;
        }
        const ModuleSetUp& present = *found->second;
        unmatched.erase(found);
        reached.insert(&present);
        const ModuleNote note{module.position, present.position, module.serial, module.type, present.type};
        if (present.type != module.type) {
            plan.typeDiffers.push_back(note);
            continue;
        }
        if (present.position != module.position) {
            plan.moved.push_back(note);
        }
        matches.push_back({&module, &present});
    }
    std::sort(matches.begin(), matches.end(),
              [](const Match& a, const Match& b) { return a.bus->position < b.bus->position; });
    for (const Match& match : matches) {
        PlanModule(plan, match);
    }
    for (const ModuleSetUp& module : bus.modules) {
        if (reached.count(&module) == 0) {
            plan.extra.push_back({-1, module.position, module.serial, 0, module.type});
        }
    }
    return plan;
}

std::string PlaceText(std::int32_t module, std::int32_t channel) {
    if (module < 0) {
        return "Bus";
    }
    std::string text = "Module " + std::to_string(module);
    if (channel >= 0) {
        text += " channel " + std::to_string(channel);
    }
    return text;
}

std::vector<std::string> SetUpPlanLines(const SetUpPlan& plan) {
    std::vector<std::string> lines{"Settings to write: " + std::to_string(plan.ToWrite()) +
                                   "; equal, not written: " + std::to_string(plan.Equal()) + "."};
    for (const ModuleNote& note : plan.moved) {
        lines.push_back(
            "Matched by serial number: " + ModuleText(" of the file", note.filePosition, note.fileType, note.serial) +
            " is module " + std::to_string(note.busPosition) + " on the bus.");
    }
    for (const ModuleNote& note : plan.missing) {
        lines.push_back("Not on the bus, not applied: " +
                        ModuleText(" of the file", note.filePosition, note.fileType, note.serial) + ".");
    }
    for (const ModuleNote& note : plan.typeDiffers) {
        lines.push_back(
            "Type differs, not applied: " + ModuleText(" of the file", note.filePosition, note.fileType, note.serial) +
            " is a " + AmplifierTypeText(note.busType) + " on the bus (module " + std::to_string(note.busPosition) +
            ").");
    }
    for (const ChannelNote& note : plan.missingChannels) {
        lines.push_back("Not on the bus, not applied: " + PlaceText(note.busPosition, note.channel) + ".");
    }
    for (const ModuleNote& note : plan.extra) {
        lines.push_back("Not in the file, left as it is: " +
                        ModuleText(" of the bus", note.busPosition, note.busType, note.serial) + ".");
    }
    for (const PlannedSetting& entry : plan.settings) {
        if (entry.Differs()) {
            lines.push_back(ChangeText(entry));
        }
    }
    return lines;
}

}  // namespace diag
