#include "main/pdf/page_content.h"

#include <algorithm>
#include <cmath>

#include "main/pdf/pdf_commands.h"
#include "main/text/units.h"
#include "platform/text/text_encoding.h"

namespace {

constexpr double kDegree = 3.14159265 / 180;

std::string N(double v) {
    return cmd_num(v);
}

// The font and size the content has selected ("Tf"), which a restore takes
// back with the rest of the graphics state.
struct text_font {
    int font = -1;
    double size = 0;
};

struct gstate {
    double x = 0, y = 0, sx = 1, sy = 1, H = 0, line_width = 0;
    text_font tf;
    double tc = 0;  // the character spacing ("Tc") in force
    // The colour the last "RG" and "rg" set, empty when unknown: a colour set
    // again is not written again (the page texts set it before every run).
    std::string colour;
};

class interpreter {
  public:
    interpreter(std::string& out, const folioset_page& page, const content_fonts& fonts,
                const std::vector<image_entry>& images)
        : out_(out), page_(page), fonts_(fonts), images_(images) {
        gstate g;
        g.H = page.height;
        g.y = g.H;
        stack_.push_back(g);
    }

    int run(std::string& msg) {
        out_ = "q\n1 0 0 1 0 0 cm\n";
        std::vector<page_command> scratch;
        const std::vector<page_command>& lines = page_lines(page_, scratch);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int code = lines[i].code;
            if (code == CMD_UNKNOWN) {
                msg = "未対応のコマンド → \"" + std::string(lines[i].name(page_.text)) + "\"\n";
                return -1;
            }
            const int next = i + 1 < lines.size() ? lines[i + 1].code : 0;
            if (command(code, lines[i].operands(page_.text), next, msg) < 0) return -1;
        }
        // What the page left open is closed here.
        for (; open_ > 0; --open_)
            out_ += "Q\n";
        out_ += "Q\n";
        return 1;
    }

  private:
    gstate& g() { return stack_.back(); }
    double py(double y) { return g().H - y; }

    bool point(std::string_view ops, double& x, double& y) {
        float a = 0, b = 0;
        if (!parse_pair(ops, a, b)) {
            x = 0;
            y = 0;
            return false;
        }
        x = a;
        y = py(b);
        return true;
    }

    int command(int code, std::string_view ops, int next, std::string& msg) {
        std::vector<float>& v = numbers_;
        switch (code) {
            case CMD_GSAVE:
                out_ += "q\n";
                ++open_;
                if (stack_.size() < 100) stack_.push_back(g());
                else ++unsaved_;
                break;
            case CMD_GRESTORE:
                // A restore without its save would undo the page's own state.
                if (open_ == 0) break;
                out_ += "Q\n";
                --open_;
                // Past the depth kept the restored colour and font are not
                // known.
                if (unsaved_ > 0) {
                    --unsaved_;
                    g().colour.clear();
                    g().tf = {};
                    g().tc = -1;
                } else if (stack_.size() > 1) {
                    stack_.pop_back();
                }
                break;
            case CMD_TRANSLATE:
                if (parse_numbers(ops, 3, v)) {
                    cmd_put(out_, "1 0 0 1 ", num{v[0]}, " ", num{g().H - (v[2] + v[1])}, " cm\n");
                    g().H = v[2];
                    g().x = 0;
                    g().y = g().H;
                }
                break;
            case CMD_SCALE: {
                float a = 0, b = 0;
                if (!parse_pair(ops, a, b)) a = b = 0;
                g().sx = a;
                g().sy = b;
                cmd_put(out_, num{a}, " 0 0 ", num{b}, " 0 0 cm\n");
                break;
            }
            case CMD_SETFONT: {
                setfont_operands f;
                parse_setfont(ops, f);
                size_ = f.size;
                half_ = f.half_width;
                style_ = f.style;
                mode_ = f.mode;
                font_ = -1;
                for (std::size_t k = 0; k < fonts_.fonts->size(); ++k)
                    if ((*fonts_.fonts)[k].font_name == f.name) {
                        font_ = int(k);
                        break;
                    }
                break;
            }
            case CMD_MOVETO:
            case CMD_RMOVETO: {
                if (code == CMD_MOVETO) {
                    point(ops, g().x, g().y);
                } else {
                    float dx = 0, dy = 0;
                    if (!parse_pair(ops, dx, dy)) break;
                    g().x += dx;
                    g().y -= dy;
                }
                if (next != CMD_SHOW && next != CMD_ASHOW) cmd_put(out_, num{g().x}, " ", num{g().y}, " m\n");
                break;
            }
            case CMD_PLACE: {
                place_operands p;
                if (!parse_place(ops, p) || is_emf_file(p.file)) break;
                for (const image_entry& e : images_)
                    if (e.path == p.file) {
                        if (e.image_object >= 1)
                            cmd_put(out_, "q ", num{p.w}, " 0 0 ", num{p.h}, " ", num{g().x}, " ",
                                    num{g().y - p.h}, " cm /img", std::to_string(e.image_object), " Do Q\n");
                        break;
                    }
                break;
            }
            case CMD_SHOW: {
                if (font_ < 0) break;
                std::string_view text = command_field(ops, 0);
                float angle = 0;
                if (ops.find('\t') != std::string_view::npos && text_to_float(angle, command_field(ops, 1)) != 1)
                    angle = 0;
                if (angle == 0) {
                    show_text(text, 0, 0, g().x, g().y);
                } else {
                    const double a = angle * kDegree, s = std::sin(a), c = std::cos(a);
                    cmd_put(out_, "q\n1 0 0 1 ", num{g().x}, " ", num{g().y}, " cm\n", num{c}, " ", num{s},
                            " ", num{-s}, " ", num{c}, " ", num{0.88 * size_ * s}, " ",
                            num{0.88 * size_ * (1 - c)}, " cm\n");
                    // The font and spacing the turned text sets end with its
                    // restore, and so does what is known of them.
                    const gstate outside = g();
                    double x = 0, y = 0;
                    show_text(text, 0, 0, x, y);
                    out_ += "Q\n";
                    g() = outside;
                }
                break;
            }
            case CMD_ASHOW: {
                if (font_ < 0) break;
                std::size_t last = ops.rfind('\t');
                float dx = 0, dy = 0;
                if (last == std::string_view::npos || !parse_pair(ops.substr(0, last), dx, dy)) break;
                show_text(ops.substr(last + 1), dx, dy, g().x, g().y);
                break;
            }
            case CMD_SETLINEWIDTH:
                if (parse_numbers(ops, 1, v)) {
                    cmd_put(out_, num{v[0]}, " w\n");
                    g().line_width = v[0];
                }
                break;
            case CMD_LINETO:
            case CMD_PATHTO:
                point(ops, g().x, g().y);
                cmd_put(out_, num{g().x}, " ", num{g().y}, (code == CMD_LINETO ? " l\nS\n" : " l\n"));
                break;
            case CMD_RLINETO:
            case CMD_RPATHTO: {
                float dx = 0, dy = 0;
                if (!parse_pair(ops, dx, dy)) break;
                g().x += dx;
                g().y -= dy;
                cmd_put(out_, num{g().x}, " ", num{g().y}, (code == CMD_RLINETO ? " l\nS\n" : " l\n"));
                break;
            }
            case CMD_RECTANGLE: {
                float w = 0, h = 0;
                if (!parse_pair(ops, w, h) || w <= 0 || h <= 0) break;
                const double x = g().x, y = g().y;
                cmd_put(out_, num{x}, " ", num{y}, " m\n", num{x + w}, " ", num{y}, " l\n", num{x + w}, " ",
                        num{y - h}, " l\n", num{x}, " ", num{y - h}, " l\ns\n");
                break;
            }
            case CMD_SETRGBCOLOR: {
                std::vector<int32_t> c;
                if (split_ints(c, ops, 3, '\t') == 3) std::copy(c.begin(), c.end(), rgb_);
                break;
            }
            case CMD_SETRGBCOLOR2:
                if (parse_numbers(ops, 3, v)) {
                    std::string c = N(v[0]) + " " + N(v[1]) + " " + N(v[2]);
                    if (c == g().colour) break;
                    cmd_put(out_, c, " RG\n", c, " rg\n");
                    g().colour = std::move(c);
                }
                break;
            case CMD_FRECTANGLE: {
                g().colour.clear();
                cmd_put(out_, num{((rgb_[0] + rgb_[1] + rgb_[2]) / 3) / 255.0}, " g\n");
                float w = 0, h = 0;
                if (parse_pair(ops, w, h) && w > 0 && h > 0) {
                    const double x = g().x, y = g().y;
                    cmd_put(out_, num{x}, " ", num{y}, " m\n", num{x + w}, " ", num{y}, " l\n", num{x + w},
                            " ", num{y - h}, " l\n", num{x}, " ", num{y - h}, " l\nf 0 g\n");
                }
                break;
            }
            case CMD_POLYGON: {
                polygon_operands p;
                parse_polygon(ops, p);
                if (p.xy.size() < 4) break;
                if (p.style == 0) {
                    polygon_path(p.xy);
                    out_ += "f\n";
                }
                polygon_path(p.xy);
                out_ += "S\n";
                break;
            }
            case CMD_ELLIPSE:
                if (parse_numbers(ops, 7, v)) {
                    if (v[4] >= 0 && v[5] >= 0 && v[6] >= 0) {
                        ellipse_path(v[0], v[1], v[2], v[3]);
                        cmd_put(out_, "h q ", num{v[4]}, " ", num{v[5]}, " ", num{v[6]}, " rg f Q\n");
                    }
                    ellipse_path(v[0], v[1], v[2], v[3]);
                    out_ += "h S\n";
                }
                break;
            case CMD_ARC:
                if (parse_numbers(ops, 8, v) && arc(v, msg) < 0) return -1;
                break;
            case CMD_SETDASH: {
                std::size_t tab = ops.find('\t');
                if (tab != std::string_view::npos)
                    cmd_put(out_, ops.substr(0, tab), " ", ops.substr(tab + 1), " d\n");
                break;
            }
            case CMD_PAINTRECT: {
                float w = 0, h = 0;
                if (!parse_pair(ops, w, h)) break;
                const double x = g().x, y = g().y;
                cmd_put(out_, num{x + w}, " ", num{y}, " l\n", num{x + w}, " ", num{y - h}, " l\n", num{x},
                        " ", num{y - h}, " l\nh f\n");
                break;
            }
            case CMD_SETGRAY:
                g().colour.clear();
                cmd_put(out_, ops, " g\n", ops, " G\n");
                break;
            case CMD_SETLINECAP:
                cmd_put(out_, ops, " J\n");
                break;
            case CMD_SETLINEJOIN:
                cmd_put(out_, ops, " j\n");
                break;
            case CMD_SETMITERLIMIT:
                cmd_put(out_, ops, " M\n");
                break;
            case CMD_STROKE:
                out_ += "S\n";
                break;
            case CMD_CLOSEPATH:
                out_ += "h\n";
                break;
            case CMD_FILL:
                out_ += "f\n";
                break;
            case CMD_FILL2:
                out_ += "f*\n";
                break;
            case CMD_PAINTRGN:
                g().colour.clear();
                if (parse_numbers(ops, 5, v))
                    cmd_put(out_, "/cs1 cs /P", std::to_string(int(v[0])), " scn\n");
                break;
            case CMD_CLIPRECT:
                if (parse_numbers(ops, 4, v)) {
                    const double H = g().H;
                    cmd_put(out_, num{v[0]}, " ", num{H - v[3]}, " m\n", num{v[0]}, " ", num{H - v[1]},
                            " l\n", num{v[2]}, " ", num{H - v[1]}, " l\n", num{v[2]}, " ", num{H - v[3]},
                            " l\nh W n\n");
                }
                break;
            case CMD_ROTATE:
                if (parse_numbers(ops, 1, v)) {
                    const double a = v[0] * kDegree, s = std::sin(a), c = std::cos(a), H = g().H;
                    cmd_put(out_, num{c}, " ", num{s}, " ", num{-s}, " ", num{c}, " ", num{H * s}, " ",
                            num{H * (1 - c)}, " cm\n");
                }
                break;
            default:
                break;
        }
        return 0;
    }

    void polygon_path(const std::vector<float>& xy) {
        cmd_put(out_, num{xy[0]}, " ", num{py(xy[1])}, " m\n");
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2)
            cmd_put(out_, num{xy[i]}, " ", num{py(xy[i + 1])}, " l\n");
        out_ += "h\n";
    }

    void ellipse_path(double x1, double y1, double x2, double y2) {
        const double kx = 0.55228 * (x2 - x1) / 2, ky = 0.55228 * (y2 - y1) / 2, cx = x1 + (x2 - x1) / 2;
        const double T = py(y1), B = py(y2), C = py(y1 + (y2 - y1) / 2);
        auto curve = [&](double a, double b, double c, double d, double e, double f) {
            cmd_put(out_, num{a}, " ", num{b}, " ", num{c}, " ", num{d}, " ", num{e}, " ", num{f}, " c\n");
        };
        cmd_put(out_, num{x1}, " ", num{C}, " m\n");
        curve(x1, C + ky, cx - kx, T, cx, T);
        curve(cx + kx, T, x2, C + ky, x2, C);
        curve(x2, C - ky, cx + kx, B, cx, B);
        curve(cx - kx, B, x1, C - ky, x1, C);
    }

    int arc(const std::vector<float>& v, std::string& msg) {
        const double x1 = v[0], y1 = py(v[1]), x2 = v[2], y2 = py(v[3]);
        const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
        auto angle = [&](double px, double pyy) { return std::atan2(pyy - cy, px - cx) * 180 / 3.1415927; };
        const double start = angle(v[4], py(v[5])), end = angle(v[6], py(v[7]));
        const double sweep = end - start;
        int n = std::fabs(sweep) <= 90 ? 1 : int(std::ceil(std::fabs(sweep) / 90));
        if (n > 10) {
            msg = "Too many control points of arc";
            return -1;
        }
        const double step = sweep / n;
        for (int i = 0; i < n; ++i) {
            const double a0 = (start + i * step) * kDegree, a1 = (start + (i + 1) * step) * kDegree;
            const double s = step * kDegree;
            double k = std::fabs((1 - std::cos(s / 2)) * 1.3333334 / std::sin(s / 2));
            if (!std::isfinite(k)) k = 0;
            if (step <= 0) k = -k;
            cmd_put(out_, num{cx + rx * std::cos(a0)}, " ", num{cy + ry * std::sin(a0)}, " m\n");
            cmd_put(out_, num{cx + rx * (std::cos(a0) - k * std::sin(a0))}, " ",
                    num{cy + ry * (std::sin(a0) + k * std::cos(a0))}, " ",
                    num{cx + rx * (std::cos(a1) + k * std::sin(a1))}, " ",
                    num{cy + ry * (std::sin(a1) - k * std::cos(a1))}, " ", num{cx + rx * std::cos(a1)}, " ",
                    num{cy + ry * std::sin(a1)}, " c\nS\n");
        }
        return 0;
    }

    void show_text(std::string_view text, double dx, double dy, double& x, double& y) {
        std::string ignored;
        std::optional<std::u16string> units = utf8_to_ucs2_strict(text, ignored);
        if (!units) return;
        for (char16_t u : *units) {
            // A character the font lacks is drawn in its fallback face.
            std::size_t font = std::size_t(font_);
            int k = fonts_.find(font, u, mode_);
            if (const int fb = fonts_.fallback(font, u); fb >= 0)
                if (const int kb = fonts_.find(std::size_t(fb), u, mode_); kb > 0) {
                    font = std::size_t(fb);
                    k = kb;
                }
            const pdf_font_use& f = (*fonts_.fonts)[font];
            const used_char& c = f.chars[std::size_t(k)];
            if (u != u'\t' && u != u' ' && u != 0xA0 && u != 0x3000) glyph(font, c, x, y);
            const double a = c.advance / double(f.units_per_em > 0 ? f.units_per_em : 1000) * size_;
            if (mode_ == WRITING_VERTICAL) {
                x += dx;
                y -= a + dy;
            } else {
                x += a + dx;
                y -= dy;
            }
        }
    }

    // One glyph at its baseline origin. Italic glyphs are slanted and bold
    // glyphs thickened as the screen's text drawing makes its synthetic
    // styles: a shear of tan 12 degrees about the baseline, and the outline
    // grown by a twenty-fourth of the em to the right and upwards (text
    // rendering mode 2, filled and stroked once with that line width and
    // moved by half of it, so that the text copies out once).
    void glyph(std::size_t font, const used_char& c, double x, double y) {
        const pdf_font_use& f = (*fonts_.fonts)[font];
        const bool bold = (style_ & FONT_BOLD) != 0;
        if (bold) {
            x += size_ / 48;
            y += size_ / 48;
        }
        // Appended piece by piece: this runs once a glyph. A glyph right
        // after another of the same look stays in its text object (each sets
        // its own matrix).
        const bool continued = text_end_ == out_.size() && text_bold_ == bold && text_end_ >= close_length();
        if (continued) {
            out_.resize(text_end_ - close_length());
            // Inside the reopened bold run its own font is in force.
            if (bold) g().tf = run_tf_, g().tc = run_tc_;
        } else {
            if (bold) {
                tf_saved_ = g().tf;
                tc_saved_ = g().tc;
                out_ += "q\n";
                append_num(out_, size_ / 24);
                out_ += " w 1 j\nBT\n2 Tr\n";
            } else {
                out_ += "BT\n";
            }
            text_bold_ = bold;
        }
        if (g().tf.font != int(font) || g().tf.size != size_) {
            cmd_put(out_, "/F", std::to_string(font + 1), " ");
            append_num(out_, size_);
            out_ += " Tf\n";
            g().tf = {int(font), size_};
        }
        const double scale = half_ != 0 && size_ != 0 ? 2 * half_ / size_ : 1;
        const bool plain = scale == 1 && !(style_ & FONT_ITALIC);
        // An upright glyph of unit scale after another in the same text
        // object moves from it ("Td" from the line's start, which the last
        // glyph set); any other sets its whole matrix.
        if (plain && continued && line_plain_) {
            append_num(out_, x - line_x_);
            out_ += ' ';
            append_num(out_, y - line_y_);
            out_ += " Td\n";
        } else {
            append_num(out_, scale);
            out_ += (style_ & FONT_ITALIC) ? " 0 0.2126 1 " : " 0 0 1 ";
            append_num(out_, x);
            out_ += ' ';
            append_num(out_, y);
            out_ += " Tm\n";
        }
        line_plain_ = plain;
        line_x_ = x;
        line_y_ = y;
        // The character spacing of the language, set when it changes.
        const double spacing = f.language == 1041 ? 0.75 * size_ : 0;
        if (g().tc != spacing) {
            append_num(out_, spacing);
            out_ += " Tc\n";
            g().tc = spacing;
        }
        out_ += '(';
        if (fonts_.lookups[font].cid) {
            out_ += pdf_escape_octal(uint8_t(c.glyph >> 8));
            out_ += pdf_escape_octal(uint8_t(c.glyph));
        } else {
            out_ += pdf_escape_char(c.code);
        }
        out_ += bold ? ")Tj\nET\nQ\n" : ")Tj\nET\n";
        // The restore after a bold run takes the font back to what it was.
        if (bold) {
            run_tf_ = g().tf;
            run_tc_ = g().tc;
            g().tf = tf_saved_;
            g().tc = tc_saved_;
        }
        text_end_ = out_.size();
    }
    std::size_t close_length() const { return text_bold_ ? 5 : 3; }

    std::string& out_;
    const folioset_page& page_;
    const content_fonts& fonts_;
    const std::vector<image_entry>& images_;
    std::vector<gstate> stack_;
    std::vector<float> numbers_;  // the operands of the command at hand
    int open_ = 0;
    std::size_t text_end_ = 0;  // where the last glyph's "ET" (and "Q" of a bold run) ended
    bool text_bold_ = false;    // the last text object is a bold run's
    text_font tf_saved_;        // the font in force before the bold run's save
    text_font run_tf_;          // the font in force inside the last bold run
    double tc_saved_ = 0, run_tc_ = 0;  // the character spacing likewise
    bool line_plain_ = false;   // the last glyph's matrix is a translation
    double line_x_ = 0, line_y_ = 0;  // and its origin
    int unsaved_ = 0;  // saves past the kept depth, not yet restored
    int font_ = -1;
    double size_ = 10.5, half_ = 0;
    int style_ = FONT_REGULAR, mode_ = WRITING_HORIZONTAL;
    int32_t rgb_[3] = {0, 0, 0};
};

}  // namespace

void content_fonts::prepare() {
    lookups.clear();
    for (const pdf_font_use& f : *fonts) {
        lookup l;
        l.cid = shown_by_glyph(f);
        for (std::size_t k = 1; k < f.chars.size(); ++k) {
            const used_char& c = f.chars[k];
            if (c.vertical == 0 || c.vertical == WRITING_HORIZONTAL) l.horizontal.push_back({c.code, int(k)});
            if (c.vertical == 0 || c.vertical == WRITING_VERTICAL) l.vertical.push_back({c.code, int(k)});
        }
        // The first entry of a code wins.
        for (auto* v : {&l.horizontal, &l.vertical})
            std::stable_sort(v->begin(), v->end(), [](auto& a, auto& b) { return a.first < b.first; });
        l.fallbacks = f.fallbacks;
        std::stable_sort(l.fallbacks.begin(), l.fallbacks.end(), [](auto& a, auto& b) { return a.first < b.first; });
        lookups.push_back(std::move(l));
    }
}

int content_fonts::find(std::size_t font, uint16_t code, int mode) const {
    const auto& v = mode == WRITING_VERTICAL ? lookups[font].vertical : lookups[font].horizontal;
    auto it = std::lower_bound(v.begin(), v.end(), code, [](const auto& e, uint16_t c) { return e.first < c; });
    return it != v.end() && it->first == code ? it->second : 0;
}

int content_fonts::fallback(std::size_t font, uint16_t code) const {
    const auto& v = lookups[font].fallbacks;
    auto it = std::lower_bound(v.begin(), v.end(), code, [](const auto& e, uint16_t c) { return e.first < c; });
    return it != v.end() && it->first == code ? it->second : -1;
}

int write_page_content(std::string& out, const folioset_page& page, const content_fonts& fonts,
                       const std::vector<image_entry>& images, std::string& msg) {
    return interpreter(out, page, fonts, images).run(msg);
}

std::string pdf_escape_octal(uint8_t b) {
    if (b < 0x20 || b == '(' || b == ')' || b == '<' || b == '>' || b == '\\') {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\%03o", b);
        return buf;
    }
    return std::string(1, char(b));
}

std::string pdf_escape_char(uint16_t code) {
    if (code == '(') return "\\050";
    if (code == ')') return "\\051";
    if (code == '\\') return "\\134";
    if (code >= 160 && code <= 255) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\%03o", code);
        return buf;
    }
    std::u16string u(1, char16_t(code));
    std::string s;
    if (code < 0x80) s += char(code);
    else if (code < 0x800) {
        s += char(0xC0 | (code >> 6));
        s += char(0x80 | (code & 0x3F));
    } else {
        s += char(0xE0 | (code >> 12));
        s += char(0x80 | ((code >> 6) & 0x3F));
        s += char(0x80 | (code & 0x3F));
    }
    return s;
}
