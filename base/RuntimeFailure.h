// A failure inside a step of a procedure: what went wrong and its number, as the
// error reporter shows them. Thrown by the steps, caught by the procedure's own
// failure handler, which reports it and goes on.
#pragma once

#include <cstdint>
#include <string>

namespace diag {

struct RuntimeFailure {
    std::string description;
    std::int32_t number = 0;
};

// The failures the program itself raises.
RuntimeFailure LibraryNotFound();
RuntimeFailure EntryPointNotFound(const char* exportName);
RuntimeFailure Overflow();
RuntimeFailure ObjectNotSet();
RuntimeFailure InvalidNodePosition();
RuntimeFailure OutOfMemory();
// Any other C++ exception: a fault of the program, not of the user or the hardware.
RuntimeFailure InternalError();

}  // namespace diag
