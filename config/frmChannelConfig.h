// The channel configuration dialog: sensor type, k-factor and participation in
// measurement of one channel of the active bus.
#pragma once

#include "config/PickList.h"
#include "device/TarvexLibrary.h"

#include <cstdint>
#include <string>

namespace diag {

class frmChannelConfig {
public:
    // Fills the dialog with the channel's settings as the device reports them.
    void SetParams(std::int32_t module, std::int32_t channel);
    // Writes the three settings and rewrites the channel's nodes. Answers false,
    // writing nothing, while the k-factor field holds something that is no number:
    // the dialog then stays open for the user to mend it.
    bool cmdOK_Click();

    std::string caption;
    PickList CBSensorType;
    std::string txtKFactor;
    bool CBActiveForMeasurement = false;

private:
    std::int32_t module_ = -1;
    std::int32_t channel_ = -1;
    std::int32_t apType_ = 0;
    tarvex::ChannelInf record_{};
};

}  // namespace diag
