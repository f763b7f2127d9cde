/*
 * Loads a new bus form for each call and passes it to the view, if one is set.
 */
#include "config/BusConfig.h"

#include "config/ConfigDialogView.h"
#include "config/frmBusConfig.h"

namespace diag {

void frmBusConfig_ShowModal() {
    ConfigDialogView* view = Main_ConfigDialogView();
    if (view == nullptr) {
        return;
    }
    frmBusConfig form;
    form.Form_Load();
    view->ShowModal(form);
}

}  // namespace diag
