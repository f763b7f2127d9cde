// Placeholder entry points until the simulation lands: every call is refused.
#include "device/TarvexLibrary.h"

namespace tarvex {
extern "C" {
#define TARVEX_REFUSE(name, bytes, params) u32 TARVEX_CALL name params { return ER_NotPossible; }
TARVEX_ENTRY_POINTS(TARVEX_REFUSE)
#undef TARVEX_REFUSE
}
}  // namespace tarvex
