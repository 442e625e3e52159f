#include "main/view/rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/encoding.h"

namespace {

void line(gdi_dc& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dc.move_to(x0, y0);
    dc.line_to(x1, y1);
}

// A wave along the rule: up two line units, back, down two, back, every
// eight units; n points in all.
void wavy_line(gdi_dc& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t u) {
    bool vertical = x0 == x1 && y0 != y1;
    int32_t length = vertical ? std::abs(y1 - y0) : x1 - x0;
    int32_t n = u > 0 ? length / (2 * u) : 0;
    if (n < 2) return;
    int32_t dir = vertical && y1 < y0 ? -1 : 1;
    const int32_t along[4] = {0, 2 * u, 4 * u, 6 * u};
    const int32_t across[4] = {0, -2 * u, 0, 2 * u};
    std::vector<gdi_point> pts;
    for (int32_t k = 0, base = 0; k < n; ++k) {
        int32_t a = base + along[k % 4], c = across[k % 4];
        pts.push_back(vertical ? gdi_point{x0 + c, y0 + dir * a} : gdi_point{x0 + a, y0 + c});
        if (k % 4 == 3) base += 8 * u;
    }
    dc.polyline(pts);
}

// The box and its continuation in the right column, in pixels.
struct split_box {
    gdi_rect main;
    bool more = false;
    gdi_rect next;
};

// The pixel a box's right or bottom edge (1/100 pt) is drawn on: the first
// one wholly past what the page drew inside the box. The page places its
// lines and glyphs at their own converted positions; an outline at the
// converted top plus the converted height could run a pixel inside the
// box, over the ink of its last line (the "＿" line after 名前 of a print
// head, which lies on the line's descent).
int32_t far_edge_pixel(int32_t edge, float zoom) {
    const float at = pt100_to_pixel_f(float(edge), zoom);
    return std::max(pt100_to_pixel(edge, zoom), int32_t(std::ceil(at - 1e-3f)));
}

split_box split_at_page_number(const page_view& view, int32_t x, int32_t y, int32_t width, int32_t height) {
    const float z = view.zoom;
    int32_t X = pt100_to_pixel(x, z), Y = pt100_to_pixel(y, z);
    int32_t W = far_edge_pixel(x + width, z) - X;
    int32_t P = pt100_to_pixel(view.nombre_top, z), B = far_edge_pixel(y + height, z);
    split_box s;
    s.main = {X, Y, X + W, B};
    if (P > 0 && P < B) {
        if (B - P > 1050 && x < view.paper_width / 2) {
            int32_t left = pt100_to_pixel(view.paper_width / 2 + 1050, z), top = pt100_to_pixel(7305, z);
            s.more = true;
            s.next = {left, top, left + W, std::min(top + (B - P), P)};
        }
        s.main.bottom = P;
    }
    return s;
}

void outline(gdi_dc& dc, const gdi_rect& r, int32_t pen_width) {
    const gdi_point pts[5] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    dc.polyline(pts);
    if (pen_width == 2) line(dc, r.left, r.top - 1, r.left, r.top);
}

void bracket(gdi_dc& dc, const gdi_rect& r, bool no_top_tick, bool no_bottom_tick) {
    line(dc, r.left, r.top, r.left, r.bottom + (no_bottom_tick ? 1 : 0));
    if (!no_top_tick) line(dc, r.left, r.top, r.left + 4, r.top);
    if (!no_bottom_tick) line(dc, r.left, r.bottom, r.left + 4, r.bottom);
}

}  // namespace

// Dotted, dashed, double and wavy rules run along the rule: underlines of
// vertical lines and column rules are vertical.
void DrawRuleLine(gdi_dc& dc, const FCAccess& access, const page_view& view, int style, int32_t x0,
                  int32_t y0, int32_t x1, int32_t y1) {
    int32_t X0 = access.ToDevice(x0), Y0 = access.ToDevice(y0);
    int32_t X1 = access.ToDevice(x1), Y1 = access.ToDevice(y1);
    const int32_t u = view.line_unit;
    const bool vertical = X0 == X1 && Y0 != Y1;
    const int direction = vertical ? DASH_VERTICAL : DASH_HORIZONTAL;
    switch (style) {
        case RULE_SINGLE:
            line(dc, X0, Y0, X1, Y1);
            break;
        case RULE_DOUBLE:
            if (vertical) {
                line(dc, X0 - u, Y0, X1 - u, Y1);
                line(dc, X0 + u, Y0, X1 + u, Y1);
            } else {
                line(dc, X0, Y0 - u, X1, Y1 - u);
                line(dc, X0, Y0 + u, X1, Y1 + u);
            }
            break;
        case RULE_DOTTED:
            DrawDashedLine(dc, X0, Y0, X1, Y1, DASH_SHORT, direction, view.zoom);
            break;
        case RULE_DASHED:
            DrawDashedLine(dc, X0, Y0, X1, Y1, DASH_LONG, direction, view.zoom);
            break;
        case RULE_WAVY:
            wavy_line(dc, X0, Y0, X1, Y1, u);
            break;
        default:
            break;
    }
}

void DrawDashedLine(gdi_dc& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int style, int direction,
                    float zoom) {
    int32_t dash = std::max(1, int32_t(zoom * (style == DASH_LONG ? 9 : 2)));
    int32_t gap = std::max(1, int32_t(2 * zoom));
    uint32_t pen_style = GDI_PS_SOLID;
    if (direction == DASH_ANY) pen_style = style == DASH_LONG ? GDI_PS_DASH : GDI_PS_DOT;
    gdi_pen old = dc.select_pen({pen_style, 1, 0});
    if (direction == DASH_ANY) {
        line(dc, x0, y0, x1, y1);
    } else {
        // Borders are drawn round the cell, so the far end may come first.
        bool across = direction == DASH_HORIZONTAL;
        int32_t from = across ? std::min(x0, x1) : std::min(y0, y1);
        int32_t to = across ? std::max(x0, x1) : std::max(y0, y1);
        for (int32_t p = from; p < to; p += dash + gap) {
            int32_t e = std::min(p + dash, to);
            if (across)
                line(dc, p, y1, e, y1);
            else
                line(dc, x1, p, x1, e);
        }
    }
    dc.select_pen(old);
}

void DrawFrameBox(const page_view& view, gdi_dc& dc, int32_t x, int32_t y, int32_t width, int32_t height,
                  int32_t pen_width, int red, int green, int blue, uint32_t pen_style) {
    gdi_pen old = dc.select_pen({pen_style, pen_width, gdi_rgb(red, green, blue)});
    split_box s = split_at_page_number(view, x, y, width, height);
    if (s.more) outline(dc, s.next, pen_width);
    outline(dc, s.main, pen_width);
    dc.select_pen(old);
}

void DrawBlockBracket(const page_view& view, gdi_dc& dc, int32_t x, int32_t y, int32_t width, int32_t height,
                      int red, int green, int blue, bool no_top_tick, bool no_bottom_tick) {
    gdi_pen old = dc.select_pen({GDI_PS_SOLID, 1, gdi_rgb(red, green, blue)});
    split_box s = split_at_page_number(view, x, y, width, height);
    if (s.more) bracket(dc, s.next, no_top_tick, no_bottom_tick);
    bracket(dc, s.main, no_top_tick, no_bottom_tick);
    dc.select_pen(old);
}
