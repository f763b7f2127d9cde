// The k-factor field: shown in the general text form with the user's decimal
// separator, and read back as the same number whichever separator it holds.
#pragma once

#include <optional>
#include <string>

namespace diag {

std::string KFactorText(float kFactor);

// The number the whole text spells (blanks around it ignored), with the user's
// separator or "." as the decimal point; nullopt for anything else.
std::optional<float> ReadKFactor(const std::string& text);

}  // namespace diag
