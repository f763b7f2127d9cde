// The only way from a command to the program logic.
#pragma once

#include "ui/CommandTable.h"

#include <cstdint>

namespace diag {

// The command bar's execute event: ids 200..250 go to the dispatcher, others are
// ignored; failures are passed over.
void CXCommandBars_Execute(std::int32_t id);

// Runs the command, then the state rule (not after "Exit"). While a device wait
// runs, commands are refused and "Exit" is put off until the wait's command ends.
void CXExecuteCommand(CommandId id);

// Asks for the main window to close as soon as no device wait runs.
void CXRequestExit();

}  // namespace diag
