// The bus configuration dialog: the measure rate of the active bus.
#pragma once

#include "config/PickList.h"

#include <string>

namespace diag {

class frmBusConfig {
public:
    // Caption "Bus: " + ActiveBus and the fifteen rates, none chosen.
    void Form_Load();
    // Writes the chosen rate and shows it in the tree; with none chosen nothing
    // changes. The dialog closes afterwards.
    void cmdOK_Click();

    std::string caption;
    PickList CBMeasureRate;
};

}  // namespace diag
