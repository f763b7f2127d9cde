// The module configuration dialog: supply voltage and filter frequency of ActiveModule.
#pragma once

#include "config/PickList.h"

#include <cstdint>
#include <string>

namespace diag {

class frmModuleConfig {
public:
    // Both lists filled, none chosen.
    void Form_Load();
    // Writes the chosen settings into module ActiveModule and rewrites its nodes
    // from the device; the dialog closes afterwards.
    void cmdOK_Click();

    std::string caption;  // the module node's text
    PickList CBSupplyVoltage;
    PickList CBFilterFrequency;
};

// The codes "OK" writes for the lists' texts; kSettingUnchanged for no entry.
std::int32_t SupplyVoltageCode(const std::string& entry);
std::int32_t FilterFrequencyCode(const std::string& entry);

}  // namespace diag
