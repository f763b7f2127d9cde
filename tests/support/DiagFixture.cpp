/*
 * Hands the program pointers to the fixture's own fakes, once at construction and again when a
 * test runs the start-up.
 */
#include "DiagFixture.h"

#include "ui/StartUp.h"

DiagTest::DiagTest() { diag::Main_InstallSeams(Seams()); }

diag::ProgramSeams DiagTest::Seams() {
    diag::ProgramSeams seams;
    seams.library = &library;
    seams.messageBox = &messages;
    seams.progress = &progress;
    seams.busyPointer = &busyPointer;
    seams.tree = &treeControl;
    seams.commandBar = &commandBar;
    seams.shell = &shell;
    return seams;
}

void DiagTest::StartProgram() { diag::Main_FormLoad(Seams()); }
