// The borders and diagonals of tables and table cells.
#pragma once

#include "main/compose/layout_access.h"
#include "main/view/view_state.h"
#include "platform/gdi/gdi_dc.h"

// Border and diagonal style codes of tables and cells; any other non-zero
// code only erases.
enum : int {
    BORDER_NONE = 0,
    BORDER_SINGLE = 1,
    BORDER_THICK = 2,
    BORDER_DOUBLE = 3,
    BORDER_DOTTED = 4,
    BORDER_DASHED = 6,
};

// Erases (white) and draws (black) the four sides of a table or cell
// segment round the pixel rectangle, top, right, bottom and left in that
// order, and a cell's two diagonals: single lines a line unit wide, thick
// ones three, double ones as two lines 1.5 pt apart (joined at corners
// where both sides are double), dotted and dashed through DrawDashedLine.
// Diagonals that meet a double border end at its inner line.
void DrawCellBorders(gdi_dc& dc, const gdi_rect& rect, const fseg& seg, const FCAccess& access,
                     const page_view& view);

// Where the line through b1 and b2 crosses the line through a1 and a2, from
// the signed areas of the triangles that b1 and b2 make with a1 and a2 (in
// integers, each halved area truncated); b1 for parallel lines.
gdi_point IntersectLines(gdi_point a1, gdi_point a2, gdi_point b1, gdi_point b2);
