#include "main/pdf/emf_page_dc.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

#include "main/pdf/emf_convert_state.h"
#include "main/pdf/emf_face_glyphs.h"
#include "main/pdf/pdf_commands.h"
#include "platform/emf/emf_picture_records.h"
#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/gdi_geometry.h"
#include "platform/text/encoding.h"

namespace {

constexpr double kUnit = 1.0 / kPageDcUnitsPerPoint;  // points a device unit

// The colour a mix of a pen or brush leaves on white paper; false when it
// leaves the paper as it was.
bool mix_on_white(int rop2, gdi_color c, gdi_color& out) {
    const gdi_color inverse = ~c & 0xFFFFFF;
    switch (rop2) {
        case GDI_R2_BLACK: case GDI_R2_NOTMERGEPEN: case GDI_R2_MASKPENNOT: case GDI_R2_NOT:
            out = 0;
            return true;
        case GDI_R2_MASKNOTPEN: case GDI_R2_NOTCOPYPEN: case GDI_R2_XORPEN: case GDI_R2_NOTMASKPEN:
            out = inverse;
            return true;
        case GDI_R2_NOP: case GDI_R2_MERGENOTPEN: case GDI_R2_MERGEPEN:
            return false;
        case GDI_R2_WHITE:
            out = 0xFFFFFF;
            return true;
    }
    out = c & 0xFFFFFF;
    return true;
}

// Whether a mix of a pen or brush gives a colour that depends on what lies
// under it (other than leaving it as it is).
bool mix_reads_destination(int rop2) {
    switch (rop2) {
        case GDI_R2_BLACK: case GDI_R2_NOTCOPYPEN: case GDI_R2_NOP: case GDI_R2_COPYPEN: case GDI_R2_WHITE:
            return false;
    }
    return rop2 >= GDI_R2_BLACK && rop2 <= GDI_R2_WHITE;
}

std::string colour_line(gdi_color c) {
    return "setrgbcolor2\t" + cmd_num(gdi_red(c) / 255.0) + "\t" + cmd_num(gdi_green(c) / 255.0) + "\t" +
           cmd_num(gdi_blue(c) / 255.0) + "\n";
}

// Text measured by the faces the export embeds: their cell, ascent and
// average width, each character by its own advance in the face's file (the
// average width, or an em for a full-width character, where the file is not
// known or lacks it), glyph numbers by their advances in that file.
class face_engine : public gdi_font_engine {
  public:
    explicit face_engine(const emf_picture_services* services) : services_(services) {}

    gdi_font_metrics metrics(const gdi_device_font& font) override {
        const pdf_face_metrics m = face(font.font.face);
        const double em = gdi_font_em(font, m.ascent, std::max(0.0, m.cell - m.ascent));
        const double scale = width_scale(font, em, m);
        return {em, em * m.ascent, em * std::max(0.0, m.cell - m.ascent), 0, 0, em * m.average_width * scale,
                em * scale};
    }
    void advances(const gdi_device_font& font, std::u16string_view text, std::vector<double>& out) override {
        const pdf_face_metrics m = face(font.font.face);
        const double em_wide = em_width(font, m);
        const emf_face_glyphs& file = glyphs(font.font.face);
        out.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            const bool low = c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
            const uint16_t g = file.glyph(c);
            const double own = file.advance_per_em(g);
            const double per_em = own >= 0 && g != 0 ? own : gdi_is_wide_char(c) ? 1.0 : m.average_width;
            out.push_back(low ? 0 : em_wide * per_em);
        }
    }
    // A symbol face's byte text is its codes at U+F000 + byte, as the
    // screen's is; the export takes other byte text as it always did.
    uint8_t realised_charset(const gdi_device_font& font) override {
        return glyphs(font.font.face).encoding == 0 ? uint8_t(GDI_SYMBOL_CHARSET)
                                                    : gdi_font_engine::realised_charset(font);
    }
    void glyph_advances(const gdi_device_font& font, std::u16string_view text, std::vector<double>& out) override {
        const double em_wide = em_width(font, face(font.font.face));
        const emf_face_glyphs& file = glyphs(font.font.face);
        out.clear();
        for (char16_t g : text)
            out.push_back(em_wide * std::max(0.0, file.advance_per_em(g)));
    }
    pdf_face_metrics face(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        pdf_face_metrics m = services_ && services_->face_metrics ? services_->face_metrics(name) : pdf_face_metrics{};
        return cache_[name] = m;
    }
    // The tables of the font file a face resolves to, read once a picture.
    const emf_face_glyphs& glyphs(const std::string& name) {
        auto it = files_.find(name);
        if (it != files_.end()) return it->second;
        emf_face_glyphs& g = files_[name];
        if (services_ && services_->face_file) {
            // A text of no face is shown in the roman face (device_text).
            const auto [path, index] = services_->face_file(name.empty() ? std::string("Kelda Roman") : name);
            if (!path.empty()) emf_read_face_glyphs(path, index, g);
        }
        return g;
    }

  private:
    static double width_scale(const gdi_device_font& font, double em, const pdf_face_metrics& m) {
        if (!(font.width > 0) || !(em > 0) || !(m.average_width > 0)) return 1;
        return font.width / (m.average_width * em);
    }
    // The width of an em of the font, its width's stretch included.
    static double em_width(const gdi_device_font& font, const pdf_face_metrics& m) {
        const double em = gdi_font_em(font, m.ascent, std::max(0.0, m.cell - m.ascent));
        return em * width_scale(font, em, m);
    }
    const emf_picture_services* services_;
    std::map<std::string, pdf_face_metrics> cache_;
    std::map<std::string, emf_face_glyphs> files_;
};

gdi_device_caps page_caps() {
    gdi_device_caps c;
    c.dpi_x = c.dpi_y = 72 * kPageDcUnitsPerPoint;
    c.mm_per_pixel_x = c.mm_per_pixel_y = 25.4 / c.dpi_x;
    c.width_px = c.height_px = 0;
    return c;
}

class page_dc : public gdi_dc {
  public:
    page_dc(std::string& out, float cx, float cy, int& pattern_base, const emf_picture_services* services)
        : gdi_dc(page_caps()), out_(out), cx_(cx), cy_(cy), patterns_(pattern_base), services_(services),
          fonts_(services) {}

    void finish() {
        flush_layer();
        close_group();
    }
    // Whether a pen or brush was mixed with what lay under it, which the
    // commands have drawn as it comes out on white paper.
    bool mixed() const { return mixed_; }

  protected:
    gdi_font_engine& font_engine() override { return fonts_; }

    void device_polyline(std::span<const gdi_pointf> points, bool closed) override {
        if (points.size() < 2 || state_.pen.is_null()) return;
        mixed_ = mixed_ || mix_reads_destination(state_.rop2);
        gdi_color c;
        if (!mix_on_white(state_.rop2, state_.pen.color, c)) return;
        std::string body;
        const double width = device_pen_width() * kUnit;
        const bool cosmetic = !(device_pen_width() > 1.0);
        const uint32_t cap = state_.pen.style & GDI_PS_ENDCAP_MASK, join = state_.pen.style & GDI_PS_JOIN_MASK;
        body += "setlinewidth\t" + cmd_num(cosmetic ? 0 : width) + "\nsetlinecap\t" +
                std::to_string(cosmetic || cap == GDI_PS_ENDCAP_FLAT ? 0 : cap == GDI_PS_ENDCAP_SQUARE ? 2 : 1) +
                "\nsetlinejoin\t" +
                std::to_string(cosmetic || join == GDI_PS_JOIN_MITER ? 0 : join == GDI_PS_JOIN_BEVEL ? 2 : 1) + "\n";
        // The PDF's miter limit is the drawing model's: the miter's length
        // over the line's width.
        if (!cosmetic && join == GDI_PS_JOIN_MITER)
            body += "setmiterlimit\t" + cmd_num(state_.miter_limit) + "\n";
        const uint32_t style = effective_pen_style();
        const int dash = style >= GDI_PS_DASH && style <= GDI_PS_DASHDOTDOT ? int(style) : PEN_SOLID;
        const std::string pattern = style == GDI_PS_USERSTYLE ? user_dash() : pen_dash(dash, cosmetic ? 0 : width);
        const std::string path = path_of(points, closed) + "stroke\n";
        if (!pattern.empty() && state_.bk_mode == GDI_OPAQUE) {
            // The gaps of a dashed line take the background colour.
            body += dash_line("") + colour_line(state_.bk_color) + path;
        }
        body += dash_line(pattern) + colour_line(c) + path;
        emit(body);
    }

    void device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode, bool fill,
                         bool stroke) override {
        if (fill && !state_.brush.is_null()) {
            std::string path;
            std::vector<gdi_pointf> all;
            for (const auto& poly : polygons) {
                if (poly.size() < 3) continue;
                path += path_of(poly, true);
                all.insert(all.end(), poly.begin(), poly.end());
            }
            if (!all.empty()) fill_path(path, all, state_.brush, state_.rop2, fill_mode == GDI_WINDING);
        }
        if (stroke)
            for (const auto& poly : polygons)
                device_polyline(poly, true);
    }

    void device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& brush, int rop2) override {
        std::string path;
        std::vector<gdi_pointf> all;
        for (const gdi_rectf& r : rects) {
            const gdi_rectf n = gdi_normalized(r);
            if (!(n.right > n.left) || !(n.bottom > n.top)) continue;
            const std::vector<gdi_pointf> box{{n.left, n.top}, {n.right, n.top}, {n.right, n.bottom}, {n.left, n.bottom}};
            path += path_of(box, true);
            all.insert(all.end(), box.begin(), box.end());
        }
        if (!all.empty()) fill_path(path, all, brush, rop2, true);
    }

    gdi_color device_set_pixel(gdi_pointf p, gdi_color c) override {
        const gdi_rectf r{std::floor(p.x), std::floor(p.y), std::floor(p.x) + 1, std::floor(p.y) + 1};
        device_fill_rects({&r, 1}, {GDI_BS_SOLID, c, 0, {}}, GDI_R2_COPYPEN);
        return c & 0xFFFFFF;
    }

    void device_text(const gdi_device_text& t) override;
    void device_blt(const gdi_rectf& dest, const gdi_bitmap& src, const gdi_rect& s, uint32_t rop) override;

  public:
    void flush_layer();

  private:
    // Bitmap transfers gathered onto one destination (see device_blt).
    struct layer_pixel {
        uint32_t a = 0xFFFFFF, b = 0;
    };
    struct blt_layer {
        bool active = false;
        gdi_rectf dest;
        int32_t w = 0, h = 0;
        std::optional<gdi_region> clip;
        std::vector<layer_pixel> pixels;
        layer_pixel& at(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
    };
    void start_layer(const gdi_rectf& dest, int32_t w, int32_t h);

    std::string X(double x) const { return cmd_num(cx_ + x * kUnit); }
    std::string Y(double y) const { return cmd_num(cy_ + y * kUnit); }
    std::string W(double v) const { return cmd_num(v * kUnit); }

    std::string path_of(std::span<const gdi_pointf> points, bool closed) const {
        std::string s = "moveto\t" + X(points[0].x) + "\t" + Y(points[0].y) + "\n";
        for (size_t i = 1; i < points.size(); ++i)
            s += "pathto\t" + X(points[i].x) + "\t" + Y(points[i].y) + "\n";
        if (closed) s += "closepath\n";
        return s;
    }

    // The pattern of a pen of the user's dash style in points: a geometric
    // pen's lengths in device units, a cosmetic pen's in the screen's pixels
    // (0.75 pt at 96 dpi), as the stock patterns of the one-pixel pen.
    std::string user_dash() const {
        const double unit = (state_.pen.style & GDI_PS_GEOMETRIC) ? kUnit : 0.75;
        std::string s = "[";
        for (double d : device_user_dashes()) {
            if (s.size() > 1) s += ' ';
            s += cmd_num(d * unit);
        }
        return s.size() > 1 ? s + "]" : std::string();
    }

    std::string dash_line(const std::string& dash) {
        if (dash_ && *dash_ == dash) return {};
        dash_ = dash;
        return "setdash\t" + (dash.empty() ? std::string("[]") : dash) + "\t0\n";
    }

    // The pattern of a hatched or monochrome pattern brush; false for one
    // that a brush pattern command cannot carry.
    bool pattern_of(const gdi_brush& b, std::string& bits_hex, int32_t& w, int32_t& h, uint32_t& colour) {
        if (b.style == GDI_BS_HATCHED && b.hatch <= GDI_HS_DIAGCROSS) {
            bits_hex = hex_bytes(hatch_pattern_bits(b.hatch));
            w = h = 8;
            colour = b.color & 0xFFFFFF;
            if (state_.bk_mode != GDI_OPAQUE) colour |= kPatternTransparentBackground;
            return true;
        }
        if (b.style != GDI_BS_PATTERN || !b.pattern || b.pattern->width <= 0 || b.pattern->height <= 0) return false;
        const gdi_pattern& p = *b.pattern;
        const int32_t row = (p.width + 7) / 8;
        if (p.bits.size() < size_t(p.width) * size_t(p.height) || int64_t(row) * p.height > 255) return false;
        std::vector<uint8_t> bits(size_t(row) * size_t(p.height), 0);
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                if (p.bits[size_t(y) * size_t(p.width) + size_t(x)])
                    bits[size_t(y) * size_t(row) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        bits_hex = hex_bytes(bits);
        w = p.width;
        h = p.height;
        colour = state_.text_color & 0xFFFFFF;
        return true;
    }

    // The colour a brush fills with when no pattern is drawn: its own, or
    // the average of a bitmap pattern's.
    gdi_color plain_colour(const gdi_brush& b) const {
        if (b.style == GDI_BS_PATTERN && b.pattern && !b.pattern->colors.empty()) {
            uint64_t r = 0, g = 0, bl = 0;
            for (uint32_t px : b.pattern->colors) {
                r += (px >> 16) & 0xFF;
                g += (px >> 8) & 0xFF;
                bl += px & 0xFF;
            }
            const uint64_t n = b.pattern->colors.size();
            return gdi_rgb(int(r / n), int(g / n), int(bl / n));
        }
        if (b.style == GDI_BS_PATTERN) return state_.text_color;
        return b.color;
    }

    void fill_path(const std::string& path, const std::vector<gdi_pointf>& all, const gdi_brush& brush, int rop2,
                   bool winding) {
        std::string bits;
        int32_t pw = 0, ph = 0;
        uint32_t colour = 0;
        std::string body;
        if (rop2 == GDI_R2_COPYPEN && pattern_of(brush, bits, pw, ph, colour)) {
            double x0 = all[0].x, y0 = all[0].y, x1 = x0, y1 = y0;
            for (gdi_pointf p : all) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            const int id = ++patterns_;
            body = "setbrushpattern\t" + std::to_string(id) + "\t" + std::to_string(pw) + "\t" + std::to_string(ph) +
                   "\t" + std::to_string(colour) + "\t" + bits + "\npaintrgn\t" + std::to_string(id) + "\t" + X(x0) +
                   "\t" + Y(y0) + "\t" + W(x1 - x0) + "\t" + W(y1 - y0) + "\n" + path + (winding ? "fill\n" : "fill2\n");
        } else {
            mixed_ = mixed_ || mix_reads_destination(rop2);
            gdi_color c;
            if (!mix_on_white(rop2, plain_colour(brush), c)) return;
            body = colour_line(c) + path + (winding ? "fill\n" : "fill2\n");
        }
        emit(body);
    }

    // Writes a drawing within the clip: a clip of one rectangle is opened
    // once for the drawings that share it; one of several draws the drawing
    // within each.
    void emit(const std::string& body) {
        if (layer_.active && !flushing_) {
            flushing_ = true;
            flush_layer();
            flushing_ = false;
        }
        if (!state_.clip) {
            close_group();
            out_ += body;
            return;
        }
        std::vector<gdi_rect> rects = state_.clip->rects();
        if (rects.empty()) return;
        if (rects.size() > kPageDcMaxClipRects) rects = {state_.clip->bounding_box()};
        if (rects.size() == 1) {
            if (!group_ || !(*group_ == rects[0])) {
                close_group();
                open_group(rects[0]);
            }
            out_ += body;
            return;
        }
        close_group();
        for (const gdi_rect& r : rects) {
            open_group(r);
            out_ += body;
            close_group();
        }
    }
    void open_group(const gdi_rect& r) {
        out_ += "gsave\ncliprect\t" + X(r.left) + "\t" + Y(r.top) + "\t" + X(r.right) + "\t" + Y(r.bottom) + "\n";
        group_ = r;
        outer_dash_ = dash_;
    }
    void close_group() {
        if (!group_) return;
        out_ += "grestore\n";
        group_.reset();
        dash_ = outer_dash_;
    }

    std::string& out_;
    double cx_, cy_;
    int& patterns_;
    const emf_picture_services* services_;
    face_engine fonts_;
    std::optional<gdi_rect> group_;
    std::optional<std::string> dash_, outer_dash_;
    blt_layer layer_;
    bool flushing_ = false;
    bool mixed_ = false;
};

void page_dc::device_text(const gdi_device_text& t) {
    const double em = t.metrics.em * kUnit;
    if (!(em > 0) || !std::isfinite(em)) return;
    std::string face = t.font.font.face.empty() ? std::string("Kelda Roman") : t.font.font.face;
    const pdf_face_metrics m = fonts_.face(face);
    std::string body = "setfont\t" + command_text(face) + "\t" + cmd_num(em);
    if (t.font.width > 0 && m.average_width > 0) {
        const double stretch = t.font.width * kUnit / (m.average_width * em);
        body += "," + cmd_num(stretch * em / 2);
    }
    const bool bold = t.font.font.weight >= 600, italic = t.font.font.italic;
    body += bold && italic ? "\tbolditalic\n" : bold ? "\tbold\n" : italic ? "\titalic\n" : "\n";
    const double a = t.angle * std::numbers::pi / 180;
    const gdi_pointf along{std::cos(a), -std::sin(a)}, down{std::sin(a), std::cos(a)};
    if (t.options & GDI_ETO_OPAQUE) {
        const gdi_rectf r = gdi_normalized(t.rect);
        body += colour_line(state_.bk_color) + "moveto\t" + X(r.left) + "\t" + Y(r.top) + "\npaintrect\t" +
                W(r.width()) + "\t" + W(r.height()) + "\n";
    }
    const double total = t.total_advance();
    if (state_.bk_mode == GDI_OPAQUE && total > 0 && t.angle == 0)
        body += colour_line(state_.bk_color) + "moveto\t" + X(t.origin.x) + "\t" + Y(t.origin.y - t.metrics.ascent) +
                "\npaintrect\t" + W(total) + "\t" + W(t.metrics.ascent + t.metrics.descent) + "\n";
    body += colour_line(state_.text_color);
    // Each character at its baseline origin; a turned one is shown about
    // the point 0.88 of its size above that origin, as `show` turns it.
    const double k = 0.88 * em;
    double cum = 0;
    // Glyph numbers are shown by the characters that name them in the face's
    // file, which the subset looks up to the same glyphs; a glyph no
    // character names is left out.
    const bool glyphs = (t.options & GDI_ETO_GLYPH_INDEX) != 0;
    const emf_face_glyphs* file = glyphs ? &fonts_.glyphs(face) : nullptr;
    for (size_t i = 0; i < t.text.size();) {
        const size_t n = !glyphs && t.text[i] >= 0xD800 && t.text[i] <= 0xDBFF && i + 1 < t.text.size() ? 2 : 1;
        std::u16string_view shown = std::u16string_view(t.text).substr(i, n);
        char16_t named = 0;
        if (glyphs) {
            named = t.text[i] < file->code_of_glyph.size() ? file->code_of_glyph[t.text[i]] : 0;
            shown = named ? std::u16string_view(&named, 1) : std::u16string_view();
        }
        const std::string ch = command_text(ucs2_to_utf8(shown));
        const double bx = cx_ + (t.origin.x + along.x * cum) * kUnit, by = cy_ + (t.origin.y + along.y * cum) * kUnit;
        if (!ch.empty() && ch != " ") {
            body += "moveto\t" + cmd_num(bx - k * down.x) + "\t" + cmd_num(by + k - k * down.y) + "\nshow\t" + ch;
            body += t.angle != 0 ? "\t" + cmd_num(t.angle) + "\n" : "\n";
        }
        for (size_t j = 0; j < n; ++j)
            cum += i + j < t.advances.size() ? t.advances[i + j] : 0;
        i += n;
    }
    if (t.options & GDI_ETO_CLIPPED) {
        const gdi_rectf r = gdi_normalized(t.rect);
        body = "gsave\ncliprect\t" + X(r.left) + "\t" + Y(r.top) + "\t" + X(r.right) + "\t" + Y(r.bottom) + "\n" + body +
               "grestore\n";
    }
    emit(body);
}

// A run of bitmap transfers onto one destination is gathered before it is
// written: each pixel as (D & a) ^ b of the destination D under it, which
// the raster operations that mask, merge, invert and copy keep in that form.
// A pixel left as D is not painted; one of a known colour (a = 0) is; one
// that still depends on D is taken on white paper. So the masks and images
// that other programs lay over each other to leave a picture's background
// showing come out as they draw on the page.
void page_dc::device_blt(const gdi_rectf& dest, const gdi_bitmap& src, const gdi_rect& s, uint32_t rop) {
    if (!services_ || !services_->keep_bitmap) return;
    const int64_t w = int64_t(s.right) - s.left, h = int64_t(s.bottom) - s.top;
    if (w <= 0 || h <= 0 || s.left < 0 || s.top < 0 || s.right > src.width || s.bottom > src.height) return;
    const bool flip_x = dest.right < dest.left, flip_y = dest.bottom < dest.top;
    auto source = [&](int32_t x, int32_t y, int32_t lw, int32_t lh) {
        // The source pixel under pixel (x, y) of a layer of lw x lh.
        const int32_t sx = int32_t(int64_t(x) * w / lw), sy = int32_t(int64_t(y) * h / lh);
        return src.at(s.left + (flip_x ? int32_t(w) - 1 - sx : sx), s.top + (flip_y ? int32_t(h) - 1 - sy : sy));
    };
    const gdi_rectf d = gdi_normalized(dest);
    if (rop == GDI_ALPHA_OVER) {
        flush_layer();
        start_layer(d, int32_t(w), int32_t(h));
        // Laid over white; a pixel of no alpha leaves the paper.
        for (int32_t y = 0; y < layer_.h; ++y)
            for (int32_t x = 0; x < layer_.w; ++x) {
                const uint32_t px = source(x, y, layer_.w, layer_.h), alpha = px >> 24;
                if (alpha == 0) continue;
                auto over = [alpha](uint32_t v) { return std::min<uint32_t>(255, v + 255 - alpha); };
                layer_.at(x, y) = {0, over((px >> 16) & 0xFF) << 16 | over((px >> 8) & 0xFF) << 8 | over(px & 0xFF)};
            }
        flush_layer();
        return;
    }
    const bool same = layer_.active && std::fabs(layer_.dest.left - d.left) < 0.01 &&
                      std::fabs(layer_.dest.top - d.top) < 0.01 && std::fabs(layer_.dest.right - d.right) < 0.01 &&
                      std::fabs(layer_.dest.bottom - d.bottom) < 0.01 && layer_.clip == state_.clip;
    if (!same) {
        flush_layer();
        start_layer(d, int32_t(w), int32_t(h));
    }
    for (int32_t y = 0; y < layer_.h; ++y)
        for (int32_t x = 0; x < layer_.w; ++x) {
            const uint32_t S = source(x, y, layer_.w, layer_.h) & 0xFFFFFF;
            layer_pixel& p = layer_.at(x, y);
            switch (rop) {
                case GDI_SRCAND:
                    p = {p.a & S, p.b & S};
                    break;
                case GDI_SRCPAINT:
                    p = {p.a & ~S & 0xFFFFFF, p.b | S};
                    break;
                case GDI_SRCINVERT:
                    p.b ^= S;
                    break;
                case GDI_NOTSRCCOPY:
                    p = {0, ~S & 0xFFFFFF};
                    break;
                default:
                    p = {0, S};
                    break;
            }
        }
}

void page_dc::start_layer(const gdi_rectf& dest, int32_t w, int32_t h) {
    layer_.active = true;
    layer_.dest = dest;
    layer_.w = w;
    layer_.h = h;
    layer_.clip = state_.clip;
    layer_.pixels.assign(size_t(w) * size_t(h), layer_pixel{});
}

void page_dc::flush_layer() {
    if (!layer_.active) return;
    layer_.active = false;
    gdi_bitmap part(layer_.w, layer_.h);
    std::vector<gdi_rect> runs;
    bool holes = false;
    for (int32_t y = 0; y < layer_.h; ++y)
        for (int32_t x = 0; x < layer_.w;) {
            auto painted = [&](int32_t at) {
                const layer_pixel& p = layer_.at(at, y);
                return !(p.a == 0xFFFFFF && p.b == 0);
            };
            if (!painted(x)) {
                holes = true;
                ++x;
                continue;
            }
            int32_t end = x;
            for (; end < layer_.w && painted(end); ++end) {
                const layer_pixel& p = layer_.at(end, y);
                part.at(end, y) = 0xFF000000u | ((0xFFFFFF & p.a) ^ p.b);
            }
            runs.push_back({x, y, end, y + 1});
            x = end;
        }
    if (runs.empty()) return;
    std::vector<gdi_rect> painted;
    if (holes) {
        painted = gdi_region::from_rects(runs).rects();
        if (painted.size() > kPageDcMaxClipRects) painted.clear();
    }
    const std::string path = services_->keep_bitmap(part);
    if (path.empty()) return;
    const gdi_rectf d = layer_.dest;
    const std::string place = "moveto\t" + X(d.left) + "\t" + Y(d.top) + "\nplace\t" + W(d.width()) + "\t" +
                              W(d.height()) + "\t" + command_text(path) + "\t1\n";
    std::string body;
    if (painted.empty()) {
        body = place;
    } else {
        const double fx = d.width() / part.width, fy = d.height() / part.height;
        for (const gdi_rect& r : painted)
            body += "gsave\ncliprect\t" + X(d.left + r.left * fx) + "\t" + Y(d.top + r.top * fy) + "\t" +
                    X(d.left + r.right * fx) + "\t" + Y(d.top + r.bottom * fy) + "\n" + place + "grestore\n";
    }
    // Written within the clip it was drawn in.
    std::swap(state_.clip, layer_.clip);
    emit(body);
    std::swap(state_.clip, layer_.clip);
}

}  // namespace

bool emf_converted_by_records(const emf_file& file) {
    return emf_is_recorder_picture(file);
}

void emf_page_commands(std::string& out, const emf_file& file, float cx, float cy, float w, float h, int& pattern_base,
                       const emf_picture_services* services) {
    out.clear();
    page_dc dc(out, cx, cy, pattern_base, services);
    const gdi_rect dest{0, 0, gdi_round_clamped(w * kPageDcUnitsPerPoint, 1e9),
                        gdi_round_clamped(h * kPageDcUnitsPerPoint, 1e9)};
    std::string msg;
    const int patterns_before = pattern_base;
    emf_play(file, dc, dest, msg);
    dc.finish();
    if (!dc.mixed() || !services || !services->draw_picture || !services->keep_bitmap) return;
    // Pens and brushes mixed with what lies under them: the picture is placed
    // as the page's player draws it, at the commands' resolution (quarter
    // points), a very large picture at a coarser one.
    double dpi = 72 * kPageDcUnitsPerPoint;
    const double longest = std::max(double(dest.right), double(dest.bottom));
    if (longest > kPageDcMaxMixedPixels) dpi *= kPageDcMaxMixedPixels / longest;
    const int32_t pw = std::max(1, gdi_round_clamped(w * dpi / 72, 1e9)),
                  ph = std::max(1, gdi_round_clamped(h * dpi / 72, 1e9));
    gdi_bitmap drawn(pw, ph, 0xFFFFFFFF);
    gdi_device_caps caps;
    caps.dpi_x = caps.dpi_y = dpi;
    caps.mm_per_pixel_x = caps.mm_per_pixel_y = 25.4 / dpi;
    caps.width_px = pw;
    caps.height_px = ph;
    services->draw_picture(file, drawn, caps);
    for (uint32_t& px : drawn.pixels)
        px |= 0xFF000000u;
    const std::string path = services->keep_bitmap(drawn);
    if (path.empty()) return;
    pattern_base = patterns_before;
    out = "moveto\t" + cmd_num(cx) + "\t" + cmd_num(cy) + "\nplace\t" + cmd_num(w) + "\t" + cmd_num(h) + "\t" +
          command_text(path) + "\t1\n";
}
