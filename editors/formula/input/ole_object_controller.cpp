#include "editors/formula/input/ole_object_controller.h"

#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/window_port.h"

void ZcEditOleObjectController::Activate() {
    zc_wait_cursor wait;
    // Without an object's client item the open verb cannot run.
    zv_show_string(32908);
    ZcControllerManager::GetInstance()->SetNeutral();
}
