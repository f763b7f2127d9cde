// The program's standard save dialog, answered from this process as a user
// answers it: a file name typed into its name field, then "Save".
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Waits for the program's save dialog with the title, types the path and
// presses "Save"; waits until the dialog has gone. Throws when it cannot.
void AnswerSaveDialog(DWORD processId, const std::wstring& title, const std::wstring& path);
// Waits for it and cancels it.
void CancelSaveDialog(DWORD processId, const std::wstring& title);

}  // namespace e2e
