#include "main/view/border_line.h"

#include <cmath>

namespace {

// One stroke: a pen of its own, selected for the line and then given back.
void stroke(gdi_dc& dc, gdi_point from, gdi_point to, uint32_t style, int32_t width, gdi_color color) {
    gdi_pen old = dc.select_pen({style, width, color});
    dc.move_to(from.x, from.y);
    dc.line_to(to.x, to.y);
    dc.select_pen(old);
}

void double_line(gdi_dc& dc, gdi_point a, gdi_point b, gdi_color color) {
    double g = dc.caps().dpi_x / 72.0 * 3.0;
    auto G = int32_t(g);
    if (a.y == b.y) {
        // The second stroke lies on the line's right-hand side: below a line
        // drawn rightwards, above one drawn leftwards, left of a point.
        float t = std::atan2(float(b.x - a.x), 0.0f);
        float c = std::cos(t), s = std::sin(t);
        auto dx = -int32_t(std::trunc(double(c) * g)), dy = int32_t(std::trunc(double(s) * g));
        stroke(dc, a, b, GDI_PS_SOLID, 1, color);
        stroke(dc, {a.x + dx, a.y + dy}, {b.x + dx, b.y + dy}, GDI_PS_SOLID, 1, color);
    } else if (a.x == b.x) {
        int32_t dx = a.y < b.y ? -G : G;
        stroke(dc, a, b, GDI_PS_SOLID, 1, color);
        stroke(dc, {a.x + dx, a.y}, {b.x + dx, b.y}, GDI_PS_SOLID, 1, color);
    } else {
        stroke(dc, a, {b.x - G, b.y}, GDI_PS_SOLID, 1, color);
        stroke(dc, {a.x + G, a.y}, b, GDI_PS_SOLID, 1, color);
    }
}

}  // namespace

void DrawBorderLine(int style, gdi_point from, gdi_point to, gdi_dc& dc, gdi_color color) {
    switch (style) {
        case 0:
            stroke(dc, from, to, GDI_PS_SOLID, 1, color);
            break;
        case 1:
            stroke(dc, from, to, GDI_PS_SOLID, 5, color);
            break;
        case 2:
            double_line(dc, from, to, color);
            break;
        case 3:
            stroke(dc, from, to, GDI_PS_DOT, 1, color);
            break;
        case 5:
            stroke(dc, from, to, GDI_PS_DASH, 1, color);
            break;
        default:
            break;  // 4 and unknown codes draw nothing
    }
}
