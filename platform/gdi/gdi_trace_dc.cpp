#include "platform/gdi/gdi_trace_dc.h"

#include <charconv>
#include <cmath>

#include "platform/text/encoding.h"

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
    return "pen=" + std::to_string(effective_pen_style()) + "/" + gdi_trace_number(device_pen_width()) + "/" +
           hex6(pen().color);
}

std::string gdi_trace_dc::brush_text(const gdi_brush& b) const {
    if (b.is_null()) return "brush=null";
    return "brush=" + std::to_string(b.style) + "/" + hex6(b.color);
}

void gdi_trace_dc::device_polyline(std::span<const gdi_pointf> points, bool closed) {
    std::string s = closed ? "closed-polyline" : "polyline";
    for (auto p : points)
        s += " " + pt(p);
    lines.push_back(s + " " + pen_text());
}

void gdi_trace_dc::device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode,
                                   bool fill, bool stroke) {
    std::string s = fill_mode == GDI_WINDING ? "polygons winding" : "polygons alternate";
    for (const auto& poly : polygons) {
        s += " [";
        for (size_t i = 0; i < poly.size(); ++i)
            s += (i ? " " : "") + pt(poly[i]);
        s += "]";
    }
    s += " " + (fill ? brush_text(brush()) : std::string("brush=none"));
    s += " " + (stroke ? pen_text() : std::string("pen=none"));
    lines.push_back(s);
}

void gdi_trace_dc::device_rectangle(const gdi_rectf& b) {
    lines.push_back("rectangle " + box(b) + " " + brush_text(brush()) + " " + pen_text());
}

void gdi_trace_dc::device_ellipse(const gdi_rectf& b) {
    lines.push_back("ellipse " + box(b) + " " + brush_text(brush()) + " " + pen_text());
}

void gdi_trace_dc::device_arc(int kind, const gdi_rectf& b, gdi_pointf start, gdi_pointf end) {
    static const char* names[] = {"arc", "chord", "pie"};
    lines.push_back(std::string(names[kind]) + " " + box(b) + " " + pt(start) + " " + pt(end) + " " +
                    pen_text());
}

void gdi_trace_dc::device_line(gdi_pointf from, gdi_pointf to) {
    lines.push_back("line " + pt(from) + " " + pt(to) + " " + pen_text());
}

void gdi_trace_dc::device_text(const gdi_device_text& t) {
    std::string shown;
    if (t.options & GDI_ETO_GLYPH_INDEX) {
        for (char16_t g : t.text)
            shown += (shown.empty() ? "#" : " #") + std::to_string(unsigned(g));
    } else {
        shown = ucs2_to_utf8(t.text);
    }
    std::string s = "text " + pt(t.origin) + " \"" + shown + "\" em=" + gdi_trace_number(t.metrics.em);
    s += " advance=" + gdi_trace_number(t.total_advance()) + " color=" + hex6(text_color());
    if (t.angle != 0) s += " angle=" + gdi_trace_number(t.angle);
    lines.push_back(s);
}

void gdi_trace_dc::device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& b, int rop2) {
    std::string s = "fill";
    for (const auto& r : rects)
        s += " " + box(r);
    lines.push_back(s + " " + brush_text(b) + " rop2=" + std::to_string(rop2));
}

gdi_color gdi_trace_dc::device_set_pixel(gdi_pointf p, gdi_color c) {
    lines.push_back("pixel " + pt(p) + " " + hex6(c));
    return c;
}

void gdi_trace_dc::device_blt(const gdi_rectf& dest, const gdi_bitmap&, const gdi_rect& s, uint32_t rop) {
    lines.push_back("blt " + box(dest) + " from " + pt({double(s.left), double(s.top)}) + " " +
                    pt({double(s.right), double(s.bottom)}) + " rop=" + std::to_string(rop));
}

void gdi_trace_dc::device_clip_changed() {
    if (!clip()) {
        lines.push_back("clip none");
        return;
    }
    std::string s = "clip";
    for (const auto& r : clip()->rects())
        s += " " + box({double(r.left), double(r.top), double(r.right), double(r.bottom)});
    lines.push_back(s);
}
