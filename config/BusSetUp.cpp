/*
 * Reads a bus's settings back from the library into a BusSetUp. ReadBusSetUp walks the module
 * positions and the channel numbers within each, and turns the records into lists through
 * ModuleSettingsOf and ChannelSettingsOf. ValueOf finds one setting in such a list. Values are
 * held as double, whatever their type in the record.
 */
#include "config/BusSetUp.h"

#include "core/ChannelListEnd.h"
#include "core/PropertyTexts.h"
#include "device/modTarvex.h"

#include <algorithm>

namespace diag {

std::optional<double> ValueOf(const Settings& settings, Setting setting) {
    const auto found = std::find_if(settings.begin(), settings.end(),
                                    [setting](const SettingValue& entry) { return entry.setting == setting; });
    if (found == settings.end()) {
        return std::nullopt;
    }
    return found->value;
}

Settings ModuleSettingsOf(const tarvex::ModuleInf& record) {
    return {
        {Setting::SupplyVoltage, static_cast<double>(record.IDSSupplyVoltage)},
        {Setting::IdsFilterFrequency, static_cast<double>(record.IDSFilterFrequency)},
        {Setting::FilterFrequency, static_cast<double>(record.FilterFrequency)},
        {Setting::ShuntValue, static_cast<double>(record.ShuntValue)},
    };
}

Settings ChannelSettingsOf(std::int32_t amplifierType, const tarvex::ChannelInf& record) {
    Settings settings;
    // The amplifier type decides which settings are listed, and in which order.
    for (const Setting setting : ChannelSettings(amplifierType)) {
        switch (setting) {
        case Setting::SensorType:
            settings.push_back({setting, static_cast<double>(record.IDSSensorType)});
            break;
        case Setting::KFactor:
            settings.push_back({setting, static_cast<double>(record.KFactor)});
            break;
        // Any other setting is stored as the participation flag, 1.0 or 0.0, so a new kind of
        // channel setting needs a case of its own.
        default:
            settings.push_back({setting, record.ActiveForMeasurement != 0 ? 1.0 : 0.0});
            break;
        }
    }
    return settings;
}

BusSetUp ReadBusSetUp(std::int32_t bus, const Settings& busSettings) {
    BusSetUp setUp;
    setUp.settings = busSettings;
    const std::int16_t modules = Tarvex_GetNoModules(bus);
    for (std::int32_t position = 0; position < modules; ++position) {
        tarvex::ModuleInf record{};
        // A true result means the read failed. Positions may thus have gaps: if 1 fails, the list
        // holds 0 and 2.
        if (Tarvex_GetModuleInformation(bus, position, record)) {
            continue;
        }
        ModuleSetUp module{position, RecordText(record.SerNo), record.APType, ModuleSettingsOf(record), {}};
        // Made anew for each module, with the filter lasting until that module's channels are
        // read.
        ChannelListEnd endOfList;
        const ScopedReportFilter probe(endOfList);
        for (std::int32_t channel = 0; channel < kChannelsPerModule; ++channel) {
            tarvex::ChannelInf channelRecord{};
            if (!Tarvex_GetChannelInformation(bus, position, channel, channelRecord)) {
                module.channels.push_back({channel, ChannelSettingsOf(record.APType, channelRecord)});
            }
        }
        setUp.modules.push_back(std::move(module));
    }
    return setUp;
}

}  // namespace diag
