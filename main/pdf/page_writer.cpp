// The page command writer: one composed page, walked through the layout
// access, as page command text. Text runs with their fonts and colours,
// images, formula and figure parts, rules, box and table borders with their
// diagonals, cell backgrounds, and the nested lists of cells, boxes and
// character runs, which it writes by calling itself.
#include <cmath>

#include "main/compose/frame_types.h"
#include "main/compose/markup_helpers.h"
#include "main/pdf/output_pdf.h"
#include "main/pdf/pdf_commands.h"
#include "main/pdf/pdf_images.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kMaxDepth = 16;

void put_colour_line(std::string& out, double r, double g, double b) {
    cmd_put(out, "setrgbcolor2\t", fix2{r}, '\t', fix2{g}, '\t', fix2{b}, "\r\n");
}

std::string colour_line(double r, double g, double b) {
    std::string s;
    put_colour_line(s, r, g, b);
    return s;
}

void put_place_line(std::string& out, double x, double y, double w, double h, const std::string& path) {
    cmd_put(out, "moveto\t", fix2{x}, '\t', fix2{y}, "\r\nplace\t", fix2{w}, '\t', fix2{h}, '\t', path,
            "\t1\r\n");
}

// Text from the document as one operand (command_text), appended.
void put_command_text(std::string& out, std::string_view text) {
    for (char c : text)
        if (c != '\t' && c != '\r' && c != '\n') out += c;
}

}  // namespace

pdf_export_settings pdf_settings_of_view(const page_view& view) {
    pdf_export_settings s;
    s.answer_filter = view.hide_explanations ? 1 : 0;
    s.answer_sheet_filter = view.hide_answers ? 1 : 0;
    s.print_head_flag = view.problems_output ? 1 : 0;
    s.display_state = view.display_state;
    s.column_count = view.column_count;
    return s;
}

class page_walk {
  public:
    page_walk(COutputPdf& owner, std::string& buf, const FCAccess& access, const pdf_export_settings& settings,
              int32_t ox, int32_t oy, int depth, int head_kind, int head_count)
        : o_(owner), b_(buf), a_(access), s_(settings), ox_(ox), oy_(oy), fx_(ox), fy_(oy), depth_(depth),
          head_kind_arg_(head_kind), head_kind_(head_kind), head_count_(head_count) {}

    // A walk that writes nothing of the page's content and stops, with
    // kPageShowsContent, at the first character, picture, part, table or box
    // the page draws (its page number and column rules not counted).
    static constexpr int kPageShowsContent = 1;
    void probe_only() { probe_ = true; }

    int run(int first) {
        if (depth_ > kMaxDepth) return 0;
        b_ += "gsave\r\nsetlinewidth\t0.34\r\n";
        const int limit = a_.SegmentCount();
        int steps = 0;
        for (int i = first; i >= 0 && steps <= limit; i = a_.NextSegment(i), ++steps) {
            fseg* s = a_.GetSegment(i);
            if (!s) break;
            if (int r = segment(i, *s); r != 0) return r;
            if (b_.size() + 1 > kMaxPageCommands) return PDF_PAGE_OVERFLOW;
        }
        b_ += "grestore\r\n";
        return b_.size() + 1 > kMaxPageCommands ? PDF_PAGE_OVERFLOW : 0;
    }

  private:
    bool explanations_hidden() const { return s_.answer_filter == 1; }
    bool answers_hidden() const { return s_.answer_sheet_filter == 1; }
    bool both_hidden() const { return explanations_hidden() && answers_hidden(); }
    bool problem_view() const { return s_.display_state == DISPLAY_PROBLEM; }

    // Whether a segment of the current frame is shown, by the frame's type
    // and the view's hide switches, as the page drawing decides it: an
    // all-answers heading with both switches off is left out while problems
    // are printed (and with it the page numbers after it), and shown when
    // only the answers are.
    bool visible() {
        if (hidden_) return false;
        const int32_t t = type_;
        if (!problem_view()) {
            if (explanations_hidden() && is_explanation_frame(t)) return false;
            if (answers_hidden() && is_answer_frame(t)) return false;
            if (both_hidden() && t == FRAME_ZENKAITO) {
                if (s_.print_head_flag) {
                    nombre_suppressed_ = true;
                    return false;
                }
                all_answers_shown_ = true;
            }
        }
        if (t == FRAME_NOMBRE && nombre_suppressed_) return false;
        if (t == FRAME_ZENKAITO) all_answers_shown_ = true;
        return true;
    }

    int segment(int i, fseg& s) {
        const int32_t kind = fseg_base_kind(s.kind);
        s.nest_depth = depth_;
        if (kind == FSEG_FRAME) {
            frame(i, s);
            return 0;
        }
        if (kind == FSEG_PEN) {
            pen(s);
            return 0;
        }
        if (!visible()) return 0;
        if (probe_) {
            const bool drawn = kind == FSEG_CHAR ? s.chr.codes[0] != kParaEndMark
                                                 : kind == FSEG_IMAGE || kind == FSEG_FORMULA || kind == FSEG_FIGURE ||
                                                       kind == FSEG_TABLE || kind == FSEG_BOX || kind == FSEG_JIDORI;
            return drawn && type_ != FRAME_NOMBRE ? kPageShowsContent : 0;
        }
        if (kind == FSEG_LINE) {
            line_ = i;
            return 0;
        }
        s.line_index = line_;
        switch (kind) {
            case FSEG_CHAR: return character(i, s);
            case FSEG_IMAGE: return image(s);
            case FSEG_FORMULA:
            case FSEG_FIGURE: part(s); return 0;
            case FSEG_TABLE: return table(s);
            case FSEG_BOX:
            case FSEG_JIDORI: return group(s, kind);
            default: return 0;
        }
    }

    void frame(int i, const fseg& s) {
        fx_ = ox_ + s.x;
        fy_ = oy_ + s.y;
        type_ = s.frame.frame_type;
        mondai_id_ = s.frame.mondai_id;
        if (type_ == FRAME_NOMBRE) {
            ++nombre_count_;
            hidden_ = 0;
        } else {
            hidden_ = s.frame.hidden;
        }
        if (type_ == FRAME_PTHEADER || type_ == FRAME_ZENKAITO) {
            const int32_t counted = s_.print_head_flag ? FRAME_PTHEADER : FRAME_ZENKAITO;
            int n = 0;
            for (int k = 0; k <= i; ++k) {
                const fseg* f = a_.GetSegment(k);
                if (f && fseg_base_kind(f->kind) == FSEG_FRAME && f->frame.frame_type == counted) ++n;
            }
            head_count_ = n;
            head_kind_ = type_ == FRAME_PTHEADER ? HEAD_KIND_QUESTION : HEAD_KIND_ANSWER;
        } else if (head_kind_arg_ == 0) {
            head_kind_ = HEAD_KIND_BODY;
        }
        if (hidden_) return;
        if (!problem_view() && both_hidden() && all_answers_shown_ && nombre_count_ > 1) nombre_suppressed_ = true;
        background(s);
    }

    // The frame's background colour fills the frame part's rectangle before
    // its text; a frame without one (0, 0, 0) has none.
    void background(const fseg& s) {
        const fseg_frame& f = s.frame;
        if ((f.bg_r | f.bg_g | f.bg_b) == 0) return;
        const double x0 = fx_ / 100.0, y0 = fy_ / 100.0, x1 = (fx_ + s.width) / 100.0, y1 = (fy_ + s.height) / 100.0;
        cmd_put(b_, "gsave\r\n", colour_line(f.bg_r / 255.0, f.bg_g / 255.0, f.bg_b / 255.0), "moveto\t",
                fix2{x0}, "\t", fix2{y0}, "\r\npathto\t", fix2{x1}, "\t", fix2{y0}, "\r\npathto\t", fix2{x1},
                "\t", fix2{y1}, "\r\npathto\t", fix2{x0}, "\t", fix2{y1},
                "\r\nclosepath\r\nfill\r\ngrestore\r\n");
    }

    // A nested list at an origin, horizontally scaled by its head's scale.
    int nested(int first, int32_t x, int32_t y, int32_t height) {
        const fseg* head = a_.GetSegment(first);
        const int32_t scale = head && fseg_base_kind(head->kind) == FSEG_FRAME ? head->frame.scale : 100;
        int r;
        if (scale > 0 && scale != 100) {
            cmd_put(b_, "gsave\r\ntranslate\t", fix2{x / 100.0}, "\t", fix2{y / 100.0}, "\t",
                    fix2{height / 100.0}, "\r\nscale\t", num{scale / 100.0}, "\t1.0\r\n");
            r = page_walk(o_, b_, a_, s_, 0, 0, depth_ + 1, head_kind_, head_count_).run(first);
            b_ += "grestore\r\n";
        } else {
            r = page_walk(o_, b_, a_, s_, x, y, depth_ + 1, head_kind_, head_count_).run(first);
        }
        setfont_.clear();
        return r;
    }

    int character(int i, fseg& s) {
        (void)i;
        const fseg_char& c = s.chr;
        const std::u16string codes = a_.GetSegmentText(s);
        const int32_t x0 = fx_ + s.x, y0 = fy_ + s.y;
        // The list the character holds: a ruby, an enclosure, a scaled run.
        const fseg* head = s.anchor > 0 ? a_.GetSegment(s.anchor) : nullptr;
        if (head && fseg_base_kind(head->kind) != FSEG_NEST) head = nullptr;
        const int child = head ? s.anchor + 1 : -1;
        const bool mark = c.char_count > 0 && c.codes[0] == kParaEndMark;
        if (!mark && !codes.empty() && codes[0] != u'\t') {
            put_colour_line(b_, (c.colour & 0xFF) / 255.0, ((c.colour >> 8) & 0xFF) / 255.0,
                            ((c.colour >> 16) & 0xFF) / 255.0);
            const fseg_char& f = c;
            const double size = f.font_size / 100.0;
            // The line is made in a buffer kept between characters: most
            // characters set the font the one before set.
            std::string& sf = setfont_line_;
            sf.assign("setfont\t");
            if (const fcmini_ctx* ctx = a_.context();
                ctx && f.font >= 0 && std::size_t(f.font) < ctx->fonts.size())
                put_command_text(sf, ctx->fonts[std::size_t(f.font)].face);
            cmd_put(sf, '\t', fix2{size}, '\t',
                    f.bold && f.italic ? "bolditalic"
                    : f.bold           ? "bold"
                    : f.italic         ? "italic"
                                       : "normal",
                    "\r\n");
            if (sf != setfont_) {
                b_ += sf;
                setfont_ = sf;
            }
            const bool compressed = (uint32_t(f.enc_scale) >> 16) > 0;
            double r = f.font_size > 0 ? double(f.char_width) / f.font_size : 1;
            if ((f.shift_y != 0 && f.char_width != f.font_size) || (compressed && f.enc_shift != 0)) r = 1;
            if (compressed) r *= (f.enc_scale & 0xFFFF) / 100.0;
            const int32_t v = compressed ? f.enc_shift : f.shift_y;
            std::string& text = text_;
            text.clear();
            put_command_text(text, ucs2_to_utf8(codes));
            const bool show = !(child > 0 && codes[0] == 0x3000);
            if (std::fabs(r - 1) < 1e-6) {
                int32_t x = x0;
                if (f.pair_class == 1 && f.x_shift != 0 && f.object_link <= 0) x += f.x_shift;
                cmd_put(b_, "moveto\t", fix2{x / 100.0}, "\t", fix2{(y0 + v) / 100.0 + 0.88 * size}, "\r\n");
                if (show) cmd_put(b_, "show\t", text, "\r\n");
            } else {
                cmd_put(b_, "gsave\r\ntranslate\t", fix2{x0 / 100.0}, "\t", fix2{y0 / 100.0}, "\t", num{size},
                        "\r\nscale\t", num{r}, "\t1.0\r\nmoveto\t0.0\t", num{v / 100.0 + 0.88 * size},
                        "\r\n");
                if (show) cmd_put(b_, "show\t", text, "\r\n");
                b_ += "grestore\r\n";
            }
        }
        if (child > 0 && a_.GetSegment(child)) return nested(child, x0, y0, s.height);
        return 0;
    }

    int image(const fseg& s) {
        std::string name;
        std::filesystem::path path;
        if (a_.GetImagePath(name, s, mondai_id_, path, head_kind_, head_count_) < 0) return 0;
        std::string msg;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return 0;
        const int r = check_pdf_image(path, msg);
        if (r == PDF_IMAGE_TOO_LARGE || r == PDF_IMAGE_NO_MEMORY) return r;
        const int32_t x0 = fx_ + s.x, y0 = fy_ + s.y;
        put_place_line(b_, x0 / 100.0, y0 / 100.0, s.width / 100.0, s.height / 100.0, path.string());
        return 0;
    }

    void part(const fseg& s) {
        std::filesystem::path path;
        if (a_.GetPartMetafilePath(head_count_, s, path, head_kind_) < 0) return;
        const int32_t x0 = fx_ + s.x, y0 = fy_ + s.y;
        b_ += "grestore\r\ngsave\r\n";
        put_place_line(b_, x0 / 100.0, y0 / 100.0, s.width / 100.0, s.height / 100.0, path.string());
        b_ += "grestore\r\ngsave\r\n";
        setfont_.clear();
    }

    // Whether a rule (an underline or a column rule) is drawn, by the
    // page drawing's own rules for them: the headers and footers of hidden
    // explanations and answers lose theirs, linked rules after the first of
    // an answers-only print with both switches off, the column rules past
    // those of the page's columns, and horizontal rules of hidden
    // explanations, answers and all-answers headings.
    bool rule_shown(fseg& s) {
        if (hidden_) return false;
        const int32_t t = type_;
        if (!problem_view()) {
            if (explanations_hidden() && t >= FRAME_B_AN_HEADER && t <= FRAME_S_AN_FOOTER) return false;
            if (answers_hidden() && t >= FRAME_B_KO_HEADER && t <= FRAME_S_KO_FOOTER) return false;
        }
        if (s.next > 0 && ++linked_rules_ > 1 && !problem_view() && both_hidden() && all_answers_shown_ &&
            !s_.print_head_flag)
            return false;
        if (s.kind == FSEG_COLUMN_RULE) {
            ++column_rules_;
            if (page_count_ < 0) page_count_ = a_.CountPages();
            if (page_count_ > 0 && s_.column_count > 1 && column_rules_ > page_count_ * (s_.column_count - 1))
                return false;
        }
        if (t == FRAME_NOMBRE && nombre_suppressed_) return false;
        if (t == FRAME_ZENKAITO) all_answers_shown_ = true;
        s.line_index = line_;
        const bool hide_horizontal = (t == FRAME_KAITO && explanations_hidden() && !answers_hidden()) ||
                                     (t == FRAME_KOTAE && answers_hidden() && !explanations_hidden()) ||
                                     ((t == FRAME_KAITO || t == FRAME_ZENKAITO || t == FRAME_KOTAE) && both_hidden());
        return s.width == 0 || !hide_horizontal;
    }

    void pen(fseg& s) {
        if (!rule_shown(s)) return;
        const double x0 = (fx_ + s.x) / 100.0, y0 = (fy_ + s.y) / 100.0;
        const double x1 = x0 + s.width / 100.0, y1 = y0 + s.height / 100.0;
        const double xe = s.width == 0 ? x0 : x1;
        const int style = s.pen.pen_style;
        cmd_put(b_, "gsave\r\nsetlinewidth\t0.34\r\n", colour_line(0, 0, 0), "setlinecap\t1\r\n");
        // The dashes of the page's dashed lines: 9 and 2 pixels for a
        // dashed rule, 2 and 2 for a dotted one, at 96 dpi.
        if (style == 3) b_ += "setdash\t[6.75 1.5]\t0\r\n";
        if (style == 2) b_ += "setdash\t[1.5 1.5]\t0\r\n";
        auto stroke = [&](double ax, double ay, double bx, double by) {
            cmd_put(b_, "moveto\t", fix2{ax}, "\t", fix2{ay}, "\r\nlineto\t", fix2{bx}, "\t", fix2{by},
                    "\r\n");
        };
        if (style == 0 || style == 2 || style == 3) {
            stroke(x0, y0, xe, y1);
        } else if (style == 1) {
            stroke(x0, y0 - 0.54, xe, y1 - 0.54);
            stroke(x0, y0 + 0.54, xe, y1 + 0.54);
        } else if (style == 4) {
            const int n = int((x1 - x0) / 0.75);
            const double wave[4] = {0, -0.75, 0, 0.75};
            for (int k = 0; k < n; ++k)
                stroke(x0 + 0.75 * k, y0 + wave[k % 4], x0 + 0.75 * (k + 1), y0 + wave[(k + 1) % 4]);
        }
        if (style == 2 || style == 3) b_ += "setdash\t[]\t0\r\n";
        b_ += "grestore\r\n";
    }

    int table(const fseg& s) {
        const int32_t x0 = fx_ + s.x, y0 = fy_ + s.y;
        const fseg_table& t = s.table;
        const int sides[6] = {t.top_rule, t.right_rule, t.bottom_rule, t.left_rule, 0, 0};
        WriteBoxRules(b_, x0 / 100.0, y0 / 100.0, (x0 + s.width) / 100.0, (y0 + s.height) / 100.0, sides, FSEG_TABLE);
        const int limit = a_.SegmentCount();
        const fcmini_ctx* ctx = a_.context();
        int steps = 0;
        for (int c = t.first_cell; c >= 0 && steps++ <= limit;) {
            const fseg* cell = a_.GetSegment(c);
            if (!cell || fseg_base_kind(cell->kind) != FSEG_CELL) break;
            if (cell->cell.bg_colour >= 0) {
                const double cx0 = (x0 + cell->x) / 100.0, cy0 = (y0 + cell->y) / 100.0;
                const double cx1 = cx0 + cell->width / 100.0, cy1 = cy0 + cell->height / 100.0;
                int32_t v[5] = {};
                const int32_t k = cell->cell.bg_colour;
                if (ctx && k < 2000 && std::size_t(k) < ctx->style_keys.size()) parse_style_key(v, ctx->style_keys[std::size_t(k)].key);
                cmd_put(b_, "gsave\r\nmoveto\t", fix2{cx0}, "\t", fix2{cy0}, "\r\npathto\t", fix2{cx1}, "\t",
                        fix2{cy0}, "\r\npathto\t", fix2{cx1}, "\t", fix2{cy1}, "\r\npathto\t", fix2{cx0},
                        "\t", fix2{cy1}, "\r\nclosepath\r\n",
                        colour_line(v[1] / 255.0, v[2] / 255.0, v[3] / 255.0), "fill\r\ngrestore\r\n");
            }
            c = cell->cell.next_cell;
        }
        steps = 0;
        for (int c = t.first_cell; c >= 0 && steps++ <= limit;) {
            const fseg* cell = a_.GetSegment(c);
            if (!cell || fseg_base_kind(cell->kind) != FSEG_CELL) break;
            const int32_t cx = x0 + cell->x, cy = y0 + cell->y;
            if (a_.GetSegment(c + 1))
                if (int r = nested(c + 1, cx, cy, cell->height); r != 0) return r;
            const fseg_cell& k = cell->cell;
            const int cs[6] = {k.top_rule, k.right_rule, k.bottom_rule, k.left_rule, k.diag1_rule, k.diag2_rule};
            WriteBoxRules(b_, cx / 100.0, cy / 100.0, (cx + cell->width) / 100.0, (cy + cell->height) / 100.0, cs,
                          FSEG_TABLE);
            c = cell->cell.next_cell;
        }
        setfont_.clear();
        return 0;
    }

    int group(const fseg& s, int32_t kind) {
        const int32_t x0 = fx_ + s.x, y0 = fy_ + s.y;
        if (s.anchor > 0 && a_.GetSegment(s.anchor + 1))
            if (int r = nested(s.anchor + 1, x0, y0, s.height); r != 0) return r;
        if (kind == FSEG_BOX) {
            const int32_t st = s.box.top_rule;
            // A box is drawn with one style all round, as the page shows it.
            const int sides[6] = {st, st, st, st, 0, 0};
            WriteBoxRules(b_, x0 / 100.0, y0 / 100.0, (x0 + s.width) / 100.0, (y0 + s.height) / 100.0, sides, FSEG_BOX);
        }
        setfont_.clear();
        return 0;
    }

    COutputPdf& o_;
    std::string& b_;
    const FCAccess& a_;
    const pdf_export_settings& s_;
    const int32_t ox_, oy_;
    int32_t fx_, fy_;
    const int depth_, head_kind_arg_;
    int head_kind_, head_count_;
    int32_t type_ = 0, hidden_ = 0, mondai_id_ = 0;
    int line_ = 0;
    int nombre_count_ = 0, linked_rules_ = 0, column_rules_ = 0, page_count_ = -1;
    bool all_answers_shown_ = false, nombre_suppressed_ = false, probe_ = false;
    std::string setfont_;
    // Buffers of character(), kept for the characters after.
    std::string setfont_line_, text_;
};

int COutputPdf::WritePageCommands(std::string& buf, const FCAccess& access, int first, int32_t x, int32_t y,
                                  const pdf_export_settings& settings, int depth, int head_kind, int head_count) {
    return page_walk(*this, buf, access, settings, x, y, depth, head_kind, head_count).run(first);
}

std::vector<int> ShownPages(const FCAccess& access, const std::vector<int>& pages, const pdf_export_settings& settings) {
    COutputPdf owner;
    std::vector<int> shown;
    std::string scratch;
    // The pages' first segments in one walk; the probe stops at a page's first drawn content.
    const std::vector<int> starts = access.PageStartIndices();
    for (int page : pages) {
        if (page < 1 || page > int(starts.size())) continue;
        page_walk walk(owner, scratch, access, settings, 0, 0, 0, 0, 0);
        walk.probe_only();
        scratch.clear();
        if (walk.run(starts[std::size_t(page - 1)]) == page_walk::kPageShowsContent) shown.push_back(page);
    }
    // A layout that shows nothing anywhere keeps its pages.
    return shown.empty() ? pages : shown;
}
