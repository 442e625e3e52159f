/*
 * Cancelling drawing makes the shared controller manager select its neutral tool.
 */
#include "editors/figureui/view_receivers.h"

#include "editors/tools/core/controller_manager.h"

void ZvGuidanceStepDlgEventReceiver::OnCancelDrawing() {
    ZcControllerManager::GetInstance()->SetNeutral();
}
