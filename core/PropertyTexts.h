// The texts of the property nodes under a module information node and under a
// channel node, in the order in which they stand.
#pragma once

#include "device/TarvexLibrary.h"

#include <array>
#include <string>

namespace diag {

// A record's text field up to its first NUL, all of it when it holds none.
std::string RecordText(const char (&field)[tarvex::kRecordTextLength]);

std::array<std::string, 9> ModulePropertyTexts(const tarvex::ModuleInf& record);
std::array<std::string, 6> ChannelPropertyTexts(const tarvex::ChannelInf& record);

}  // namespace diag
