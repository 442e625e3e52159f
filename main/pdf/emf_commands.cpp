#include "main/pdf/emf_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "main/pdf/emf_convert_state.h"
#include "main/pdf/pdf_commands.h"
#include "platform/emf/emf_reader.h"
#include "platform/text/encoding.h"

namespace {

constexpr double U = EMF_UNITS_PER_POINT;

std::string rgb_line(uint32_t c) {
    return "setrgbcolor2\t" + cmd_num((c & 0xFF) / 255.0) + "\t" + cmd_num(((c >> 8) & 0xFF) / 255.0) + "\t" +
           cmd_num(((c >> 16) & 0xFF) / 255.0) + "\n";
}

class converter {
  public:
    converter(emf_run& run, std::string& out) : r_(run), out_(out) {}

    void record(const emf_file& file, std::size_t i) {
        emf_bytes rec = file.record(i);
        const uint32_t type = emf_record_type(rec);
        if (r_.clip_pending && (type < EMR_SETWINDOWEXTEX || type > EMR_SETVIEWPORTORGEX)) {
            out_ += "cliprect\t" + X(r_.clip.left) + "\t" + Y(r_.clip.top) + "\t" + X(r_.clip.right) + "\t" +
                    Y(r_.clip.bottom) + "\n";
            r_.clip_written = true;
            r_.clip_pending = false;
        }
        switch (type) {
            case EMR_HEADER: header(); break;
            case EMR_SETWINDOWEXTEX:
            case EMR_SETVIEWPORTEXTEX: extent(rec, type); break;
            case EMR_SETWINDOWORGEX:
            case EMR_SETVIEWPORTORGEX: origin(rec, type); break;
            case EMR_EOF: case EMR_SETPIXELV: case EMR_SETBKMODE: case EMR_SELECTPALETTE:
            case EMR_EXTSELECTCLIPRGN: break;
            case EMR_SETMAPMODE: value(rec, dc().map_mode); break;
            case EMR_SETTEXTCOLOR: {
                uint32_t c = 0;
                if (emf_decode_value(rec, c)) dc().text_colour = c & 0xFFFFFF;
                break;
            }
            case EMR_MOVETOEX: move_to(rec); break;
            case EMR_INTERSECTCLIPRECT:
                if (emf_decode_rect(rec, r_.clip)) r_.clip_pending = true;
                break;
            case EMR_SAVEDC:
                if (r_.stack.size() < 30) {
                    r_.stack.push_back(dc());
                    out_ += "gsave\n";
                }
                break;
            case EMR_RESTOREDC:
                if (r_.stack.size() > 1) {
                    r_.stack.pop_back();
                    out_ += "grestore\n";
                }
                break;
            case EMR_SELECTOBJECT: select(rec); break;
            case EMR_CREATEPEN: create_pen(rec); break;
            case EMR_CREATEBRUSHINDIRECT: create_brush(rec); break;
            case EMR_CREATEMONOBRUSH: create_mono_brush(rec); break;
            case EMR_EXTCREATEFONTINDIRECTW: create_font(rec); break;
            case EMR_DELETEOBJECT: {
                uint32_t h = 0;
                if (emf_decode_value(rec, h)) {
                    r_.fonts.erase(h);
                    r_.pens.erase(h);
                    r_.brushes.erase(h);
                }
                break;
            }
            case EMR_ELLIPSE: ellipse(rec); break;
            case EMR_RECTANGLE: rectangle(rec); break;
            case EMR_ARC: arc(rec); break;
            case EMR_LINETO: line_to(rec); break;
            case EMR_PAINTRGN: paint_region(rec); break;
            case EMR_EXTTEXTOUTW: text(rec); break;
            case EMR_POLYGON:
            case EMR_POLYGON16: polygon(rec); break;
            case EMR_POLYLINE:
            case EMR_POLYLINE16: polyline(rec); break;
            default:
                if (r_.log)
                    std::fprintf(r_.log, "処理されないEMR → %04X(%u)  \"%s\"\n", type, type, r_.name.c_str());
                break;
        }
    }

  private:
    emf_dc& dc() { return r_.stack.back(); }
    const emf_pen* pen() const {
        auto it = r_.pens.find(r_.stack.back().pen);
        return r_.stack.back().pen_set && it != r_.pens.end() ? &it->second : nullptr;
    }
    const emf_brush* brush() const {
        auto it = r_.brushes.find(r_.stack.back().brush);
        return r_.stack.back().brush_set && it != r_.brushes.end() ? &it->second : nullptr;
    }
    const emf_font* font() const {
        auto it = r_.fonts.find(r_.stack.back().font);
        return r_.stack.back().font_set && it != r_.fonts.end() ? &it->second : nullptr;
    }

    std::string X(double v) { return cmd_num(v / U * dc().sx + r_.ox); }
    std::string Y(double v) { return cmd_num(v / U * dc().sy + r_.oy); }
    std::string W(double v) { return cmd_num(v / U * dc().sx); }
    std::string H(double v) { return cmd_num(v / U * dc().sy); }

    void value(emf_bytes rec, int32_t& to) {
        uint32_t v = 0;
        if (emf_decode_value(rec, v)) to = int32_t(v);
    }

    void bounds(double x, double y, double margin) {
        const gdi_rect& f = r_.frame;
        if (x < f.left || x > f.right || y < f.top || y > f.bottom) return;
        if (dc().sx != 1) {
            x = std::trunc(x * dc().sx);
            r_.scaled = true;
        }
        if (dc().sy != 1) {
            y = std::trunc(y * dc().sy);
            r_.scaled = true;
        }
        r_.min_x = std::min(r_.min_x, x - margin);
        r_.max_x = std::max(r_.max_x, x + margin);
        r_.min_y = std::min(r_.min_y, y - margin);
        r_.max_y = std::max(r_.max_y, y + margin);
    }
    double pen_margin() const { return pen() ? pen()->width : 0; }

    void header() {
        if (r_.first_run) {
            dc().sx = dc().sy = 1;
            r_.ox -= r_.frame.left / U;
            r_.oy -= r_.frame.top / U;
            return;
        }
        const double range_x = r_.max_x - r_.min_x, range_y = double(r_.frame.bottom) - r_.frame.top;
        dc().sx = dc().sy = 1;
        // Degenerate bounds keep the scale of 1.
        if (r_.place_flag && r_.w > 0 && r_.h > 0 && range_x > 0 && range_y > 0 && r_.min_x < r_.max_x) {
            dc().sx = U / (range_x / r_.w);
            dc().sy = U / (range_y / r_.h);
        }
        double min_x = r_.min_x <= r_.max_x ? r_.min_x : r_.frame.left;
        double min_y = r_.min_y <= r_.max_y ? r_.min_y : r_.frame.top;
        r_.ox -= min_x / U * dc().sx;
        r_.oy -= min_y / U * dc().sy;
    }

    void extent(emf_bytes rec, uint32_t type) {
        gdi_point p;
        if (!emf_decode_point(rec, p)) return;
        if (type == EMR_SETWINDOWEXTEX)
            dc().window = p;
        else
            dc().viewport = p;
        if ((dc().map_mode == 7 || dc().map_mode == 8) && dc().window.x > 0 && dc().window.y > 0 &&
            dc().viewport.x > 0 && dc().viewport.y > 0) {
            dc().sx = U / (double(dc().window.x) / dc().viewport.x);
            dc().sy = U / (double(dc().window.y) / dc().viewport.y);
        }
    }

    void origin(emf_bytes rec, uint32_t type) {
        gdi_point p;
        if (!emf_decode_point(rec, p) || !r_.clip_pending) return;
        double dx = type == EMR_SETWINDOWORGEX ? p.x * dc().sx : -(p.x * U / dc().sx);
        double dy = type == EMR_SETWINDOWORGEX ? p.y * dc().sy : -(p.y * U / dc().sy);
        auto shift = [](int32_t& v, double d) { v = int32_t(std::clamp(std::trunc(v + d), -2.0e9, 2.0e9)); };
        shift(r_.clip.left, dx);
        shift(r_.clip.right, dx);
        shift(r_.clip.top, dy);
        shift(r_.clip.bottom, dy);
    }

    void move_to(emf_bytes rec) {
        gdi_point p;
        if (!emf_decode_point(rec, p)) return;
        r_.points.assign(1, p);
        bounds(p.x, p.y, pen_margin());
    }

    void select(emf_bytes rec) {
        uint32_t h = 0;
        if (!emf_decode_value(rec, h)) return;
        if (h & EMF_STOCK_FLAG) {
            const uint32_t n = h & 0x7FFFFFFF;
            if (n == 13) {
                dc().font = kStockFont;
                dc().font_set = true;
            } else if (n == 7 || n == 8) {
                dc().pen = n == 7 ? kStockBlackPen : kStockNullPen;
                dc().pen_set = true;
            } else if (n == 0 || n == 5) {
                dc().brush = n == 0 ? kStockWhiteBrush : kStockNullBrush;
                dc().brush_set = true;
            } else if (r_.log) {
                std::fprintf(r_.log, "処理されないストックオブジェクト → %08X\n", h);
            }
            return;
        }
        if (r_.fonts.count(h)) {
            dc().font = h;
            dc().font_set = true;
        } else if (r_.pens.count(h)) {
            dc().pen = h;
            dc().pen_set = true;
        } else if (r_.brushes.count(h)) {
            dc().brush = h;
            dc().brush_set = true;
        }
    }

    void create_pen(emf_bytes rec) {
        emr_create_pen p;
        if (!emf_decode_create_pen(rec, p)) return;
        emf_pen e;
        e.width = p.pen.width > 0 ? p.pen.width : 1;
        e.points = e.width / U;
        e.colour = p.pen.color & 0xFFFFFF;
        const uint32_t cap = p.pen.style & GDI_PS_ENDCAP_MASK, join = p.pen.style & GDI_PS_JOIN_MASK;
        e.cap = cap == GDI_PS_ENDCAP_FLAT ? 0 : cap == GDI_PS_ENDCAP_SQUARE ? 2 : 1;
        e.join = join == GDI_PS_JOIN_BEVEL ? 2 : join == GDI_PS_JOIN_MITER ? 0 : 1;
        e.null = (p.pen.style & GDI_PS_STYLE_MASK) == GDI_PS_NULL;
        r_.pens[p.index] = e;
    }

    void create_brush(emf_bytes rec) {
        emr_create_brush b;
        if (!emf_decode_create_brush(rec, b)) return;
        r_.brushes[b.index] = {b.brush.style == GDI_BS_NULL ? 1 : b.brush.style == GDI_BS_HATCHED ? 2 : 0,
                               b.brush.color & 0xFFFFFF, {}, 0, 0};
    }

    void create_mono_brush(emf_bytes rec) {
        emr_create_brush b;
        if (!emf_decode_create_mono_brush(rec, b) || !b.brush.pattern) return;
        const gdi_pattern& p = *b.brush.pattern;
        emf_brush e{5, 0, {}, p.width, p.height};
        const int32_t row = (p.width + 7) / 8;
        e.bits.assign(std::size_t(row) * std::size_t(p.height), 0);
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (p.bits[std::size_t(y) * std::size_t(p.width) + std::size_t(x)])
                    e.bits[std::size_t(y) * std::size_t(row) + std::size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        r_.brushes[b.index] = std::move(e);
    }

    void create_font(emf_bytes rec) {
        emr_create_font f;
        if (!emf_decode_create_font(rec, f)) return;
        emf_font e;
        e.face = command_text(f.font.face);
        e.height = std::abs(double(f.font.height));
        e.size = f.font.height < 0 ? -f.font.height / U : f.font.height * 0.015625;
        e.width = f.font.height < 0 ? 0 : f.font.width < 0 ? -f.font.width / U : f.font.width > 0 ? f.font.width / 80.0 : 0;
        e.angle = f.font.orientation / 10.0;
        e.style = f.font.weight == 700 ? 1 : f.font.italic ? 2 : 0;
        r_.fonts[f.index] = e;
    }

    // "setlinewidth", "setlinecap", "setlinejoin" of the current pen.
    void pen_settings() {
        const emf_pen* p = pen();
        out_ += "setlinewidth\t" + cmd_num(p && p->points > 0 ? p->points : 0.34) + "\nsetlinecap\t" +
                std::to_string(p ? p->cap : 1) + "\nsetlinejoin\t" + std::to_string(p ? p->join : 1) + "\n";
    }
    bool stroked() const { return !pen() || !pen()->null; }
    // Opens a coloured block for a colour that is not black; returns
    // whether it did.
    bool colour(uint32_t c) {
        if (c == 0) return false;
        out_ += "gsave\n" + rgb_line(c);
        return true;
    }
    void close(bool opened) {
        if (opened) out_ += "grestore\n";
    }
    uint32_t pen_colour() const { return pen() ? pen()->colour : 0; }
    bool solid_fill() const { return brush() && brush()->style == 0; }

    // The interior of a closed path in the solid brush's colour, drawn apart
    // from the outline so that the outline keeps the pen's colour (or, with
    // the null pen, is not drawn).
    void fill_path(const std::vector<std::pair<double, double>>& pts) {
        if (pts.size() < 2 || !solid_fill()) return;
        out_ += "gsave\n" + rgb_line(brush()->colour);
        out_ += "moveto\t" + X(pts[0].first) + "\t" + Y(pts[0].second) + "\n";
        for (std::size_t i = 1; i < pts.size(); ++i)
            out_ += "pathto\t" + X(pts[i].first) + "\t" + Y(pts[i].second) + "\n";
        out_ += "closepath\nfill\ngrestore\n";
    }

    void ellipse(emf_bytes rec) {
        gdi_rect b;
        if (!emf_decode_rect(rec, b)) return;
        bounds(b.left, b.top, 0);
        bounds(b.right, b.bottom, 0);
        if (!stroked()) {
            std::vector<std::pair<double, double>> pts;
            for (int k = 0; k < 64; ++k) {
                double a = k * 2 * M_PI / 64;
                pts.push_back({(b.left + b.right) / 2.0 + (b.right - b.left) / 2.0 * std::cos(a),
                               (b.top + b.bottom) / 2.0 + (b.bottom - b.top) / 2.0 * std::sin(a)});
            }
            fill_path(pts);
            return;
        }
        pen_settings();
        bool c = colour(pen_colour());
        const emf_brush* br = brush();
        std::string fill = !br || br->style == 1 ? "-1\t-1\t-1"
                                                 : cmd_num((br->colour & 0xFF) / 255.0) + "\t" +
                                                       cmd_num(((br->colour >> 8) & 0xFF) / 255.0) + "\t" +
                                                       cmd_num(((br->colour >> 16) & 0xFF) / 255.0);
        out_ += "ellipse\t" + X(b.left) + "\t" + Y(b.top) + "\t" + X(b.right) + "\t" + Y(b.bottom) + "\t" + fill + "\n";
        close(c);
    }

    void rectangle(emf_bytes rec) {
        gdi_rect b;
        if (!emf_decode_rect(rec, b)) return;
        bounds(b.left, b.top, 0);
        bounds(b.right, b.bottom, 0);
        if (solid_fill()) {
            out_ += "gsave\n" + rgb_line(brush()->colour) + "moveto\t" + X(b.left) + "\t" + Y(b.top) + "\npaintrect\t" +
                    W(b.right - b.left) + "\t" + H(b.bottom - b.top) + "\ngrestore\n";
        }
        if (!stroked()) return;
        pen_settings();
        bool c = colour(pen_colour());
        out_ += "moveto\t" + X(b.left) + "\t" + Y(b.top) + "\nrectangle\t" + W(b.right - b.left) + "\t" +
                H(b.bottom - b.top) + "\n";
        close(c);
    }

    void arc(emf_bytes rec) {
        emr_arc a;
        if (!emf_decode_arc(rec, a)) return;
        bounds(a.box.left, a.box.top, 0);
        bounds(a.box.right, a.box.bottom, 0);
        bounds(a.start.x, a.start.y, 0);
        bounds(a.end.x, a.end.y, 0);
        if (!stroked()) return;
        pen_settings();
        bool c = colour(pen_colour());
        out_ += "arc\t" + X(a.box.left) + "\t" + Y(a.box.top) + "\t" + X(a.box.right) + "\t" + Y(a.box.bottom) + "\t" +
                X(a.start.x) + "\t" + Y(a.start.y) + "\t" + X(a.end.x) + "\t" + Y(a.end.y) + "\n";
        close(c);
    }

    void stroke_points() {
        const auto& p = r_.points;
        if (p.empty() || !stroked()) return;
        pen_settings();
        bool c = colour(pen_colour());
        out_ += "setlinecap\t1\nmoveto\t" + X(p[0].x) + "\t" + Y(p[0].y) + "\n";
        for (std::size_t i = 1; i < p.size(); ++i) {
            out_ += "lineto\t" + X(p[i].x) + "\t" + Y(p[i].y) + "\n";
            if (i + 1 < p.size()) out_ += "moveto\t" + X(p[i].x) + "\t" + Y(p[i].y) + "\n";
        }
        close(c);
    }

    void line_to(emf_bytes rec) {
        gdi_point p;
        if (!emf_decode_point(rec, p) || !pen() || pen()->points <= 0) return;
        if (r_.points.empty()) r_.points.push_back(p);
        r_.points.push_back(p);
        bounds(p.x, p.y, pen_margin());
        stroke_points();
    }

    void polyline(emf_bytes rec) {
        emr_points pts;
        if (!emf_decode_points(rec, pts)) return;
        r_.points = pts.points;
        for (gdi_point p : pts.points)
            bounds(p.x, p.y, pen_margin());
        stroke_points();
    }

    void polygon(emf_bytes rec) {
        emr_points pts;
        if (!emf_decode_points(rec, pts) || pts.points.empty()) return;
        for (gdi_point p : pts.points)
            bounds(p.x, p.y, pen_margin());
        // The interior in the brush's colour, then the outline in the pen's
        // (one polygon command would stroke in the fill colour).
        std::vector<std::pair<double, double>> v;
        for (gdi_point p : pts.points)
            v.push_back({double(p.x), double(p.y)});
        fill_path(v);
        if (!stroked()) return;
        pen_settings();
        const emf_brush* br = brush();
        const int style = br && br->style != 0 ? br->style : 1;
        bool c = colour(pen_colour());
        out_ += "polygon\t" + std::to_string(style) + "\t" + std::to_string(pts.points.size());
        for (gdi_point p : pts.points)
            out_ += "\t" + X(p.x) + "\t" + Y(p.y);
        out_ += "\n";
        close(c);
    }

    void text(emf_bytes rec) {
        emr_text t;
        const emf_font* f = font();
        if (!f || !emf_decode_text(rec, t)) return;
        if (t.text.size() > 511) t.text.resize(511);
        out_ += "setfont\t" + f->face + "\t" + cmd_num(f->size * dc().sy);
        if (f->width > 0) out_ += "," + cmd_num(f->width * dc().sx);
        out_ += f->style == 1 ? "\tbold\n" : f->style == 2 ? "\titalic\n" : "\n";
        bounds(t.reference.x, t.reference.y, 0);
        double x = t.reference.x / U;
        const double baseline = t.reference.y / U + f->size * 0.88;
        bool c = colour(dc().text_colour);
        int64_t sum = 0;
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            out_ += "moveto\t" + cmd_num(x * dc().sx + r_.ox) + "\t" + cmd_num(baseline * dc().sy + r_.oy) + "\n";
            std::string ch = command_text(ucs2_to_utf8(std::u16string(1, t.text[i])));
            out_ += "show\t" + ch + "\t" + cmd_num(f->angle) + "\n";
            int32_t adv = i < t.dx.size() ? t.dx[i] : 0;
            sum += adv;
            bounds(double(t.reference.x) + double(sum), t.reference.y, 0);
            x += adv / U;
        }
        bounds(t.reference.x, t.reference.y + f->height, 0);
        close(c);
    }

    void paint_region(emf_bytes rec) {
        emr_region rg;
        const emf_brush* br = brush();
        if (!br || br->style == 1 || !emf_decode_region(rec, rg)) return;
        bounds(rg.bounds.left, rg.bounds.top, pen_margin());
        bounds(rg.bounds.right, rg.bounds.bottom, pen_margin());
        if (br->style != 5) {
            bool c = colour(br->colour);
            for (const gdi_rect& q : rg.rects)
                out_ += "moveto\t" + X(q.left) + "\t" + Y(q.top) + "\npaintrect\t" + W(q.right - q.left) + "\t" +
                        H(q.bottom - q.top) + "\n";
            close(c);
            return;
        }
        const int id = ++r_.pattern_counter;
        std::string hex;
        static const char digits[] = "0123456789abcdef";
        for (std::size_t i = 0; i < br->bits.size() && i < 255; ++i) {
            hex += digits[br->bits[i] >> 4];
            hex += digits[br->bits[i] & 15];
        }
        out_ += "gsave\nsetbrushpattern\t" + std::to_string(id) + "\t" + std::to_string(br->width) + "\t" +
                std::to_string(br->height) + "\t" + std::to_string(dc().text_colour) + "\t" + hex + "\n";
        region_mask mask;
        const gdi_rect& b = rg.bounds;
        const long long w = (long long)b.right - b.left, h = (long long)b.bottom - b.top;
        if (w <= 0 || h <= 0 || w * h > kMaxRegionMask) {
            r_.region_error = true;
            return;
        }
        mask.left = b.left;
        mask.top = b.top;
        mask.width = int32_t(w);
        mask.height = int32_t(h);
        region_mask_fill(mask, rg.rects);
        region_mask_thin(mask);
        int32_t c = 0, r = 0;
        while (region_mask_first_border(mask, c, r)) {
            std::string contour;
            const int result = trace_region_contour(mask, c, r, dc().sx, dc().sy, r_.ox, r_.oy, contour);
            if (result == 0) {
                out_ += "paintrgn\t" + std::to_string(id) + "\t" + X(b.left) + "\t" + Y(b.top) + "\t" + W(w) + "\t" +
                        H(h) + "\n" + contour;
            } else if (result == 2) {
                mask.at(c, r) = 0;
            } else {
                break;
            }
        }
        out_ += "grestore\n";
    }

    emf_run& r_;
    std::string& out_;
};

int emftocmd(std::string& out, const emf_file& file, emf_run& run, std::string& msg) {
    out.clear();
    run.stack.assign(1, emf_dc{});
    run.fonts.clear();
    run.pens.clear();
    run.brushes.clear();
    run.clip_pending = false;
    run.points.clear();
    run.region_error = false;
    // The stock objects: the system font, the black and null pens, the
    // white and null brushes.
    run.fonts[kStockFont] = emf_font{};
    run.pens[kStockBlackPen] = emf_pen{};
    run.pens[kStockNullPen] = emf_pen{0, 0, 0, 0, 0, true};
    run.brushes[kStockWhiteBrush] = emf_brush{0, 0xFFFFFF, {}, 0, 0};
    run.brushes[kStockNullBrush] = emf_brush{1, 0, {}, 0, 0};
    converter conv(run, out);
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        conv.record(file, i);
        if (run.region_error) break;
    }
    if (run.region_error) {
        msg = "Error occured on converting PaintRgn to clipping path(emftocmd)";
        return -1;
    }
    return 0;
}

}  // namespace

int place_emf_part(std::string& out, const std::filesystem::path& path, float cx, float cy, float w, float h,
                   bool place_flag, int& pattern_base, std::FILE* log, std::string& msg) {
    emf_file file;
    std::string inner;
    if (emf_read_file(path, file, inner) < 0) {
        msg = "GetEnhMetaFile function failed(emftocmd)";
        return -1;
    }
    emf_run run;
    run.log = log;
    run.name = path.string();
    run.frame = file.header.frame;
    run.place_flag = place_flag;
    run.w = w;
    run.h = h;
    run.first_run = true;
    run.ox = cx;
    run.oy = cy;
    run.pattern_counter = pattern_base;
    if (emftocmd(out, file, run, msg) < 0) return -1;
    if (!run.clip_written || run.scaled || place_flag) {
        if (run.min_x >= run.frame.left - 100 && run.min_y >= run.frame.top - 100) {
            run.min_x = run.frame.left;
            run.min_y = run.frame.top;
        }
        run.first_run = false;
        run.ox = cx;
        run.oy = cy;
        run.pattern_counter = pattern_base;
        run.log = nullptr;  // the first run has noted what it could not convert
        if (emftocmd(out, file, run, msg) < 0) return -1;
    }
    pattern_base = run.pattern_counter;
    return 0;
}
