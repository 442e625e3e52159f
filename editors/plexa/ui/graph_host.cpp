#include "editors/plexa/ui/graph_host.h"

#include <QApplication>

#include "editors/tools/core/editor_messages.h"

namespace {

CKorrinGraphHost g_host;

}  // namespace

void CKorrinGraphHost::ShowMessage(const std::string& text) {
    zv_show_message(text, ZV_MB_OK, ZV_MB_ICONWARNING);
}

int CKorrinGraphHost::RunProgress(const std::string&, int, zm_sweep_link& link) {
    link.Shown();
    std::vector<std::string> later;
    for (;;) {
        zm_sweep_link::event e = link.Take();
        // The window stays painted between the worker's columns.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        switch (e.kind) {
            case zm_sweep_link::event::message: later.push_back(e.text); break;
            case zm_sweep_link::event::end:
                for (const std::string& m : later)
                    ShowMessage(m);
                return e.value;
            default: break;
        }
    }
}

void InstallGraphHost() {
    zm_set_graph_host(&g_host);
}

void RemoveGraphHost() {
    if (&zm_graph_ui() == &g_host) zm_set_graph_host(nullptr);
}
