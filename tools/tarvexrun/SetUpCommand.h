// tarvexrun setup save FILE [--bus N] | setup apply FILE [--bus N] [--plan]: a bus's
// set-up into a file, or a file's set-up onto a bus, checked, for scripts and rigs
// without the window (docs/setup-files.md).
#pragma once

#include <string>
#include <vector>

namespace tarvexrun {

// Exit codes: everything applied (or saved, or planned to reach the bus whole).
inline constexpr int kSetUpDone = 0;
// Some settings refused or not confirmed, or modules of the file missing on the bus.
inline constexpr int kSetUpIncomplete = 1;
// The file refused, the bus not usable, or the command line wrong.
inline constexpr int kSetUpFailed = 2;

// arguments: what follows "setup" on the command line.
int RunSetUpCommand(const std::vector<std::string>& arguments);

const char* SetUpUsage();

}  // namespace tarvexrun
