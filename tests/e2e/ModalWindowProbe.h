// The modal windows of a running tarvexdiag.exe (message boxes and set-up
// dialogs, all of class #32770), pressed as the user presses them, and the
// lines of the simulated library's trace.
#pragma once

#include "DiagDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e {

// Starts the program in the folder on the scenario file, its library tracing into
// trace (deleted first).
std::unique_ptr<DiagDriver> StartTraced(const ProgramFolder& folder, const std::wstring& scenario,
                                        const std::wstring& trace);
// Writes folder \ scenario.txt with the text; its path.
std::wstring ScenarioFileIn(const ProgramFolder& folder, const std::string& text);

// Every visible #32770 window of the program, message boxes and dialogs.
std::vector<HWND> ModalWindowsOf(const DiagDriver& program);
// A message box's text (its static control 65535); empty for a dialog.
std::wstring MessageBoxText(HWND box);
// A click on the window's button (IDOK, IDCANCEL), as the user's.
void PressButton(HWND window, int buttonId);
// Waits (leaving boxes open) until the program shows a modal window; throws after the time-out.
HWND WaitForModalWindow(DiagDriver& program, std::chrono::milliseconds timeout);

// Every line of the trace file, and the call lines of one entry point ("GetValueCount").
std::vector<std::string> TraceLines(const std::wstring& path);
std::vector<std::string> CallLines(const std::vector<std::string>& trace, const std::string& call);
// The position of the first line that starts with prefix, or the line count when none does.
std::size_t FirstLineStarting(const std::vector<std::string>& trace, const std::string& prefix);

}  // namespace e2e
