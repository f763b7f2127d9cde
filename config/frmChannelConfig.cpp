/*
 * Carries one channel's settings from the device into the dialog's fields and back. SetParams has
 * to run first: it stores the module, channel, amplifier type and device record that cmdOK_Click
 * later uses to pass the edited values to Main_UpdateChannelConfig.
 */
#include "config/frmChannelConfig.h"

#include "base/ErrorReporter.h"
#include "config/ChannelConfig.h"
#include "config/KFactorText.h"
#include "config/SettingLists.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/modTarvex.h"

#include <algorithm>
#include <optional>

namespace diag {

namespace {

// The reverse of the lookup in cmdOK_Click: code 354 gives position 2, and a code not in the table
// gives -1, which shows no choice.
int SensorTypePosition(std::int32_t code) {
    const auto found = std::find(kSensorTypeCodes.begin(), kSensorTypeCodes.end(), code);
    return found == kSensorTypeCodes.end() ? -1 : static_cast<int>(found - kSensorTypeCodes.begin());
}

}  // namespace

void frmChannelConfig::SetParams(std::int32_t module, std::int32_t channel) {
    Utils_RunStep("frmChannelConfig", "SetParams", [&] {
        module_ = module;
        channel_ = channel;
        caption = kModulePrefix + std::to_string(module) + " - " + kChannelPrefix + std::to_string(channel);
        FillSensorTypes(CBSensorType);
        tarvex::ModuleInf moduleRecord{};
        // A failed read gives type 0, which is not kChoosableSensorAPType, so
        // Main_UpdateChannelConfig will not write a sensor type.
        apType_ = Tarvex_GetModuleInformation(ActiveBus, module, moduleRecord) ? 0 : moduleRecord.APType;
        if (Tarvex_GetChannelInformation(ActiveBus, module, channel, record_)) {
            record_ = {};
            return;
        }
        CBSensorType.chosen = SensorTypePosition(record_.IDSSensorType);
        CBSensorType.enabled = apType_ == kChoosableSensorAPType;
        CBActiveForMeasurement = record_.ActiveForMeasurement == 1;
        txtKFactor = KFactorText(record_.KFactor);
    });
}

bool frmChannelConfig::cmdOK_Click() {
    const auto chosen = CBSensorType.chosen;
    // Position 3 gives code 371; the bounds check keeps any other position from indexing past the
    // table.
    const std::int32_t code =
        chosen < 0 || static_cast<std::size_t>(chosen) >= kSensorTypeCodes.size() ? 0 : kSensorTypeCodes[chosen];
    // An empty field stands for the k-factor in record_. A field of blanks is not empty:
    // ReadKFactor rejects it and the dialog stays open.
    const std::optional<float> kFactor = txtKFactor.empty() ? record_.KFactor : ReadKFactor(txtKFactor);
    if (!kFactor) {
        return false;
    }
    Main_UpdateChannelConfig(module_, apType_, channel_, code, *kFactor, CBActiveForMeasurement);
    return true;
}

}  // namespace diag
