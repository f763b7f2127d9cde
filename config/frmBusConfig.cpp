#include "config/frmBusConfig.h"

#include "base/ErrorReporter.h"
#include "config/SettingLists.h"
#include "core/BusConfigNodes.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/modTarvex.h"

namespace diag {

void frmBusConfig::Form_Load() {
    caption = kBusPrefix + std::to_string(ActiveBus);
    FillMeasureRates(CBMeasureRate);
}

void frmBusConfig::cmdOK_Click() {
    Utils_RunStep("frmBusConfig", "cmdOK_Click", [&] {
        const std::int32_t rate = CBMeasureRate.chosen;
        // No rate chosen: the bus keeps its rate, so the tree and MeasureRateHz keep theirs.
        if (rate < 0) {
            return;
        }
        if (Tarvex_SetMeasureRate(ActiveBus, rate) == 0) {
            Main_UpdateBusConfig(rate, kBufferSize);
        }
    });
}

}  // namespace diag
