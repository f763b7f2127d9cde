// What the user keeps of what the program shows: the set-up report and the copy
// of a branch of the tree, and the save dialog and notices the menu commands share.
#pragma once

#include "ui/MenuCommandView.h"

#include <filesystem>
#include <optional>
#include <string>

namespace diag {

// The save dialog, as a modal window of the program.
std::optional<std::filesystem::path> Main_AskSavePath(SavedFile kind);
// One message box, as a modal window of the program.
void Main_ShowNotice(const std::string& text);
// A path as the program's texts show it.
std::string Main_PathText(const std::filesystem::path& path);
// The local date and time of now, "2026-12-18 21:05:30".
std::string Main_DateAndTimeNow();

// "Export Set-up Report...": asks for a file and writes the report into it.
void Main_ExportSetUpReport();
// Ctrl+C in the system tree: the selected node and everything under it as text.
void Main_CopySelectedBranch();

}  // namespace diag
