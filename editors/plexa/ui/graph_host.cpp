#include "editors/plexa/ui/graph_host.h"

#include <thread>

#include "editors/plexa/ui/progress_dialog.h"
#include "editors/tools/core/editor_messages.h"

namespace {

CKorrinGraphHost g_host;

}  // namespace

void CKorrinGraphHost::ShowMessage(const std::string& text) {
    zv_show_message(text, ZV_MB_OK, ZV_MB_ICONWARNING);
}

int CKorrinGraphHost::RunProgress(const std::string& text, int steps, zm_sweep_link& link) {
    // The sweep's reports reach the dialog through a relay on its own
    // thread: the dialog is told only by posts, and the relay ends on the
    // sweep's end code (or on the one posted here after a cancel).
    ZvProgressDialog dialog(text, steps);
    std::vector<std::string> later;
    std::thread relay([&] {
        for (;;) {
            zm_sweep_link::event e = link.Take();
            switch (e.kind) {
                case zm_sweep_link::event::progress: dialog.SetPos(e.value); break;
                case zm_sweep_link::event::caption: dialog.PostCaption(e.text); break;
                case zm_sweep_link::event::message: later.push_back(e.text); break;
                case zm_sweep_link::event::end: dialog.PostEnd(e.value); return;
            }
        }
    });
    link.Shown();
    const int code = dialog.DoModal();
    // Cancelled: the sweep is given up and the relay let go.
    if (code == 2) {
        link.Abort();
        link.End(2);
    }
    relay.join();
    for (const std::string& m : later)
        ShowMessage(m);
    return code;
}

void InstallGraphHost() {
    zm_set_graph_host(&g_host);
}

void RemoveGraphHost() {
    if (&zm_graph_ui() == &g_host) zm_set_graph_host(nullptr);
}
