// Rules of a composed page (underlines and column rules in their five
// styles), dashed and dotted lines, and the outlines and brackets of frames
// and blocks that the page drawing and the document area draw.
#pragma once

#include <cstdint>

#include "main/compose/layout_access.h"
#include "main/view/view_state.h"
#include "platform/gdi/gdi_dc.h"

// Rule styles (`pen_style` of a rule segment, the underline styles).
enum : int { RULE_SINGLE = 0, RULE_DOUBLE = 1, RULE_DOTTED = 2, RULE_DASHED = 3, RULE_WAVY = 4 };

// One rule from (x0, y0) to (x1, y1), in 1/100 pt at the layout's zoom:
// single, double (two lines a line unit either side) and wavy with the
// device context's current pen; dotted and dashed through DrawDashedLine,
// along the rule whether it runs across or down the page.
void DrawRuleLine(gdi_dc& dc, const FCAccess& access, const page_view& view, int style, int32_t x0,
                  int32_t y0, int32_t x1, int32_t y1);

// Dashed line directions.
enum : int { DASH_HORIZONTAL = 1, DASH_VERTICAL = 2, DASH_ANY = 3 };
// Dash styles: long dashes and short dots.
enum : int { DASH_LONG = 1, DASH_SHORT = 2 };

// A black one-pixel line in pixels. Horizontal and vertical lines are drawn
// as dashes of trunc(zoom x 9) (long) or trunc(zoom x 2) (short) pixels with
// gaps of trunc(2 x zoom), each at least 1, the last dash ending at the far
// end; along y1 for horizontal lines and x1 for vertical ones, whichever way
// the ends are given. Any other line is one stroke of a dashed or dotted pen.
void DrawDashedLine(gdi_dc& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int style, int direction,
                    float zoom);

// The outline of a rectangle (1/100 pt at the view's zoom) with a pen of the
// given width, colour and style. A box that runs into the page-number area
// (its bottom more than 1050 pixels below the page-number top) is cut there;
// when it lies in the left half of the paper its overflow continues at the
// top of the right column (x half the paper + 1050, y 7305).
void DrawFrameBox(const page_view& view, gdi_dc& dc, int32_t x, int32_t y, int32_t width, int32_t height,
                  int32_t pen_width, int red, int green, int blue, uint32_t pen_style);

// A bracket along the left edge of a block: a vertical line with 3-pixel
// ticks to the right at its top and bottom, split at the page-number area as
// DrawFrameBox splits boxes. Without the bottom tick the line is one pixel
// longer.
void DrawBlockBracket(const page_view& view, gdi_dc& dc, int32_t x, int32_t y, int32_t width, int32_t height,
                      int red, int green, int blue, bool no_top_tick, bool no_bottom_tick);
