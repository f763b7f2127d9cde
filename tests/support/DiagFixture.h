// A program with every seam bound to a fake: the library, the views, no pauses, and the
// shell's own state rule and commands over them.
#pragma once

#include "CoreFixture.h"
#include "FakeShellViews.h"
#include "ui/ProgramSeams.h"

class DiagTest : public CoreTest {
protected:
    DiagTest();

    // Installs the seams and runs the start-up, as the window's load handler does.
    void StartProgram();
    diag::ProgramSeams Seams();

    fake::CommandBar commandBar;
    fake::Shell shell;
};
