#include "platform/gdi/gdi_trace_dc.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "main/compose/encoding.h"

std::string gdi_trace_number(double v) {
    double r = std::round(v * 100) / 100;
    if (r == 0) r = 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 2);
    std::string s(buf, res.ptr);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

namespace {

// Joins the pieces with single blanks (appending avoids a false warning of
// the compiler on chains of string additions).
std::string words(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (auto part : parts) {
        if (!s.empty()) s += ' ';
        s.append(part);
    }
    return s;
}

std::string pt(gdi_pointf p) {
    return gdi_trace_number(p.x) + "," + gdi_trace_number(p.y);
}

std::string hex6(gdi_color c) {
    char buf[8];
    static const char* d = "0123456789abcdef";
    int r = gdi_red(c), g = gdi_green(c), b = gdi_blue(c);
    int v[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        buf[2 * i] = d[v[i] >> 4];
        buf[2 * i + 1] = d[v[i] & 15];
    }
    return std::string(buf, 6);
}

std::string box(const gdi_rectf& b) {
    return pt({b.left, b.top}) + " " + pt({b.right, b.bottom});
}

}  // namespace

gdi_trace_dc::gdi_trace_dc(const gdi_device_caps& caps) : gdi_dc(caps) {}

std::string gdi_trace_dc::pen_text() const {
    if (pen().is_null()) return "pen=null";
    std::string s = "pen=";
    s.append(std::to_string(effective_pen_style())).append("/").append(gdi_trace_number(device_pen_width()));
    return s.append("/").append(hex6(pen().color));
}

std::string gdi_trace_dc::brush_text(const gdi_brush& b) const {
    if (b.is_null()) return "brush=null";
    std::string s = "brush=";
    return s.append(std::to_string(b.style)).append("/").append(hex6(b.color));
}

void gdi_trace_dc::device_polyline(std::span<const gdi_pointf> points, bool closed) {
    std::string s = closed ? "closed-polyline" : "polyline";
    for (auto p : points)
        s.append(" ").append(pt(p));
    lines.push_back(words({s, pen_text()}));
}

void gdi_trace_dc::device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode,
                                   bool fill, bool stroke) {
    std::string s = fill_mode == GDI_WINDING ? "polygons winding" : "polygons alternate";
    for (const auto& poly : polygons) {
        s.append(" [");
        for (size_t i = 0; i < poly.size(); ++i)
            s.append(i ? " " : "").append(pt(poly[i]));
        s.append("]");
    }
    lines.push_back(words({s, fill ? brush_text(brush()) : "brush=none", stroke ? pen_text() : "pen=none"}));
}

void gdi_trace_dc::device_rectangle(const gdi_rectf& b) {
    lines.push_back(words({"rectangle", box(b), brush_text(brush()), pen_text()}));
}

void gdi_trace_dc::device_ellipse(const gdi_rectf& b) {
    lines.push_back(words({"ellipse", box(b), brush_text(brush()), pen_text()}));
}

void gdi_trace_dc::device_arc(int kind, const gdi_rectf& b, gdi_pointf start, gdi_pointf end) {
    static const char* names[] = {"arc", "chord", "pie"};
    lines.push_back(words({names[kind], box(b), pt(start), pt(end), pen_text()}));
}

void gdi_trace_dc::device_line(gdi_pointf from, gdi_pointf to) {
    lines.push_back(words({"line", pt(from), pt(to), pen_text()}));
}

void gdi_trace_dc::device_text(const gdi_device_text& t) {
    std::string quoted = "\"";
    quoted.append(ucs2_to_utf8(t.text)).append("\"");
    std::string em = "em=", advance = "advance=", color = "color=";
    em.append(gdi_trace_number(t.metrics.em));
    advance.append(gdi_trace_number(t.total_advance()));
    color.append(hex6(text_color()));
    std::string s = words({"text", pt(t.origin), quoted, em, advance, color});
    if (t.angle != 0) s.append(" angle=").append(gdi_trace_number(t.angle));
    lines.push_back(s);
}

void gdi_trace_dc::device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& b, int rop2) {
    std::string s = "fill", rop = "rop2=";
    for (const auto& r : rects)
        s.append(" ").append(box(r));
    rop.append(std::to_string(rop2));
    lines.push_back(words({s, brush_text(b), rop}));
}

gdi_color gdi_trace_dc::device_set_pixel(gdi_pointf p, gdi_color c) {
    lines.push_back(words({"pixel", pt(p), hex6(c)}));
    return c;
}

void gdi_trace_dc::device_blt(const gdi_rectf& dest, const gdi_bitmap&, const gdi_rect& s, uint32_t rop) {
    lines.push_back(words({"blt", box(dest), "from", pt({double(s.left), double(s.top)}),
                           pt({double(s.right), double(s.bottom)}), "rop=" + std::to_string(rop)}));
}

void gdi_trace_dc::device_clip_changed() {
    if (!clip()) {
        lines.push_back("clip none");
        return;
    }
    std::string s = "clip";
    for (const auto& r : clip()->rects())
        s.append(" ").append(box({double(r.left), double(r.top), double(r.right), double(r.bottom)}));
    lines.push_back(s);
}
