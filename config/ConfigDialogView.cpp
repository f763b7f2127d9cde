/*
 * Keeps the dialogs' view as a plain pointer in TheConfigState, without owning it.
 */
#include "config/ConfigDialogView.h"

#include "config/ConfigState.h"

namespace diag {

void Main_SetConfigDialogView(ConfigDialogView* view) { TheConfigState.configDialogView = view; }

ConfigDialogView* Main_ConfigDialogView() { return TheConfigState.configDialogView; }

}  // namespace diag
