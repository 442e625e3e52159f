/*
 * Checks the drawing commands of figures, measures formulas, gives the markup that places a part,
 * and writes the part's files: an EMF with a text file beside it for a formula or figure, a BMP
 * for an image. Sizes come in points; EMF drawing is in 0.01 mm, while the character boxes of
 * formulas and the images are in pixels at 96 to the inch. A formula has to be measured before its
 * markup is made or its files are written, since both take the size from the part. Formulas and
 * figures that need the separate models are refused with a message.
 */
#include "tools/vnpkg_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/emf/emf_recorder.h"
#include "platform/text/encoding.h"

namespace {

constexpr double kHimetricPerPoint = 2540.0 / 72.0;  // 0.01 mm a point
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kFormulaSize = 10.5;                  // points
constexpr const char* kFormulaFace = "Kelda Roman";
constexpr const char* kFigureFace = "ＭＳ 明朝";

int32_t hm(double pt) {
    return vnpkg_himetric(pt);
}

// A recorder of a w x h pt picture drawing in 0.01 mm, y down.
struct picture {
    // Declared before rec, because members are initialised in this order and rec is given the
    // frame's address.
    gdi_rect frame;
    emf_recorder rec;
    picture(double w, double h)
        : frame{0, 0, int32_t(std::lround(w * EMF_UNITS_PER_POINT)), int32_t(std::lround(h * EMF_UNITS_PER_POINT))},
          rec(&frame) {
        // This mode is set just to obtain its window extent. The anisotropic mode then allows the
        // extent to be changed, and the negated height turns the y axis downwards while the unit
        // stays 0.01 mm.
        rec.set_map_mode(GDI_MM_HIMETRIC);
        const gdi_size e = rec.window_ext();
        rec.set_map_mode(GDI_MM_ANISOTROPIC);
        rec.set_window_ext(e.cx, -e.cy);
        // Text would otherwise paint its background box over what is already drawn.
        rec.set_bk_mode(GDI_TRANSPARENT);
    }
};

// A negative height asks GDI for the character height and not the cell height: 10.5 pt becomes
// -370.
gdi_font font_of(const char* face, double points, bool italic = false) {
    gdi_font f;
    f.face = face;
    f.height = -hm(points);
    f.italic = italic;
    return f;
}

// Text that cannot be converted gives an empty string, not an error.
std::u16string units_of(const std::string& s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

// The width of each prefix of the formula's text in 0.01 mm.
std::vector<int32_t> formula_advances(const std::u16string& text) {
    // This picture is just a surface to measure on and is not saved. Its font must be the one
    // draw_formula selects, or the boxes would not match the drawn text.
    picture p(10, 10);
    p.rec.select_font(font_of(kFormulaFace, kFormulaSize));
    std::vector<int32_t> adv;
    // Each prefix is measured whole, so character i lies between adv[i - 1] and adv[i], and the
    // last value is the full width.
    for (std::size_t i = 1; i <= text.size(); ++i)
        adv.push_back(p.rec.text_extent(text.substr(0, i)).cx);
    return adv;
}

// Four hex digits for each UTF-16 unit: "x2" gives "00780032".
std::string hex_units(const std::string& s) {
    std::string out;
    char buf[8];
    for (char16_t u : units_of(s)) {
        std::snprintf(buf, sizeof buf, "%04X", unsigned(u));
        out += buf;
    }
    return out;
}

// Trims zeros after the point, then the point itself: 12.5 goes from "12.50" to "12.5", and 120
// from "120.00" to "120". The point stops the loop before it reaches the zeros of the whole part.
std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

int draw_formula(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    if (part.text.starts_with(kVnpkgFormulaNotation)) {
        msg = "The formula " + part.name + " is written in the formula notation, which only the formula model reads";
        return -1;
    }
    const std::u16string text = units_of(part.text);
    const std::vector<int32_t> adv = formula_advances(text);
    picture p(part.width, part.height);
    // These offsets belong with measure_vnpkg_part, which adds 2 pt to the width and 3 pt to the
    // height: 1 pt at each side, 1.5 pt above and below.
    const int32_t margin = hm(1), top = hm(1.5);
    p.rec.select_font(font_of(kFormulaFace, kFormulaSize));
    p.rec.text_out(margin, top, text);
    if (p.rec.save(folder / (part.name + ".emf"), msg) != 0) return -1;
    // The placement: the face, the picture's size and each character's box.
    std::ostringstream t;
    t << "Fndf 1 " << hex_units(kFormulaFace) << "\r\n";
    t << "PRect " << number_text(part.width) << "pt," << number_text(part.height) << "pt\r\n";
    t << "Rect " << hm(part.width) << "," << hm(part.height) << "\r\nFnrf 1\r\n";
    // Goes from 0.01 mm through points to pixels: 370 is about 10.49 pt, which rounds to 14
    // pixels.
    auto px = [](int32_t himetric) { return int(std::lround(himetric / kHimetricPerPoint * kPixelsPerPoint)); };
    char buf[96];
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The first character has no prefix before it and starts at the margin.
        const int32_t left = margin + (i ? adv[i - 1] : 0), right = margin + adv[i];
        std::snprintf(buf, sizeof buf, "Char %04X %d,%d,%d,%d\r\n", unsigned(text[i]), px(left), px(top),
                      px(right), px(top + hm(kFormulaSize)));
        t << buf;
    }
    return write_scratch_file(folder / (part.name + ".txt"), t.str(), msg);
}

int draw_figure(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    std::vector<vnpkg_figure_command> commands;
    // The whole figure is read and checked before anything is drawn, so a refused one writes no
    // file. The fixed indexes into v below rely on the least counts checked there.
    if (read_vnpkg_figure(part.name, part.commands, commands, msg) != 0) return -1;
    // Axes, graphs and statistics are the figure model's own drawing.
    for (const vnpkg_figure_command& c : commands)
        if (c.op == "axis" || c.op == "graph" || c.op == "graphpoint" || c.op == "boxplot") {
            msg = "The figure " + part.name + " has a \"" + c.op + "\", which only the figure model draws";
            return -1;
        }
    picture p(part.width, part.height);
    gdi_dc& dc = p.rec;
    dc.select_pen({GDI_PS_SOLID, hm(0.75), 0});
    // With no brush the shapes are outlines and do not cover what was drawn before them.
    dc.select_brush({GDI_BS_NULL, 0, 0, {}});
    dc.select_font(font_of(kFigureFace, 9));
    for (const vnpkg_figure_command& c : commands) {
        const std::vector<double>& v = c.v;
        if (c.op == "line") {
            dc.move_to(hm(v[0]), hm(v[1]));
            dc.line_to(hm(v[2]), hm(v[3]));
        } else if (c.op == "rect") {
            dc.rectangle(hm(v[0]), hm(v[1]), hm(v[2]), hm(v[3]));
        } else if (c.op == "circle") {
            // The command gives centre and radius, but GDI wants the bounding box: "circle 60 40
            // 30" runs from 30,10 to 90,70.
            dc.ellipse(hm(v[0] - v[2]), hm(v[1] - v[2]), hm(v[0] + v[2]), hm(v[1] + v[2]));
        } else if (c.op == "ellipse") {
            dc.ellipse(hm(v[0]), hm(v[1]), hm(v[2]), hm(v[3]));
        } else if (c.op == "dot") {
            // A dot is filled, 3 pt across; the old brush is put back so that later shapes stay
            // outlines.
            const gdi_brush old = dc.select_brush({GDI_BS_SOLID, 0, 0, {}});
            dc.ellipse(hm(v[0] - 1.5), hm(v[1] - 1.5), hm(v[0] + 1.5), hm(v[1] + 1.5));
            dc.select_brush(old);
        } else if (c.op == "polyline") {
            std::vector<gdi_point> pts;
            for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                pts.push_back({hm(v[i]), hm(v[i + 1])});
            dc.polyline(pts);
        } else if (c.op == "text") {
            dc.text_out(hm(v[0]), hm(v[1]), units_of(c.text));
        }
    }
    if (p.rec.save(folder / (part.name + ".emf"), msg) != 0) return -1;
    return write_scratch_file(folder / (part.name + ".txt"), "zoom=100\r\nschool=1\r\n", msg);
}

// BMP fields are little-endian, low byte first: 0x1234 is written as 34 12.
void put16(std::string& b, uint32_t v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}
void put32(std::string& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A bar chart: grey bars of the given heights (0 to 10) on white, with an
// axis, as a bottom-up 24-bit BMP of the image's size in pixels.
int draw_image(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    const int w = int(std::lround(part.width * kPixelsPerPoint)), h = int(std::lround(part.height * kPixelsPerPoint));
    std::vector<double> bars;
    // Element 0 is the word "bars"; the heights follow it.
    for (std::size_t i = 1; i < part.commands.size(); ++i)
        bars.push_back(std::atof(part.commands[i].c_str()));
    // The test for no bars also has to come before slot is computed, which divides by their
    // number.
    if (part.commands.empty() || part.commands[0] != "bars" || bars.empty()) {
        msg = "The image " + part.name + " needs \"bars\" and their heights";
        return -1;
    }
    // Rows are kept from the top down here, each pixel as 0xRRGGBB.
    std::vector<uint32_t> px(std::size_t(w) * std::size_t(h), 0xFFFFFF);
    // For an image of 160 x 120 pixels with four bars, base is 114 and slot is 38.
    const int base = h - 6, slot = (w - 8) / int(bars.size());
    static const uint32_t colours[] = {0x4060C0, 0xC06040, 0x40A060, 0xA040A0};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        // Heights are clamped to 0 to 10 and scaled to end 4 pixels below the top edge: with base
        // 114, a height of 5 gives top 59 and a height of 10 gives 4.
        const int top = base - int(std::lround(std::clamp(bars[b], 0.0, 10.0) / 10.0 * (base - 4)));
        // A fifth of the slot is left free on both sides: with a slot of 38 the first bar covers x
        // from 15 up to, but not including, 39.
        for (int y = top; y < base; ++y)
            for (int x = 8 + int(b) * slot + slot / 5; x < 8 + int(b + 1) * slot - slot / 5; ++x)
                px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = colours[b % 4];
    }
    for (int x = 4; x < w - 2; ++x)
        px[std::size_t(base) * std::size_t(w) + std::size_t(x)] = 0;
    for (int y = 2; y <= base; ++y)
        px[std::size_t(y) * std::size_t(w) + 6] = 0;
    // BMP rows are padded to a multiple of 4 bytes: 101 pixels take 303 bytes and make a row of
    // 304.
    const uint32_t row = uint32_t((w * 3 + 3) & ~3);
    std::string bmp = "BM";
    put32(bmp, 54 + row * uint32_t(h));
    put32(bmp, 0);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, uint32_t(w));
    // A positive height declares the rows bottom-up, so the loop below has to write the last row
    // first.
    put32(bmp, uint32_t(h));
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, row * uint32_t(h));
    // Pixels per metre, about 96 to the inch, in line with kPixelsPerPoint.
    put32(bmp, 3780);
    put32(bmp, 3780);
    put32(bmp, 0);
    put32(bmp, 0);
    for (int y = h - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            // The file wants blue, green, red: 0x4060C0 is written as C0 60 40.
            line += char(c & 0xFF);
            line += char((c >> 8) & 0xFF);
            line += char((c >> 16) & 0xFF);
        }
        line.resize(row, '\0');
        bmp += line;
    }
    // The image's name is used as it stands, with no extension added, so it matches the src that
    // vnpkg_part_markup gives.
    return write_scratch_file(folder / part.name, bmp, msg);
}

}  // namespace

// Rounds to the nearest unit: 72 pt is 2540, 10.5 pt is 370. Formulas and figures both convert
// through this, so equal points land on equal units.
int32_t vnpkg_himetric(double points) {
    return int32_t(std::lround(points * kHimetricPerPoint));
}

// Each line becomes one command, and the first bad line ends the reading with a message. out is
// appended to and not cleared, so the commands before a bad line remain in it.
int read_vnpkg_figure(const std::string& name, const std::vector<std::string>& commands,
                      std::vector<vnpkg_figure_command>& out, std::string& msg) {
    // The fewest numbers each command takes, and whether the rest of its
    // line is a text (a label, a graph's formula) rather than numbers.
    struct arity {
        const char* op;
        std::size_t numbers;
        bool text;
    };
    static const arity kArity[] = {{"line", 4, false},   {"rect", 4, false},      {"circle", 3, false},
                                   {"ellipse", 4, false}, {"polyline", 4, false}, {"dot", 2, false},
                                   {"text", 2, true},     {"axis", 7, false},     {"graph", 0, true},
                                   {"graphpoint", 2, true}, {"boxplot", 11, false}};
    bool axis = false;
    for (const std::string& line : commands) {
        std::istringstream in(line);
        vnpkg_figure_command c;
        // Blank lines and comment lines are passed over.
        if (!(in >> c.op) || c.op.starts_with("#")) continue;
        const arity* form = nullptr;
        for (const arity& a : kArity)
            if (c.op == a.op) form = &a;
        if (!form) {
            msg = "The figure " + name + " has an unknown command \"" + c.op + "\"";
            return -1;
        }
        const std::size_t need = form->numbers;
        // Tested before the flag is updated below, so the axis must stand on an earlier line.
        if ((c.op == "graph" || c.op == "graphpoint") && !axis) {
            msg = "The figure " + name + " has a \"" + c.op + "\" before its \"axis\"";
            return -1;
        }
        axis = axis || c.op == "axis";
        if (form->text) {
            // The count is tested before the next read, so a text may itself begin with a number:
            // "text 10 20 3 cm" gives 10 and 20 and the text "3 cm".
            for (double x; c.v.size() < need && in >> x;)
                c.v.push_back(x);
            std::getline(in, c.text);
            // Text of nothing but spaces becomes empty, which the check below refuses for a graph
            // or graphpoint but lets pass for "text".
            c.text.erase(0, c.text.find_first_not_of(' '));
        } else {
            // Numbers beyond the least count are kept, which is how a polyline gets more than two
            // points.
            for (double x; in >> x;)
                c.v.push_back(x);
            // The numbers run to the line's end: a word after them (or a
            // number the stream cannot read, "nan") is a mistake, not a
            // shorter figure.
            if (!in.eof()) {
                // The failed read has to be cleared before the offending word can be read for the
                // message.
                in.clear();
                std::string word;
                in >> word;
                msg = "The figure " + name + " has \"" + word + "\" for a number of \"" + c.op + "\"";
                return -1;
            }
        }
        if (c.v.size() < need) {
            msg = "The figure " + name + " has a short \"" + c.op + "\"";
            return -1;
        }
        if (form->text && c.op != "text" && c.text.empty()) {
            msg = "The figure " + name + " has a \"" + c.op + "\" without its text";
            return -1;
        }
        if (c.op == "polyline" && c.v.size() % 2 != 0) {
            msg = "The figure " + name + " has a \"polyline\" with a lone coordinate";
            return -1;
        }
        // An axis runs from its lower ends to its upper ones at a positive
        // scale; a box plot has a size and its scale steps forward.
        if ((c.op == "axis" && !(c.v[2] < c.v[3] && c.v[4] < c.v[5] && c.v[6] > 0)) ||
            (c.op == "boxplot" && !(c.v[2] > 0 && c.v[3] > 0 && c.v[5] > 0))) {
            msg = "The figure " + name + "'s \"" + c.op + "\" has an empty range or scale";
            return -1;
        }
        // The negated comparison also refuses a value that is not a number; the limit itself is
        // allowed.
        for (double x : c.v)
            if (!(std::fabs(x) <= kVnpkgFigureReach)) {
                msg = "The figure " + name + " has a \"" + c.op + "\" beyond " +
                      std::to_string(int(kVnpkgFigureReach)) + " pt";
                return -1;
            }
        out.push_back(std::move(c));
    }
    return 0;
}

// Replaces a file that already exists. The flush comes before the result is judged, so an error
// held back by buffering is reported too, as is a file that could not be opened.
int write_scratch_file(const std::filesystem::path& path, std::string_view bytes, std::string& msg) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (out.flush()) return 0;
    msg = "Can't write \"" + path.string() + "\"";
    return -1;
}

// Figures, images and formulas that already have a width are left alone, so a second call changes
// nothing.
void measure_vnpkg_part(vnpkg_part& part) {
    if (part.kind != VNPKG_FORMULA || part.width > 0) return;
    const std::vector<int32_t> adv = formula_advances(units_of(part.text));
    // An empty formula has width 0 and ends up 2 pt wide. A last advance of 1300 is about 36.85 pt
    // and gives 39; the height is 14 for every formula measured here.
    const double width = (adv.empty() ? 0 : adv.back()) / kHimetricPerPoint;
    part.width = std::ceil(width + 2);
    part.height = std::ceil(kFormulaSize + 3);
}

std::string vnpkg_part_markup(const vnpkg_part& part) {
    // Hundredths of a point as whole numbers: 120 pt is written as 12000. Images do not use this
    // and give points with their unit.
    const std::string size = "fw=\"" + std::to_string(int(std::lround(part.width * 100))) + "\" fh=\"" +
                             std::to_string(int(std::lround(part.height * 100))) + "\"";
    switch (part.kind) {
    case VNPKG_FORMULA:
        return "<mobj id=\"" + part.name + "\" " + size + " />";
    case VNPKG_FIGURE:
        return "<dobj id=\"" + part.name + "\" " + size + " />";
    case VNPKG_IMAGE:
        return "<figure src=\"" + part.name + "\" width=\"" + number_text(part.width) + "pt\" height=\"" +
               number_text(part.height) + "pt\" />";
    }
    return {};
}

// A formula or figure leaves two files named after the part, ".emf" and ".txt"; an image leaves
// one. The folder is not created here.
int write_vnpkg_part(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    switch (part.kind) {
    case VNPKG_FORMULA:
        return draw_formula(part, folder, msg);
    case VNPKG_FIGURE:
        return draw_figure(part, folder, msg);
    case VNPKG_IMAGE:
        return draw_image(part, folder, msg);
    }
    return -1;
}
