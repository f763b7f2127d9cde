// Everything the window side hands the program logic at start-up.
#pragma once

#include "base/MessageBoxView.h"
#include "base/ProgressView.h"
#include "config/ConfigDialogView.h"
#include "core/BusyPointer.h"
#include "core/SystemTreeView.h"
#include "device/LibraryBinder.h"
#include "measure/MeasureViews.h"
#include "ui/CommandBarView.h"
#include "ui/MainWindowShell.h"
#include "ui/MenuCommandView.h"
#include "ui/SystemView.h"

#include <string>

namespace diag {

struct ProgramSeams {
    LibraryBinder* library = nullptr;
    MessageBoxView* messageBox = nullptr;
    ProgressView* progress = nullptr;
    BusyPointerView* busyPointer = nullptr;
    SystemTreeView* tree = nullptr;
    CommandBarView* commandBar = nullptr;
    MainWindowShell* shell = nullptr;
    ConfigDialogView* configDialogs = nullptr;
    PopupView* popup = nullptr;
    MeasureViews measure;
    MenuCommandView* menu = nullptr;
    std::string decimalSeparator = ".";  // the user's, ANSI text
};

// Also binds the core to the command bar's state rule.
void Main_InstallSeams(const ProgramSeams& seams);
MainWindowShell* Main_Shell();

}  // namespace diag
