// Library result codes as ITarvex hands them out.
#pragma once

#include "TarvexAuto.h"

#include <cstdint>

// Codes outside eErrors, and ER_NotPossible itself, reach the client as ER_NotPossible.
constexpr eErrors MapResult(std::uint32_t code) {
    return code <= ER_Can && code != ER_NotPossible ? static_cast<eErrors>(code) : ER_NotPossible;
}
