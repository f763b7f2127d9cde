// A bus's set-up as the text of a set-up file (docs/setup-files.md).
#pragma once

#include "config/BusSetUp.h"

#include <string>

namespace diag {

// UTF-8, lines ending with LF, "." as the decimal point whatever the locale, every real
// in the shortest text that reads back as the same 32-bit real.
std::string SetUpFileText(const BusSetUp& setUp);

}  // namespace diag
