/*
 * Passes commands and state queries on to the controller manager, through the frame given to
 * zv_set_frame or, when none is set, a default one.
 */
#include "editors/figureui/ui/frame_sink.h"

#include "editors/tools/core/controller_manager.h"

bool ZvFrameSink::SendCommand(int id) {
    return ZcControllerManager::GetInstance()->OnCommand(uint32_t(id)) != 0;
}

bool ZvFrameSink::UpdateCommand(int id, ZcCmdUI& ui) {
    ui.id = uint32_t(id);
    return ZcControllerManager::GetInstance()->OnUpdateCmdUI(uint32_t(id), &ui) != 0;
}

namespace {

ZvFrameSink g_default_frame;
ZvFrameSink* g_frame = nullptr;

}  // namespace

ZvFrameSink& zv_frame() {
    return g_frame ? *g_frame : g_default_frame;
}

void zv_set_frame(ZvFrameSink* frame) {
    // Null brings the default frame back.
    g_frame = frame;
}
