// One line in a table-border line style, as the border dialogs' line-style
// list draws its samples and the table editor draws the borders of its grid.
#pragma once

#include "platform/gdi/gdi_dc.h"

// Style codes are a table-border style value (1 to 6) minus one: 0 solid,
// 1 thick (5 pixels), 2 double, 3 dotted, 4 nothing, 5 dashed. Points and pen
// widths are device pixels; the double line's gap is 3 points at the device's
// horizontal resolution. Codes outside 0 to 5 draw nothing.
void DrawBorderLine(int style, gdi_point from, gdi_point to, gdi_dc& dc, gdi_color color);
