// The windows of the configuration dialogs; each returns when its dialog has closed.
#pragma once

namespace diag {

class frmBusConfig;
class frmModuleConfig;
class frmChannelConfig;

void ShowBusConfigWindow(frmBusConfig& form);
void ShowModuleConfigWindow(frmModuleConfig& form);
void ShowChannelConfigWindow(frmChannelConfig& form);

}  // namespace diag
