// A pick list's state shown in a drop-down list box, and the user's choice read back.
#pragma once

#include "config/PickList.h"

#include <windows.h>

namespace diag {

void ShowPickList(HWND dialog, int controlId, const PickList& list);
void ReadPickList(HWND dialog, int controlId, PickList& list);

}  // namespace diag
