/*
 * Keeps the one view pointer the dialog openers share, without ever deleting the view.
 */
#include "config/ConfigDialogView.h"

namespace diag {

namespace {
ConfigDialogView* theView = nullptr;
}  // namespace

void Main_SetConfigDialogView(ConfigDialogView* view) { theView = view; }

ConfigDialogView* Main_ConfigDialogView() { return theView; }

}  // namespace diag
