// A program with every seam bound to a fake: the library, the views, no pauses.
#pragma once

#include "FakeTarvexLibrary.h"
#include "FakeViews.h"
#include "core/SystemTree.h"
#include "ui/ProgramSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DiagTest : public ::testing::Test {
protected:
    DiagTest();
    ~DiagTest() override;

    // Installs the seams and runs the start-up, as the window's load handler does.
    void StartProgram();
    diag::ProgramSeams Seams();
    // Bench helpers.
    void AddBuses(int count);
    // Selects the node at position, as a click in the tree does.
    void Select(int position);

    // The whole tree as "position:indent text [icon] +expanded" lines.
    std::vector<std::string> TreeLines() const;
    std::string TextAt(int position) const;

    fake::Library library;
    fake::MessageBox messages;
    fake::ProgressBar progress;
    fake::BusyPointer busyPointer;
    fake::TreeControl treeControl;
    fake::CommandBar commandBar;
    fake::Shell shell;
    int pauses = 0;
};

// The "Function: " line of every message shown.
std::vector<std::string> FunctionLines(const std::vector<std::string>& messages);
