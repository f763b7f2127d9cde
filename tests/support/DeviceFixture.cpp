/*
 * Resets the program before binding the fakes, and again in the destructor body, while this
 * fixture's own fakes still exist.
 */
#include "DeviceFixture.h"

#include "base/ErrorReporter.h"
#include "base/ProgramState.h"
#include "base/Progress.h"
#include "device/EntryPoints.h"

#include <cstdint>

DeviceTest::DeviceTest() {
    diag::Program_ResetState();
    diag::Tarvex_SetLibraryBinder(&library);
    diag::Utils_SetMessageBoxView(&messages);
    diag::Main_SetProgressView(&progress);
    diag::Main_SetPause([this](std::uint32_t) { ++pauses; });
}

DeviceTest::~DeviceTest() { diag::Program_ResetState(); }

std::vector<std::string> FunctionLines(const std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    for (const std::string& message : messages) {
        const auto start = message.find("Function: ");
        // A message without "Function: " makes substr throw; without a line end, the rest is
        // taken.
        lines.push_back(message.substr(start, message.find("\r\n", start) - start));
    }
    return lines;
}
