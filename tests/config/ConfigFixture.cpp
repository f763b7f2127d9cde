/*
 * Brings up one bus on the fake device and stands in for the user in the dialogs. The constructor
 * describes the device, scans and initialises it, then empties the call and message records, so
 * that a test sees only what it causes itself.
 */
#include "ConfigFixture.h"

#include "core/BusInitialisation.h"
#include "core/RealText.h"
#include "core/SystemScan.h"
#include "ui/CommandDispatch.h"

namespace fake {

void Dialogs::ShowModal(diag::frmBusConfig& form) {
    captions.push_back(form.caption);
    if (onBus) {
        onBus(form);
    }
}

void Dialogs::ShowModal(diag::frmModuleConfig& form) {
    captions.push_back(form.caption);
    if (onModule) {
        onModule(form);
    }
}

void Dialogs::ShowModal(diag::frmChannelConfig& form) {
    captions.push_back(form.caption);
    if (onChannel) {
        onChannel(form);
    }
}

}  // namespace fake

ConfigTest::ConfigTest() {
    AddBuses(1);
    // The device must be complete before the scan and the initialisation, because the node
    // positions in the header depend on it.
    fake::Module first = fake::ModuleWithChannels({0, 3});
    first.channels[3]->ActiveForMeasurement = 0;
    library.buses[0].modules = {first, fake::ModuleWithChannels({2}, false)};
    library.buses[0].states = {tarvex::BS_Initializing, tarvex::BS_Initialized};
    diag::Main_ScanSystem();
    Select(1);
    diag::Main_Init();
    library.TakeCalls();
    messages.shown.clear();  // the bring-up's own reports of the channels that do not answer
    diag::Main_SetConfigDialogView(&dialogs);
}

ConfigTest::~ConfigTest() {
    // The registered view is a member of this fixture, so the global pointer must be cleared
    // before the member is destroyed.
    diag::Main_SetConfigDialogView(nullptr);
    diag::SetDecimalSeparator(".");
}

fake::Module& ConfigTest::DeviceModule(int module) {
    return library.buses[0].modules[static_cast<std::size_t>(module)];
}

tarvex::ChannelInf& ConfigTest::DeviceChannel(int module, int channel) {
    return *DeviceModule(module).channels[static_cast<std::size_t>(channel)];
}

void ConfigTest::Run(int position, diag::CommandId command) {
    // The selection comes first because the command works on the selected node.
    Select(position);
    diag::CXCommandBars_Execute(command);
}
