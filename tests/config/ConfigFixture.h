// A brought-up bus 0 with two modules, and a dialog view that records each dialog
// it is asked to show and plays the user's part scripted by the test.
#pragma once

#include "DiagFixture.h"
#include "config/ConfigDialogView.h"
#include "config/frmBusConfig.h"
#include "config/frmChannelConfig.h"
#include "config/frmModuleConfig.h"

#include <functional>
#include <string>
#include <vector>

namespace fake {

struct Dialogs : diag::ConfigDialogView {
    std::vector<std::string> captions;  // of the dialogs shown, in order
    // The user's part; none: the dialog is cancelled.
    std::function<void(diag::frmBusConfig&)> onBus;
    std::function<void(diag::frmModuleConfig&)> onModule;
    std::function<void(diag::frmChannelConfig&)> onChannel;
    void ShowModal(diag::frmBusConfig& form) override;
    void ShowModal(diag::frmModuleConfig& form) override;
    void ShowModal(diag::frmChannelConfig& form) override;
};

}  // namespace fake

// Bus 0: module 0 (information, channels 0 and 3, channel 3 not active) and
// module 1 (information refused, channel 2).
class ConfigTest : public DiagTest {
protected:
    ConfigTest();
    ~ConfigTest() override;

    // Positions of the brought-up tree.
    static constexpr int kMeasureRateNode = 3;
    static constexpr int kBufferSizeNode = 4;
    static constexpr int kModule0 = 5;
    static constexpr int kModule0Information = 6;
    static constexpr int kSupplyVoltageNode = 11;
    static constexpr int kFilterFrequencyNode = 12;
    static constexpr int kShuntChannelNode = 15;
    static constexpr int kChannel0 = 16;
    static constexpr int kChannel0MeasureUnit = 17;
    static constexpr int kChannel0SensorType = 18;
    static constexpr int kChannel0KFactor = 20;
    static constexpr int kChannel3 = 23;
    static constexpr int kModule1 = 30;
    static constexpr int kChannel2 = 31;

    fake::Module& DeviceModule(int module);
    tarvex::ChannelInf& DeviceChannel(int module, int channel);
    // Selects the node at position and runs a command as the command bar does.
    void Run(int position, diag::CommandId command);

    fake::Dialogs dialogs;
};
