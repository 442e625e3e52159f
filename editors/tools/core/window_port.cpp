#include "editors/tools/core/window_port.h"

namespace {

zc_window_port g_no_windows;
zc_window_port* g_port = nullptr;

}  // namespace

zc_window_port& zc_window() {
    return g_port ? *g_port : g_no_windows;
}

void zc_set_window(zc_window_port* port) {
    g_port = port;
}
