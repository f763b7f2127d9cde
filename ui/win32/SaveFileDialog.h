// The standard save dialog for the files the program writes; it opens in the
// user's Documents folder first and in the folder chosen last afterwards.
#pragma once

#include "ui/MenuCommandView.h"

#include <windows.h>

#include <filesystem>
#include <optional>

namespace diag {

std::optional<std::filesystem::path> AskSaveFile(HWND owner, SavedFile kind);
// The standard open dialog for a file of that kind that exists, in the same folders.
std::optional<std::filesystem::path> AskOpenFile(HWND owner, SavedFile kind);

}  // namespace diag
