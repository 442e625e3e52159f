/*
 * Keeps the current toolbar and windows as unowned global pointers; while one is null, its getter
 * returns a shared default object, so callers need no null test.
 */
#include "editors/formula/input/edit_windows.h"

namespace {

zs_format_bar g_no_bars;
zs_format_bar* g_bars = nullptr;
zs_edit_windows g_no_windows;
zs_edit_windows* g_windows = nullptr;

}  // namespace

zs_format_bar& zs_bars() {
    return g_bars ? *g_bars : g_no_bars;
}

void zs_set_bars(zs_format_bar* bars) {
    g_bars = bars;
}

zs_edit_windows& zs_windows() {
    return g_windows ? *g_windows : g_no_windows;
}

void zs_set_windows(zs_edit_windows* windows) {
    g_windows = windows;
}
