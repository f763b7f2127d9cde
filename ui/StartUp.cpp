#include "ui/StartUp.h"

#include "base/ErrorReporter.h"
#include "base/ModalWindowGuard.h"
#include "base/WaitGuard.h"
#include "config/ModuleConfig.h"
#include "core/Globals.h"
#include "core/SystemScan.h"
#include "device/ActiveBus.h"
#include "device/modTarvex.h"
#include "measure/Chart.h"
#include "measure/Measurement.h"
#include "measure/Recording.h"
#include "ui/CommandDispatch.h"
#include "ui/MainWindowLayout.h"

namespace diag {

namespace {

template <typename Step>
void LoadStep(Step&& step) {
    Utils_RunStep("frmMain", "Form_Load", step);
}

MainWindowShell& Shell() {
    MainWindowShell* shell = Main_Shell();
    // Throwing here puts a missing shell down to the step that asked for it.
    if (shell == nullptr) {
        throw ObjectNotSet();
    }
    return *shell;
}

}  // namespace

void Main_FormLoad(const ProgramSeams& seams) {
    Main_InstallSeams(seams);
    LoadStep([] { Shell().KeepCommandBars(); });
    LoadStep([] {
        ActiveBus = -1;
        ActiveModule = -1;
    });
    LoadStep([] { Shell().CenterForm(); });
    LoadStep([] { Shell().LoadIcons(); });
    LoadStep([] { Shell().CreatePopups(); });
    LoadStep([] { Shell().CreateToolbar(); });
    LoadStep([] { Shell().CreateStatusbar(); });
    LoadStep([] { Shell().InitDockingPaneManager(); });
    LoadStep([] { Shell().SetCaption(kMainWindowCaption); });
    LoadStep([] { Main_SetupChart(); });
    // Last, when the panes, the status bar and the chart have had their steps.
    LoadStep([] { Main_ScanSystem(); });
}

bool Main_FormQueryUnload() {
    if (!Main_WaitRunning() && !Main_ModalWindowOpen()) {
        return true;
    }
    CXRequestExit();
    return false;
}

void Main_FormUnload() {
    Main_StopPolling();
    Main_StopRecording(RecordingEnd::Exit);
    Tarvex_Exit(0);
    try {
        Shell().UnloadOtherWindows();
    } catch (const RuntimeFailure&) {
    }
}

}  // namespace diag
