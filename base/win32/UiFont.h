// The user's message font (Tahoma under Wine), shared by every control.
#pragma once

#include <windows.h>

namespace diag {

HFONT UiFont();
HFONT UiBoldFont();

}  // namespace diag
