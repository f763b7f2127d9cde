// Start-up and shutdown of the program, as the main window's handlers run them.
#pragma once

#include "ui/ProgramSeams.h"

namespace diag {

// Form_Load: installs the seams, builds the shell in order, sets up the chart and
// runs the system scan. A failing step is reported ("frmMain", "Form_Load").
void Main_FormLoad(const ProgramSeams& seams);

// Form_QueryUnload: true lets the close go ahead. During a device wait, or while
// a modal window is open, the close is put off (false) and carried out when the
// running command has ended or the last modal window has closed.
bool Main_FormQueryUnload();

// Form_Unload: stops the polling, shuts bus 0 down and unloads every other
// window; ignores failures.
void Main_FormUnload();

}  // namespace diag
