// Everything the window side hands the program logic at start-up.
#pragma once

#include "core/BusyPointer.h"
#include "core/ProgressView.h"
#include "core/SystemTreeView.h"
#include "device/LibraryBinder.h"
#include "device/MessageBoxView.h"
#include "ui/CommandBarView.h"
#include "ui/MainWindowShell.h"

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
    std::string decimalSeparator = ".";  // the user's, ANSI text
};

void Main_InstallSeams(const ProgramSeams& seams);
MainWindowShell* Main_Shell();

}  // namespace diag
