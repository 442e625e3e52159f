/*
 * Turns an enhanced metafile into text lines of drawing commands with tab-separated arguments.
 * place_emf_part reads the file and either hands it to emf_page_commands or has emftocmd pass its
 * records in order to a converter, which appends to out. The state that records build up (device
 * contexts, objects, points, pending clip) lives in emf_run and is reset by emftocmd, while the
 * measured extent, clip_written and scaled outlast a run. That lets a picture drawn at its own
 * size run once to be measured and again from a corrected origin.
 */
#include "main/pdf/emf_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "main/pdf/emf_convert_state.h"
#include "main/pdf/emf_page_dc.h"
#include "main/pdf/pdf_commands.h"
#include "platform/emf/emf_reader.h"
#include "platform/text/encoding.h"

namespace {

// Dividing a record's coordinate by this gives points, before the scale of the device context is
// applied.
constexpr double U = EMF_UNITS_PER_POINT;

// The low byte of c is red, as in a GDI COLORREF: 0x0000FF gives 1, 0, 0.
std::string rgb_line(uint32_t c) {
    return "setrgbcolor2\t" + cmd_num((c & 0xFF) / 255.0) + "\t" + cmd_num(((c >> 8) & 0xFF) / 255.0) + "\t" +
           cmd_num(((c >> 16) & 0xFF) / 255.0) + "\n";
}

// Translates one record at a time and owns nothing: both members refer to the caller's objects, so
// the run and the output string must outlive it.
class converter {
  public:
    converter(emf_run& run, std::string& out) : r_(run), out_(out) {}

    void record(const emf_file& file, std::size_t i) {
        emf_bytes rec = file.record(i);
        const uint32_t type = emf_record_type(rec);
        // A clip rectangle is held back until the first record that is not a window or viewport
        // one, because those can still shift it (origin) or change the scale that X and Y write it
        // with (extent). EMR_EOF lies outside the range and so flushes a clip left at the end.
        if (r_.clip_pending && (type < EMR_SETWINDOWEXTEX || type > EMR_SETVIEWPORTORGEX)) {
            out_ += "cliprect\t" + X(r_.clip.left) + "\t" + Y(r_.clip.top) + "\t" + X(r_.clip.right) + "\t" +
                    Y(r_.clip.bottom) + "\n";
            // place_emf_part reads this after the run: a picture with a written clip and no
            // scaling keeps the commands of its first run.
            r_.clip_written = true;
            r_.clip_pending = false;
        }
        switch (type) {
            case EMR_HEADER: header(); break;
            case EMR_SETWINDOWEXTEX:
            case EMR_SETVIEWPORTEXTEX: extent(rec, type); break;
            case EMR_SETWINDOWORGEX:
            case EMR_SETVIEWPORTORGEX: origin(rec, type); break;
            case EMR_EOF: case EMR_SETPIXELV: case EMR_SELECTPALETTE:
            case EMR_EXTSELECTCLIPRGN: break;
            case EMR_SETBKMODE: value(rec, dc().bk_mode); break;
            case EMR_STRETCHDIBITS: bitmap(rec); break;
            case EMR_SETMAPMODE: value(rec, dc().map_mode); break;
            case EMR_SETTEXTCOLOR: {
                uint32_t c = 0;
                if (emf_decode_value(rec, c)) dc().text_colour = c & 0xFFFFFF;
                break;
            }
            case EMR_MOVETOEX: move_to(rec); break;
            case EMR_INTERSECTCLIPRECT:
                // A clip still pending from an earlier record has been written above by now, so
                // the new one cannot overwrite it.
                if (emf_decode_rect(rec, r_.clip)) r_.clip_pending = true;
                break;
            case EMR_SAVEDC:
                // Each pushed context goes with one gsave and each popped one with one grestore,
                // so the contexts here and the graphics state of the output stay level. At 30
                // entries a save does neither.
                if (r_.stack.size() < 30) {
                    r_.stack.push_back(dc());
                    out_ += "gsave\n";
                }
                break;
            case EMR_RESTOREDC:
                // The bottom context stays, because dc() and the object lookups call back() on the
                // stack, which is undefined when it is empty.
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
                    // The number is cleared from all three tables, because a later object of
                    // another kind may get it again; select() tries the fonts first, and a
                    // leftover font would hide a new pen.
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
    // The context holds only a handle, which is looked up at each use. A pen that was never
    // selected, or has been deleted since, gives null, so callers must test the result.
    const emf_pen* pen() const {
        auto it = r_.pens.find(r_.stack.back().pen);
        return r_.stack.back().pen_set && it != r_.pens.end() ? &it->second : nullptr;
    }
    // Null when no brush was selected or the selected one is gone; the shapes are then not filled.
    const emf_brush* brush() const {
        auto it = r_.brushes.find(r_.stack.back().brush);
        return r_.stack.back().brush_set && it != r_.brushes.end() ? &it->second : nullptr;
    }
    const emf_font* font() const {
        auto it = r_.fonts.find(r_.stack.back().font);
        return r_.stack.back().font_set && it != r_.fonts.end() ? &it->second : nullptr;
    }

    // X and Y place a coordinate on the page; W and H convert a length and therefore leave out the
    // origin.
    std::string X(double v) { return cmd_num(v / U * dc().sx + r_.ox); }
    std::string Y(double v) { return cmd_num(v / U * dc().sy + r_.oy); }
    std::string W(double v) { return cmd_num(v / U * dc().sx); }
    std::string H(double v) { return cmd_num(v / U * dc().sy); }

    // A record that does not decode leaves the target as it was.
    void value(emf_bytes rec, int32_t& to) {
        uint32_t v = 0;
        if (emf_decode_value(rec, v)) to = int32_t(v);
    }

    // Widens the measured extent by a point in the picture's units. Points outside the frame do
    // not count, and that test comes before the scaling because the frame is unscaled. With sx
    // 0.5, x = 101 is measured as 50. Setting scaled makes place_emf_part run a picture of its own
    // size again even if it wrote a clip.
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
        // The measuring run puts the frame's top-left corner at the requested position:
        // X(frame.left) comes out as the ox that was passed in.
        if (r_.first_run) {
            dc().sx = dc().sy = 1;
            r_.ox -= r_.frame.left / U;
            r_.oy -= r_.frame.top / U;
            return;
        }
        dc().sx = dc().sy = 1;
        const double frame_w = double(r_.frame.right) - r_.frame.left, frame_h = double(r_.frame.bottom) - r_.frame.top;
        if (r_.place_flag && r_.w > 0 && r_.h > 0 && frame_w > 0 && frame_h > 0) {
            // The frame fills the box, as the screen plays the picture: both
            // scales from the frame, whatever part of it the drawing covers.
            dc().sx = U * r_.w / frame_w;
            dc().sy = U * r_.h / frame_h;
            // The scale must be set before the origin, which subtracts the frame's corner in
            // scaled form. With w 200 and a frame from 0 to 4000, X(4000) is 4000 / U * (U * 200 /
            // 4000) = 200 to the right of the box's left edge.
            r_.ox -= r_.frame.left / U * dc().sx;
            r_.oy -= r_.frame.top / U * dc().sy;
            return;
        }
        // The measured minimum becomes the origin. A minimum above its maximum means that nothing
        // was measured, and the frame's corner stands in. The division below applies no scale,
        // because bounds() has already stored scaled values.
        double min_x = r_.min_x <= r_.max_x ? r_.min_x : r_.frame.left;
        double min_y = r_.min_y <= r_.max_y ? r_.min_y : r_.frame.top;
        r_.ox -= min_x / U;
        r_.oy -= min_y / U;
    }

    void extent(emf_bytes rec, uint32_t type) {
        gdi_point p;
        if (!emf_decode_point(rec, p)) return;
        if (type == EMR_SETWINDOWEXTEX)
            dc().window = p;
        else
            dc().viewport = p;
        // Modes 7 and 8 are MM_ISOTROPIC and MM_ANISOTROPIC, the two whose extents the picture
        // sets itself. The window and viewport extents arrive in separate records, so no scale is
        // derived until all four numbers are positive; a zero would otherwise be divided by.
        if ((dc().map_mode == 7 || dc().map_mode == 8) && dc().window.x > 0 && dc().window.y > 0 &&
            dc().viewport.x > 0 && dc().viewport.y > 0) {
            // U cancels out in X(): with a window of 1000 and a viewport of 500, X(1000) is 1000 /
            // U * (U / 2) = 500, plus the origin.
            dc().sx = U / (double(dc().window.x) / dc().viewport.x);
            dc().sy = U / (double(dc().window.y) / dc().viewport.y);
        }
    }

    void origin(emf_bytes rec, uint32_t type) {
        gdi_point p;
        // Origin records act only on a clip rectangle that is still waiting to be written; r_.ox
        // and r_.oy, and with them the drawing, stay as they are.
        if (!emf_decode_point(rec, p) || !r_.clip_pending) return;
        double dx = type == EMR_SETWINDOWORGEX ? p.x * dc().sx : -(p.x * U / dc().sx);
        double dy = type == EMR_SETWINDOWORGEX ? p.y * dc().sy : -(p.y * U / dc().sy);
        // The clamp keeps the sum inside int32_t, because converting a double beyond that range is
        // undefined.
        auto shift = [](int32_t& v, double d) { v = int32_t(std::clamp(std::trunc(v + d), -2.0e9, 2.0e9)); };
        shift(r_.clip.left, dx);
        shift(r_.clip.right, dx);
        shift(r_.clip.top, dy);
        shift(r_.clip.bottom, dy);
    }

    void move_to(emf_bytes rec) {
        gdi_point p;
        if (!emf_decode_point(rec, p)) return;
        // Starts a new run of points, which line_to then extends.
        r_.points.assign(1, p);
        bounds(p.x, p.y, pen_margin());
    }

    void select(emf_bytes rec) {
        uint32_t h = 0;
        if (!emf_decode_value(rec, h)) return;
        if (h & EMF_STOCK_FLAG) {
            // Without the flag bit this is GDI's stock object number: 0 to 5 are brushes and 6 to
            // 8 pens. The context keeps the whole handle h for these, flag included, so the keys
            // under which emftocmd enters the stock pens and brushes must equal it.
            const uint32_t n = h & 0x7FFFFFFF;
            if (n >= 10 && n <= 17) {
                // The stock fonts are the default font.
                dc().font = kStockFont;
                dc().font_set = true;
            } else if (n >= 6 && n <= 8) {
                dc().pen = h;
                dc().pen_set = true;
            } else if (n <= 5) {
                dc().brush = h;
                dc().brush_set = true;
            } else if (r_.log) {
                std::fprintf(r_.log, "処理されないストックオブジェクト → %08X\n", h);
            }
            return;
        }
        // A plain handle does not tell its kind, so the tables are tried in turn. An unknown
        // handle leaves the selection unchanged.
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
        // A pen of width 0 gets one unit, which bounds() uses as its margin, and the cosmetic
        // mark, which makes pen_settings() write a line width of 0.
        e.cosmetic = p.pen.width <= 0;
        e.width = p.pen.width > 0 ? p.pen.width : 1;
        e.points = e.width / U;
        e.colour = p.pen.color & 0xFFFFFF;
        const uint32_t cap = p.pen.style & GDI_PS_ENDCAP_MASK, join = p.pen.style & GDI_PS_JOIN_MASK;
        // Cap and join become the PostScript codes: cap 0 butt, 1 round, 2 square; join 0 miter, 1
        // round, 2 bevel. Round is the fallback and also what GDI's zero bits mean.
        e.cap = cap == GDI_PS_ENDCAP_FLAT ? 0 : cap == GDI_PS_ENDCAP_SQUARE ? 2 : 1;
        e.join = join == GDI_PS_JOIN_BEVEL ? 2 : join == GDI_PS_JOIN_MITER ? 0 : 1;
        const uint32_t style = p.pen.style & GDI_PS_STYLE_MASK;
        e.null = style == GDI_PS_NULL;
        e.dash = style == GDI_PS_DASH         ? PEN_DASH
                 : style == GDI_PS_DOT        ? PEN_DOT
                 : style == GDI_PS_DASHDOT    ? PEN_DASHDOT
                 : style == GDI_PS_DASHDOTDOT ? PEN_DASHDOTDOT
                                              : PEN_SOLID;
        r_.pens[p.index] = e;
    }

    void create_brush(emf_bytes rec) {
        emr_create_brush b;
        if (!emf_decode_create_brush(rec, b)) return;
        // The style codes are 0 for solid, 1 for null, 2 for hatched and, from create_mono_brush,
        // 5 for a pattern. A brush style other than null and hatched becomes solid here.
        emf_brush e{b.brush.style == GDI_BS_NULL ? 1 : b.brush.style == GDI_BS_HATCHED ? 2 : 0, b.brush.color & 0xFFFFFF,
                    {}, 0, 0, b.brush.hatch};
        if (e.style == 2) {
            // A hatch is kept as an 8 by 8 bitmap, so select_pattern can write it with the same
            // command as a pattern brush.
            e.bits = hatch_pattern_bits(b.brush.hatch);
            e.width = e.height = 8;
        }
        r_.brushes[b.index] = std::move(e);
    }

    void create_mono_brush(emf_bytes rec) {
        emr_create_brush b;
        if (!emf_decode_create_mono_brush(rec, b) || !b.brush.pattern) return;
        const gdi_pattern& p = *b.brush.pattern;
        emf_brush e{5, 0, {}, p.width, p.height, 0};
        // The decoded pattern has one element per pixel, while the brush keeps eight pixels to a
        // byte, the leftmost in the high bit, with rows padded to whole bytes. At width 10 a row
        // takes 2 bytes, and pixel 9 is 0x80 >> 1 = 0x40 of the second.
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
        e.height = f.font.height;
        e.width = f.font.width;
        // The escapement is in tenths of a degree: 900 becomes 90.
        e.angle = f.font.escapement / 10.0;
        // The screen's text drawing makes a face bold from the demibold weight on.
        e.style = (f.font.weight >= 600 ? FONT_BOLD : 0) | (f.font.italic ? FONT_ITALIC : 0);
        r_.fonts[f.index] = e;
    }

    // "setlinewidth", "setlinecap", "setlinejoin" and the dash of the
    // current pen. A pen of a width is as wide as the screen draws it in the
    // placed picture; a one-pixel pen (the stock pens, a pen of width 0) is
    // the thinnest line of the device (width 0), as on the screen and the
    // printer.
    void pen_settings() {
        const emf_pen* p = pen();
        // With no pen the width is a fixed 0.34. The horizontal scale alone decides the width of a
        // line, even where sx and sy differ.
        const double width = !p ? 0.34 : p->cosmetic ? 0 : p->points * std::fabs(dc().sx);
        out_ += "setlinewidth\t" + cmd_num(width) + "\nsetlinecap\t" +
                std::to_string(p ? p->cap : 1) + "\nsetlinejoin\t" + std::to_string(p ? p->join : 1) + "\n";
        const std::string dash = p ? pen_dash(p->dash, p->cosmetic ? 0 : width) : std::string();
        // The dash is written only when it changes. The last one written is kept in the device
        // context, so after a RESTOREDC it goes back together with the dash that the grestore
        // brings back in the output.
        if (dash != dc().dash) {
            out_ += "setdash\t" + (dash.empty() ? std::string("[]") : dash) + "\t0\n";
            dc().dash = dash;
        }
    }
    bool dashed() const { return pen() && pen()->dash != PEN_SOLID && !pen()->null; }
    // A dashed outline on an opaque background: the screen first draws the
    // gaps in the background colour (white), under the dashes.
    template <class Path>
    void stroke_dashed_gaps(Path path) {
        // Must run after pen_settings(), whose line width the gaps use. The dash is changed only
        // between gsave and grestore, so dc().dash still holds for the dashed line drawn next.
        // Mode 2 is OPAQUE.
        if (!dashed() || dc().bk_mode != 2) return;
        out_ += "gsave\nsetdash\t[]\t0\nsetrgbcolor2\t1\t1\t1\n";
        path();
        out_ += "grestore\n";
    }
    // Having no pen counts as an outline to draw, in black; only the null pen suppresses it.
    bool stroked() const { return !pen() || !pen()->null; }
    // Opens a coloured block for a colour that is not black; returns
    // whether it did.
    bool colour(uint32_t c) {
        // Black needs no block: each colour line is written after a gsave and undone by its
        // grestore, so the colour outside the blocks is never changed.
        if (c == 0) return false;
        out_ += "gsave\n" + rgb_line(c);
        return true;
    }
    void close(bool opened) {
        if (opened) out_ += "grestore\n";
    }
    uint32_t pen_colour() const { return pen() ? pen()->colour : 0; }
    // A brush that fills: solid, hatched or a pattern.
    bool fills() const { return brush() && brush()->style != 1; }

    using point_list = std::vector<std::pair<double, double>>;

    // The brush's pattern as the fill of the path that follows: the screen
    // tiles hatches and pattern brushes pixel by pixel from the page's
    // corner. A pattern's 1 bits are the background colour (white); a
    // hatch's background is white on an opaque background and left
    // unpainted on a transparent one.
    void select_pattern(const point_list& pts, bool with_fill = true) {
        // Callers must have checked that a brush is selected and that pts is not empty. Raising
        // the counter gives each use an id of its own; paint_region reads the id back from the
        // counter.
        const emf_brush& b = *brush();
        const int id = ++r_.pattern_counter;
        // A monochrome pattern carries no colour, so its 0 bits take the text colour in force at
        // the time of the fill, not when the brush was created.
        uint32_t colour = b.style == 2 ? b.colour : dc().text_colour;
        if (b.style == 2 && dc().bk_mode != 2) colour |= kPatternTransparentBackground;
        double x0 = pts[0].first, y0 = pts[0].second, x1 = x0, y1 = y0;
        for (auto [x, y] : pts) {
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        out_ += "setbrushpattern\t" + std::to_string(id) + "\t" + std::to_string(b.width) + "\t" +
                std::to_string(b.height) + "\t" + std::to_string(colour) + "\t" + hex_bytes(b.bits) + "\n";
        if (with_fill)
            out_ += "paintrgn\t" + std::to_string(id) + "\t" + X(x0) + "\t" + Y(y0) + "\t" + W(x1 - x0) + "\t" +
                    H(y1 - y0) + "\n";
    }

    // The interior of a closed path in the brush, drawn apart from the
    // outline so that the outline keeps the pen's colour (or, with the null
    // pen, is not drawn). Polygons fill by the alternate rule, as the
    // pictures are played.
    void fill_path(const point_list& pts) {
        // An empty list must not get past this line, since both select_pattern and the moveto read
        // pts[0].
        if (pts.size() < 2 || !fills()) return;
        const emf_brush& b = *brush();
        out_ += "gsave\n";
        // A solid brush sets a colour and ends in fill; a pattern has to be announced before the
        // path and ends in fill2. The gsave around both keeps either from reaching the outline.
        if (b.style == 0)
            out_ += rgb_line(b.colour);
        else
            select_pattern(pts);
        out_ += "moveto\t" + X(pts[0].first) + "\t" + Y(pts[0].second) + "\n";
        for (std::size_t i = 1; i < pts.size(); ++i)
            out_ += "pathto\t" + X(pts[i].first) + "\t" + Y(pts[i].second) + "\n";
        out_ += b.style == 0 ? "closepath\nfill\ngrestore\n" : "closepath\nfill2\ngrestore\n";
    }

    static point_list ellipse_points(const gdi_rect& b) {
        point_list pts;
        // A polygon of 64 corners stands in for the curve, starting at the right edge. Since y
        // grows downwards, k = 16 (a quarter turn) is the middle of the bottom edge.
        for (int k = 0; k < 64; ++k) {
            const double a = k * 2 * M_PI / 64;
            // In doubles: the box's corners come from the file, and their
            // sum or difference can pass the 32-bit range.
            const double l = b.left, t = b.top, r = b.right, bt = b.bottom;
            pts.push_back({(l + r) / 2 + (r - l) / 2 * std::cos(a), (t + bt) / 2 + (bt - t) / 2 * std::sin(a)});
        }
        return pts;
    }
    static point_list box_points(const gdi_rect& b) {
        return {{double(b.left), double(b.top)}, {double(b.right), double(b.top)},
                {double(b.right), double(b.bottom)}, {double(b.left), double(b.bottom)}};
    }

    void ellipse(emf_bytes rec) {
        gdi_rect b;
        if (!emf_decode_rect(rec, b)) return;
        bounds(b.left, b.top, 0);
        bounds(b.right, b.bottom, 0);
        // A solid brush fills with the outline's own command; any other
        // brush fills its curve first.
        const bool solid = brush() && brush()->style == 0;
        // With an outline and a solid brush, the ellipse command below does the filling. With the
        // null pen that command cannot be used, as it would draw an outline too, so even a solid
        // fill goes through fill_path.
        if (!stroked() || !solid) fill_path(ellipse_points(b));
        if (!stroked()) return;
        pen_settings();
        // Three values of -1 in place of a colour leave the ellipse unfilled. The pass for the
        // dash gaps uses them as well, so that it touches only the outline.
        const std::string fill = solid ? cmd_num((brush()->colour & 0xFF) / 255.0) + "\t" +
                                             cmd_num(((brush()->colour >> 8) & 0xFF) / 255.0) + "\t" +
                                             cmd_num(((brush()->colour >> 16) & 0xFF) / 255.0)
                                       : "-1\t-1\t-1";
        const std::string box = X(b.left) + "\t" + Y(b.top) + "\t" + X(b.right) + "\t" + Y(b.bottom);
        stroke_dashed_gaps([&] { out_ += "ellipse\t" + box + "\t-1\t-1\t-1\n"; });
        bool c = colour(pen_colour());
        out_ += "ellipse\t" + box + "\t" + fill + "\n";
        close(c);
    }

    void rectangle(emf_bytes rec) {
        gdi_rect b;
        if (!emf_decode_rect(rec, b)) return;
        bounds(b.left, b.top, 0);
        bounds(b.right, b.bottom, 0);
        if (brush() && brush()->style == 0) {
            // The differences are taken in double, because two corners from the file can lie
            // further apart than an int32_t can hold.
            out_ += "gsave\n" + rgb_line(brush()->colour) + "moveto\t" + X(b.left) + "\t" + Y(b.top) + "\npaintrect\t" +
                    W(double(b.right) - b.left) + "\t" + H(double(b.bottom) - b.top) + "\ngrestore\n";
        } else {
            fill_path(box_points(b));
        }
        if (!stroked()) return;
        pen_settings();
        const std::string box = "moveto\t" + X(b.left) + "\t" + Y(b.top) + "\nrectangle\t" + W(double(b.right) - b.left) +
                                "\t" + H(double(b.bottom) - b.top) + "\n";
        stroke_dashed_gaps([&] { out_ += box; });
        bool c = colour(pen_colour());
        out_ += box;
        close(c);
    }

    void arc(emf_bytes rec) {
        emr_arc a;
        if (!emf_decode_arc(rec, a)) return;
        bounds(a.box.left, a.box.top, 0);
        bounds(a.box.right, a.box.bottom, 0);
        bounds(a.start.x, a.start.y, 0);
        bounds(a.end.x, a.end.y, 0);
        // The null pen stops only the drawing; the arc has been measured by now. An arc has no
        // interior, so the brush plays no part.
        if (!stroked()) return;
        pen_settings();
        const std::string line = "arc\t" + X(a.box.left) + "\t" + Y(a.box.top) + "\t" + X(a.box.right) + "\t" +
                                 Y(a.box.bottom) + "\t" + X(a.start.x) + "\t" + Y(a.start.y) + "\t" + X(a.end.x) +
                                 "\t" + Y(a.end.y) + "\n";
        stroke_dashed_gaps([&] { out_ += line; });
        bool c = colour(pen_colour());
        out_ += line;
        close(c);
    }

    void stroke_points() {
        const auto& p = r_.points;
        if (p.empty() || !stroked()) return;
        pen_settings();
        // Each segment is a moveto and lineto of its own, so no line join applies at the corners
        // and the round caps cover them instead. The cap is set inside path, after pen_settings()
        // has written the pen's own, and replaces it.
        auto path = [&] {
            out_ += "setlinecap\t1\nmoveto\t" + X(p[0].x) + "\t" + Y(p[0].y) + "\n";
            for (std::size_t i = 1; i < p.size(); ++i) {
                out_ += "lineto\t" + X(p[i].x) + "\t" + Y(p[i].y) + "\n";
                if (i + 1 < p.size()) out_ += "moveto\t" + X(p[i].x) + "\t" + Y(p[i].y) + "\n";
            }
        };
        stroke_dashed_gaps(path);
        bool c = colour(pen_colour());
        path();
        close(c);
    }

    void line_to(emf_bytes rec) {
        gdi_point p;
        // Unlike the closed shapes, a line needs a pen that is really selected; without one it is
        // neither drawn nor added to the points.
        if (!emf_decode_point(rec, p) || !pen() || pen()->points <= 0) return;
        // Without a starting point the line begins and ends at p. The list keeps growing until a
        // move or a polyline replaces it, and stroke_points draws it from its first point each
        // time.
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
        // The interior in the brush, then the outline in the pen's colour
        // (one polygon command would stroke in the fill colour).
        point_list v;
        // The corners go into a list of their own, so r_.points, from which the next LINETO goes
        // on, is left alone.
        for (gdi_point p : pts.points)
            v.push_back({double(p.x), double(p.y)});
        fill_path(v);
        if (!stroked()) return;
        pen_settings();
        std::string line = "polygon\t1\t" + std::to_string(pts.points.size());
        for (gdi_point p : pts.points)
            line += "\t" + X(p.x) + "\t" + Y(p.y);
        line += "\n";
        stroke_dashed_gaps([&] { out_ += line; });
        bool c = colour(pen_colour());
        out_ += line;
        close(c);
    }

    // Text as the screen draws it: the font's em from its height (a cell
    // height through the face's cell), its width as a stretch of the face's
    // average width, each character's baseline origin below its cell's
    // top-left corner by the face's ascent, along the escapement.
    void text(emf_bytes rec) {
        emr_text t;
        const emf_font* f = font();
        // Without a font the record is neither drawn nor measured.
        if (!f || !emf_decode_text(rec, t)) return;
        if (t.text.size() > 511) t.text.resize(511);
        const pdf_face_metrics m = r_.face_metrics ? r_.face_metrics(f->face) : pdf_face_metrics{};
        // A negative height is the em itself. A positive one is a cell height, which m.cell (cell
        // over em) reduces to the em: 120 with a cell of 1.2 gives 100. Height 0 takes 16 pixels
        // of 0.75 points, which makes 12 points before scaling.
        const double em_units = f->height < 0 ? -double(f->height) : f->height > 0 ? f->height / m.cell : 16 * U * 0.75;
        const double size = em_units / U * std::fabs(dc().sy);
        out_ += "setfont\t" + f->face + "\t" + cmd_num(size);
        if (f->width != 0 && size > 0) {
            // The width asked for in points, over the face's average width at this size. With size
            // 10, an average width of 0.5 and 5 points asked for, stretch is 5 / (0.5 * 10) = 1
            // and the value written is 1 * 10 / 2 = 5.
            const double stretch = std::fabs(double(f->width)) / U * std::fabs(dc().sx) / (m.average_width * size);
            out_ += "," + cmd_num(stretch * size / 2);
        }
        out_ += f->style == (FONT_BOLD | FONT_ITALIC) ? "\tbolditalic\n"
                : f->style == FONT_BOLD              ? "\tbold\n"
                : f->style == FONT_ITALIC            ? "\titalic\n"
                                                     : "\n";
        bounds(t.reference.x, t.reference.y, 0);
        // Unit vectors along the line of text and down from it, on a page whose y grows downwards,
        // for an angle counted counter-clockwise. At 90 degrees along is (0, -1), so the text
        // climbs, and down is (1, 0).
        const double a = f->angle * M_PI / 180, along_x = std::cos(a), along_y = -std::sin(a);
        const double down_x = std::sin(a), down_y = std::cos(a), ascent = m.ascent * size, k = 0.88 * size;
        const double rx = t.reference.x / U * dc().sx + r_.ox, ry = t.reference.y / U * dc().sy + r_.oy;
        bool c = colour(dc().text_colour);
        // Summed in 64 bits, because advances from the file could overflow 32.
        int64_t sum = 0;
        double along = 0;
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            // The baseline origin, and the point the content rotates the
            // glyph about, 0.88 of the size above where it is shown.
            const double bx = rx + along * along_x + ascent * down_x, by = ry + along * along_y + ascent * down_y;
            // At angle 0 the two k terms cancel and the point is the baseline origin itself. At 90
            // degrees and size 10, k is 8.8 and the point lies 8.8 to the left of the origin and
            // 8.8 below it.
            const double mx = bx - k * down_x, my = by + k - k * down_y;
            out_ += "moveto\t" + cmd_num(mx) + "\t" + cmd_num(my) + "\n";
            std::string ch = command_text(ucs2_to_utf8(std::u16string(1, t.text[i])));
            out_ += "show\t" + ch + "\t" + cmd_num(f->angle) + "\n";
            // Characters beyond the end of dx advance by 0.
            int32_t adv = i < t.dx.size() ? t.dx[i] : 0;
            sum += adv;
            bounds(double(t.reference.x) + double(sum), t.reference.y, 0);
            along += adv / U * std::fabs(dc().sx);
        }
        bounds(t.reference.x, t.reference.y + std::fabs(double(f->height)), 0);
        close(c);
    }

    void paint_region(emf_bytes rec) {
        emr_region rg;
        const emf_brush* br = brush();
        // Only a brush that paints gets past here; the null brush leaves the region unmeasured as
        // well.
        if (!br || br->style == 1 || !emf_decode_region(rec, rg)) return;
        bounds(rg.bounds.left, rg.bounds.top, pen_margin());
        bounds(rg.bounds.right, rg.bounds.bottom, pen_margin());
        if (br->style == 0) {
            bool c = colour(br->colour);
            for (const gdi_rect& q : rg.rects)
                out_ += "moveto\t" + X(q.left) + "\t" + Y(q.top) + "\npaintrect\t" + W(double(q.right) - q.left) + "\t" +
                        H(double(q.bottom) - q.top) + "\n";
            close(c);
            return;
        }
        // Hatches and patterns: the region's outlines filled with the
        // pattern. The bounds are inclusive.
        const gdi_rect& b = rg.bounds;
        // Both edges count, so bounds from 0 to 9 are 10 units wide. The sum needs 64 bits, as the
        // full int32_t range plus one does not fit in 32.
        const int64_t w = int64_t(b.right) - b.left + 1, h = int64_t(b.bottom) - b.top + 1;
        if (w <= 0 || h <= 0) return;
        out_ += "gsave\n";
        // Only the pattern is defined here, without its paintrgn, because each contour below
        // writes one of its own.
        select_pattern({{double(b.left), double(b.top)}, {double(b.left + w), double(b.top + h)}}, false);
        // A large region is traced at a coarser step, so that its mask keeps
        // to its size: a step of k units moves an outline by less than k
        // units (1/47 pt each).
        region_mask mask;
        // The search goes up from 1 to the first step whose cell count keeps within
        // kMaxRegionMask. The product is taken in double, because w and h can each reach 2^32 and
        // their product would overflow 64 bits.
        mask.step = 1;
        while (double(w / mask.step + 1) * double(h / mask.step + 1) > double(kMaxRegionMask)) ++mask.step;
        mask.left = b.left;
        mask.top = b.top;
        // Rounded up, so that a remainder gets a cell too: w 10 at step 3 gives 4 cells. The
        // search counted w / step + 1, which is never less than this, so the limit still holds.
        mask.width = int32_t((w + mask.step - 1) / mask.step);
        mask.height = int32_t((h + mask.step - 1) / mask.step);
        region_mask_fill(mask, rg.rects);
        region_mask_thin(mask);
        // The id that select_pattern has just given out, so this must be read after that call.
        const int id = r_.pattern_counter;
        int32_t c = 0, r = 0;
        while (region_mask_first_border(mask, c, r)) {
            std::string contour;
            const int result = trace_region_contour(mask, c, r, dc().sx, dc().sy, r_.ox, r_.oy, contour);
            if (result == 0) {
                // Every contour carries the box of the whole region rather than its own.
                out_ += "paintrgn\t" + std::to_string(id) + "\t" + X(b.left) + "\t" + Y(b.top) + "\t" + W(double(w)) +
                        "\t" + H(double(h)) + "\n" + contour;
            } else if (result == 2) {
                // Result 2 yields no contour to paint; the starting cell is cleared before the
                // search goes on.
                mask.at(c, r) = 0;
            } else {
                break;
            }
        }
        out_ += "grestore\n";
    }

    // A bitmap of the picture, kept as a picture file and placed in its
    // destination rectangle (mirrored as a negative width or height asks).
    void bitmap(emf_bytes rec) {
        emr_bitmap b;
        // Without a keep_bitmap service a bitmap is neither drawn nor measured.
        if (!emf_decode_bitmap(rec, b) || !r_.keep_bitmap) return;
        bounds(b.dest.left, b.dest.top, 0);
        bounds(b.dest.right, b.dest.bottom, 0);
        // The part of the source inside the bitmap, in 64-bit: a source
        // rectangle reaching past the bitmap shrinks the destination with it.
        const int64_t sw = int64_t(b.src.right) - b.src.left, sh = int64_t(b.src.bottom) - b.src.top;
        if (sw <= 0 || sh <= 0) return;
        const int64_t l = std::max<int64_t>(b.src.left, 0), t = std::max<int64_t>(b.src.top, 0);
        const int64_t r = std::min<int64_t>(b.src.right, b.bitmap.width), bt = std::min<int64_t>(b.src.bottom, b.bitmap.height);
        if (r <= l || bt <= t) return;
        const double dw = double(b.dest.right) - b.dest.left, dh = double(b.dest.bottom) - b.dest.top;
        // The clipped source edges are mapped into the destination. For a source from 0 to 100 on
        // a bitmap 80 wide and a destination from 0 to 200, r is 80 and dr is 80 * 200 / 100 =
        // 160. With the destination running from 200 to 0, dl is 200 and dr is 40, which marks a
        // mirrored picture.
        const double dl = b.dest.left + (l - b.src.left) * dw / sw, dr = b.dest.left + (r - b.src.left) * dw / sw;
        const double dt = b.dest.top + (t - b.src.top) * dh / sh, db = b.dest.top + (bt - b.src.top) * dh / sh;
        const bool flip_x = dr < dl, flip_y = db < dt;
        // Mirroring is done in the pixels, so the place command gets a positive size from the
        // smaller edge on: left 40 and width 160 in the mirrored case. The casts fit, because the
        // rectangle has been cut to the bitmap.
        gdi_bitmap part(int32_t(r - l), int32_t(bt - t));
        for (int32_t y = 0; y < part.height; ++y)
            for (int32_t x = 0; x < part.width; ++x)
                part.at(x, y) = b.bitmap.at(int32_t(l) + (flip_x ? part.width - 1 - x : x),
                                            int32_t(t) + (flip_y ? part.height - 1 - y : y));
        const std::string path = r_.keep_bitmap(part);
        // An empty path means that no picture file was kept, so there is nothing to place.
        if (path.empty()) return;
        out_ += "moveto\t" + X(std::min(dl, dr)) + "\t" + Y(std::min(dt, db)) + "\nplace\t" + W(std::fabs(dr - dl)) + "\t" +
                H(std::fabs(db - dt)) + "\t" + command_text(path) + "\t1\n";
    }

    emf_run& r_;
    std::string& out_;
};

// Plays all records once from a fresh state and returns 0. out is emptied first, so a second run
// replaces the commands of the first. The run changes ox, oy and pattern_counter, which the caller
// must set before each call.
int emftocmd(std::string& out, const emf_file& file, emf_run& run) {
    out.clear();
    run.stack.assign(1, emf_dc{});
    run.fonts.clear();
    run.pens.clear();
    run.brushes.clear();
    run.clip_pending = false;
    run.points.clear();
    // The stock objects: the system font, the black, white and null pens,
    // the white, grey, black and null brushes.
    run.fonts[kStockFont] = emf_font{};
    // These keys must equal the handles that select() stores in the context, or pen() and brush()
    // would find nothing for a stock object.
    run.pens[kStockBlackPen] = emf_pen{};
    emf_pen white;
    white.colour = 0xFFFFFF;
    run.pens[kStockWhitePen] = white;
    emf_pen none;
    none.null = true;
    run.pens[kStockNullPen] = none;
    run.brushes[kStockWhiteBrush] = emf_brush{0, 0xFFFFFF, {}, 0, 0, 0};
    run.brushes[kStockLightGreyBrush] = emf_brush{0, 0xC0C0C0, {}, 0, 0, 0};
    run.brushes[kStockGreyBrush] = emf_brush{0, 0x808080, {}, 0, 0, 0};
    run.brushes[kStockDarkGreyBrush] = emf_brush{0, 0x404040, {}, 0, 0, 0};
    run.brushes[kStockBlackBrush] = emf_brush{0, 0, {}, 0, 0, 0};
    run.brushes[kStockNullBrush] = emf_brush{1, 0, {}, 0, 0, 0};
    converter conv(run, out);
    for (std::size_t i = 0; i < file.records.size(); ++i)
        conv.record(file, i);
    return 0;
}

}  // namespace

int place_emf_part(std::string& out, const std::filesystem::path& path, float cx, float cy, float w, float h,
                   bool place_flag, int& pattern_base, std::FILE* log, std::string& msg,
                   const emf_picture_services* services) {
    emf_file file;
    std::string inner;
    // On failure out and pattern_base are left as they were, and the reader's own message gives
    // way to a fixed one.
    if (emf_read_file(path, file, inner) < 0) {
        msg = "GetEnhMetaFile function failed(emftocmd)";
        return -1;
    }
    if (!emf_converted_by_records(file)) {
        // A picture of another program: played as the page plays it.
        emf_page_commands(out, file, cx, cy, w, h, pattern_base, services);
        return 0;
    }
    emf_run run;
    run.log = log;
    run.name = path.string();
    run.frame = file.header.frame;
    run.place_flag = place_flag;
    run.w = w;
    run.h = h;
    if (services) {
        run.face_metrics = services->face_metrics;
        run.keep_bitmap = services->keep_bitmap;
    }
    // A picture placed in its box is scaled from its frame in one run; one
    // drawn at its own size is first measured.
    run.first_run = !place_flag;
    run.ox = cx;
    run.oy = cy;
    run.pattern_counter = pattern_base;
    emftocmd(out, file, run);
    // The first run's commands stand if a clip was written and nothing was scaled. In the other
    // cases the measured extent may move the origin, so the records are played again.
    if (!place_flag && (!run.clip_written || run.scaled)) {
        // A drawing that begins no more than 100 units beyond the frame's left and top edges keeps
        // the frame's corner as its origin, and with it its distance from the frame. With
        // frame.left 0, a min_x of 40 goes back to 0; a min_x of -150 stays and moves the drawing
        // to the right by 150 / U.
        if (run.min_x >= run.frame.left - 100 && run.min_y >= run.frame.top - 100) {
            run.min_x = run.frame.left;
            run.min_y = run.frame.top;
        }
        run.first_run = false;
        // header() subtracts from ox and oy and select_pattern counts upwards, so all three start
        // over; otherwise the shift would be applied twice and the pattern ids would not go on
        // from pattern_base.
        run.ox = cx;
        run.oy = cy;
        run.pattern_counter = pattern_base;
        run.log = nullptr;  // the first run has noted what it could not convert
        emftocmd(out, file, run);
    }
    // Handed back so that a caller who passes the same counter on gets new pattern ids for the
    // next picture.
    pattern_base = run.pattern_counter;
    return 0;
}
