// The only way from a command to the program logic.
#pragma once

#include "ui/CommandTable.h"

#include <cstdint>

namespace diag {

// The command bar's execute event: ids 200..250 go to the dispatcher, others are
// ignored; failures are passed over.
void CXCommandBars_Execute(std::int32_t id);
// CXExecuteCommand for the events that pass over its failures.
void CXExecuteCommandPassingOverFailures(CommandId id);

// Runs the command, then the state rule (not after "Exit"). While a device wait
// runs, commands are refused and "Exit" is put off until the wait's command ends;
// while a modal window is open, every command but "Measure Off" is refused and
// "Exit" is put off until the last one has closed.
void CXExecuteCommand(CommandId id);

// Stops the polling and asks for the main window to close as soon as no device
// wait runs and no modal window is open.
void CXRequestExit();

}  // namespace diag
