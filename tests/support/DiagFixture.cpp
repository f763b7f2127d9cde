#include "DiagFixture.h"

#include "base/ProgramState.h"
#include "base/Progress.h"
#include "core/Globals.h"
#include "ui/ProgramSeams.h"
#include "ui/StartUp.h"

DiagTest::DiagTest() {
    diag::Program_ResetState();
    diag::Main_InstallSeams(Seams());
    diag::Main_SetPause([this](std::uint32_t) { ++pauses; });
}

DiagTest::~DiagTest() { diag::Program_ResetState(); }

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

void DiagTest::AddBuses(int count) { library.buses.resize(static_cast<std::size_t>(count)); }

void DiagTest::Select(int position) { diag::TheSystemTree.SelectFromView(diag::TheSystemTree.NodeAt(position)); }

std::vector<std::string> DiagTest::TreeLines() const {
    const diag::SystemTree& tree = diag::TheSystemTree;
    std::vector<std::string> lines;
    for (int position = 1; position <= tree.Count(); ++position) {
        const diag::NodeId node = tree.NodeAt(position);
        int depth = 0;
        for (diag::NodeId up = tree.Parent(node); up != diag::kNoNode; up = tree.Parent(up)) {
            ++depth;
        }
        std::string line =
            std::to_string(position) + ":" + std::string(static_cast<std::size_t>(depth) * 2, ' ') + tree.Text(node);
        if (tree.Icon(node) != diag::kNoIcon) {
            line += " [" + std::to_string(tree.Icon(node)) + "]";
        }
        if (tree.Expanded(node)) {
            line += " +";
        }
        lines.push_back(line);
    }
    return lines;
}

std::string DiagTest::TextAt(int position) const {
    return diag::TheSystemTree.Text(diag::TheSystemTree.NodeAt(position));
}

std::vector<std::string> FunctionLines(const std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    for (const std::string& message : messages) {
        const auto start = message.find("Function: ");
        lines.push_back(message.substr(start, message.find("\r\n", start) - start));
    }
    return lines;
}
