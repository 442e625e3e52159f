/*
 * Holds the settings for hidden edges, draws edges with them, and supplies the plane geometry that
 * solids share. Each new attribute copies the program-wide defaults when it is constructed, so
 * changing a default later leaves existing solids alone. Both hidden drawing methods select their
 * own pen and put the caller's back, while a visible edge uses whatever pen is already selected.
 */
#include "editors/figure/shapes/shapes_solid.h"

#include "editors/figure/figure_store.h"

namespace {

struct hidden_defaults {
    int32_t width = 25;
    gdi_color colour = 0;
    int32_t style = 2;
};

hidden_defaults& hidden_line_defaults() {
    // Built on first use, so it is ready even for an attribute constructed during static
    // initialisation.
    static hidden_defaults d;
    return d;
}

}  // namespace

Zm3DAttribute::Zm3DAttribute()
    : hidden_width_(hidden_line_defaults().width), hidden_colour_(hidden_line_defaults().colour), hidden_style_(hidden_line_defaults().style) {}

void Zm3DAttribute::SetDefaultHiddenLineWidth(int32_t w) {
    hidden_line_defaults().width = w;
}
void Zm3DAttribute::SetDefaultHiddenLineColour(gdi_color c) {
    hidden_line_defaults().colour = c;
}
void Zm3DAttribute::SetDefaultHiddenLineStyle(int32_t s) {
    hidden_line_defaults().style = s;
}
void Zm3DAttribute::ResetDefaults() {
    hidden_line_defaults() = hidden_defaults{};
}

void Zm3DAttribute::Serialize(arc_archive& ar, int32_t fallback_width) {
    if (ar.is_loading() && zm_context(ar).version <= 110) {
        // Fixed values, not the current defaults, which the constructor has already filled in and
        // which may have been changed.
        hidden_colour_ = 0;
        hidden_style_ = 2;
        hidden_width_ = fallback_width;
        return;
    }
    // Writes nothing, to match what the branch above expects to read; from version 111 the three
    // values add 12 bytes.
    if (ar.is_storing() && zm_context(ar).version <= 110) return;
    ar.u32(hidden_colour_);
    ar.i32(hidden_style_);
    ar.i32(hidden_width_);
    // Checked on loading only; 0 and the maximum itself are accepted.
    if (ar.is_loading() && (hidden_width_ < 0 || hidden_width_ > kZmMaxLineWidth))
        ar.fail(arc_fault::bad_data, "Hidden line width out of range");
}

void Zm3DAttribute::DrawHiddenLine(gdi_dc* dc, gdi_point from, gdi_point to) const {
    // The pen is solid because the styled draw call makes the dashes itself, as separate pieces.
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, hidden_width_, hidden_colour_});
    ZpDraw::DrawStyledLine(dc, from.x, from.y, to.x, to.y, hidden_style_, hidden_width_);
    dc->select_pen(old);
}

void Zm3DAttribute::DrawHiddenPolyline(gdi_dc* dc, const gdi_point* points, int count) const {
    if (count < 2) return;
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, hidden_width_, hidden_colour_});
    ZpDraw::DrawStyledPolyline(dc, points, count, hidden_style_, hidden_width_);
    dc->select_pen(old);
}

void Zm3DAttribute::DrawEdge(gdi_dc* dc, gdi_point from, gdi_point to, bool hidden, int style,
                             int32_t width) const {
    if (hidden)
        DrawHiddenLine(dc, from, to);
    else
        ZpDraw::DrawStyledLine(dc, from.x, from.y, to.x, to.y, style, width);
}

void zm_solid_snap_points(ZmObject& solid, const std::vector<gdi_point>& base,
                          const std::vector<gdi_point>& top, bool pyramid, gdi_point drawn_apex) {
    // Cleared first, so that repeated calls do not pile up points.
    solid.ClearVertices();
    auto add = [&](const std::vector<gdi_point>& points) {
        for (gdi_point p : points) {
            gdi_point w;
            solid.LocalToWorld(w, p);
            solid.AddVertex(w);
        }
    };
    add(base);
    if (pyramid)
        solid.AddVertex(drawn_apex);
    else
        add(top);
}

double zm_dir(gdi_point p, gdi_point q) {
    return ZpMath::AngleDegreesCeil(p.x, p.y, q.x, q.y);
}

bool zm_left(gdi_point p, gdi_point q, gdi_point r) {
    double a = zm_dir(p, q);
    // The upper limit can pass 360: a direction of 270 gives the range 270 to 450.
    return ZpThreeD::IsAngleInRange(a, a + 180, zm_dir(p, r));
}

bool zm_in_triangle(gdi_point p, gdi_point a, gdi_point b, gdi_point c) {
    double x = p.x + 0.5, y = p.y + 0.5;
    const gdi_point v[3] = {a, b, c};
    bool inside = false;
    for (int i = 0, j = 2; i < 3; j = i++) {
        double yi = v[i].y, yj = v[j].y, xi = v[i].x, xj = v[j].x;
        // Counts the edges crossed to the right of the unit's centre. Corners are whole numbers
        // and y ends in .5, so no corner lies level with it, and a horizontal edge fails the first
        // test before the division. In the triangle (0,0), (4,0), (0,4), the unit (1,1) has x 1.5
        // left of the slanted edge's 2.5 and is inside; (2,2) has 2.5 against 1.5 and is outside.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

void zm_apex_marker(gdi_dc* dc, gdi_point w) {
    dc->rectangle(w.x - 100, w.y - 100, w.x + 100, w.y + 100);
}
