// Where the editors' icon buttons draw, as plain functions: the icon and
// caption of a button centred as one block (one pixel right and down while
// pressed), the places of a tab page's buttons in two columns, and the
// screen scaling of the sizes given for 96 dots per inch.
#pragma once

#include "platform/gdi/gdi_types.h"

struct zv_button_layout {
    gdi_point icon{};     // the icon's top left (32 by 32), when there is one
    gdi_point caption{};  // the caption's top left
    bool sunken = false;  // the border
};

// A button of a size with or without an icon and a caption of a measured
// size, pressed (selected) or checked.
zv_button_layout zv_layout_button(gdi_size button, bool has_icon, gdi_size caption, bool selected, bool checked);

// The rectangle of entry i of a tool tab page whose buttons are w by h.
gdi_rect zv_tab_page_button(int i, int32_t w, int32_t h);

// A size v given for 96 dots per inch on a screen of f = dpi / 96.
int32_t zv_scale_for_dpi(int32_t v, double f);
