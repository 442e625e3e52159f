/*
 * Places button parts and grid cells by plain arithmetic on the sizes passed in, keeping no state.
 */
#include "editors/figureui/button_layout.h"

zv_button_layout zv_layout_button(gdi_size r, bool has_icon, gdi_size text, bool selected, bool checked) {
    zv_button_layout out;
    const int32_t icon = has_icon ? 32 : 0;
    const int32_t shift = selected ? 1 : 0;
    if (has_icon) out.icon = {r.cx / 2 - 16 + shift, r.cy / 2 - (32 + text.cy) / 2 + shift};
    out.caption = {r.cx / 2 - text.cx / 2 + shift, icon + r.cy / 2 - (icon + text.cy) / 2 + shift};
    out.sunken = selected || checked;
    return out;
}

gdi_rect zv_tab_page_button(int i, int32_t w, int32_t h) {
    const int column = i % 2, row = i / 2;
    const int32_t left = 5 + (column == 1 ? w + 3 : 0);
    const int32_t top = 3 + row * (h + 3);
    return {left, top, left + w, top + h};
}

int32_t zv_scale_for_dpi(int32_t v, double f) {
    // The cast truncates, so the added 0.5 rounds sizes from zero up: 66 at 1.25 gives 82.5, then
    // 83.
    return int32_t(v * f + 0.5);
}
