#include "config/SetUpFileWriter.h"

#include "config/SetUpFileFormat.h"

namespace diag {

namespace {

void AddLine(std::string& text, const std::string& key, const std::string& value) {
    text += key + " = " + value + "\n";
}

void AddSettings(std::string& text, const Settings& settings) {
    for (const SettingValue& entry : settings) {
        AddLine(text, SettingKey(entry.setting), SettingValueText(entry.setting, entry.value));
    }
}

void AddSection(std::string& text, const std::string& name) { text += "\n[" + name + "]\n"; }

}  // namespace

std::string SetUpFileText(const BusSetUp& setUp) {
    std::string text = "# Tarvex set-up file: one setting a line; lines starting with # are comments.\n";
    AddLine(text, kFormatKey, std::to_string(kSetUpFormatVersion));
    AddLine(text, kProgramKey, EscapedText(setUp.program));
    AddLine(text, kDateKey, EscapedText(setUp.date));
    AddSection(text, BusSectionName());
    AddSettings(text, setUp.settings);
    for (const ModuleSetUp& module : setUp.modules) {
        AddSection(text, ModuleSectionName(module.position));
        AddLine(text, kSerialKey, EscapedText(module.serial));
        AddLine(text, kTypeKey, AmplifierTypeText(module.type));
        AddSettings(text, module.settings);
        for (const ChannelSetUp& channel : module.channels) {
            AddSection(text, ChannelSectionName(module.position, channel.channel));
            AddSettings(text, channel.settings);
        }
    }
    return text;
}

}  // namespace diag
