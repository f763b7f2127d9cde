/*
 * Translates the chosen list texts into device codes by their leading numbers and writes both in
 * one call to module ActiveModule. A list without a choice sends kSettingUnchanged.
 */
#include "config/frmModuleConfig.h"

#include "base/ErrorReporter.h"
#include "config/ModuleConfig.h"
#include "config/SettingLists.h"
#include "core/ControlStateView.h"
#include "core/Globals.h"
#include "core/LeadingNumber.h"
#include "device/ActiveBus.h"
#include "device/modTarvex.h"

namespace diag {

// The empty text needs its own test: it would read as 0, and 0 is a real row here, so no choice
// would be written as code 10.
std::int32_t SupplyVoltageCode(const std::string& entry) {
    if (entry.empty()) {
        return kSettingUnchanged;
    }
    return CodeOfNumber(kSupplyVoltageRows, LeadingNumber(entry));
}

// An empty text reads as 0, which no row has.
std::int32_t FilterFrequencyCode(const std::string& entry) {
    return CodeOfNumber(kFilterFrequencyRows, LeadingNumber(entry));
}

void frmModuleConfig::Form_Load() {
    FillSupplyVoltages(CBSupplyVoltage);
    FillFilterFrequencies(CBFilterFrequency);
}

void frmModuleConfig::cmdOK_Click() {
    // Each code is worked out in its own step and starts as unchanged, so a step that ends early
    // sends kSettingUnchanged for its setting.
    std::int32_t supply = kSettingUnchanged;
    std::int32_t filter = kSettingUnchanged;
    Utils_RunStep("frmModuleConfig", "cmdOK_Click", [&] { supply = SupplyVoltageCode(CBSupplyVoltage.Text()); });
    Utils_RunStep("frmModuleConfig", "cmdOK_Click", [&] { filter = FilterFrequencyCode(CBFilterFrequency.Text()); });
    Utils_RunStep("frmModuleConfig", "cmdOK_Click", [&] {
        if (!Tarvex_SetModuleConfiguration(ActiveBus, ActiveModule, supply, filter)) {
            // The nodes are rewritten from the device, not from the codes, because
            // kSettingUnchanged has no text to show.
            Main_UpdateModuleConfig(ActiveModule);
        } else {
            Main_SetStatusText("Error setting module configuration");
        }
    });
}

}  // namespace diag
