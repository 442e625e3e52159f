#include "main/view/page_draw.h"

#include <cstdlib>

#include "main/compose/frame_types.h"
#include "main/compose/markup_helpers.h"
#include "main/search/records/mondai.h"
#include "main/view/cell_borders.h"
#include "main/view/glyph_batch.h"
#include "main/view/page_bands.h"
#include "main/view/rules.h"
#include "main/view/scaled_layouts.h"
#include "platform/emf/emf_player.h"
#include "platform/image/image_decode.h"
#include "platform/text/encoding.h"

namespace {

constexpr gdi_color kMarkGrey = gdi_rgb(152, 152, 152);
constexpr gdi_color kPageDrawBlack = 0;

// Box styles (the rule value of a box segment).
enum : int32_t { BOX_NONE = 0, BOX_THICK = 2, BOX_DOUBLE = 3, BOX_DOTTED = 4, BOX_DASHED = 6, BOX_NULL = 7 };

// One call of the page drawing: the walk over one page or nested list with
// the state that its segments share.
class page_pass {
  public:
    page_pass(gdi_dc& dc, const FCAccess& access, page_view& view, gdi_point origin, int printing, int depth,
              int page, int frame_mode, int print_ordinal)
        : dc_(dc),
          access_(access),
          view_(view),
          origin_(origin),
          frame_origin_(origin),
          printing_(printing),
          depth_(depth),
          page_(page),
          frame_mode_arg_(frame_mode),
          frame_mode_(frame_mode),
          print_ordinal_(print_ordinal),
          glyphs_(dc, access) {}

    void run(int first) {
        set_up();
        const int limit = access_.SegmentCount();
        int steps = 0;
        for (int i = first; i >= 0 && steps <= limit; i = access_.NextSegment(i), ++steps) {
            fseg* s = access_.GetSegment(i);
            if (!s) break;
            visit(i, *s, first);
        }
        glyphs_.flush();
    }

  private:
    void set_up() {
        const print_table_entry* print = chosen_print(view_.paths);
        columns_ =
            view_.paths.work_mode == WORK_MODE_ANSWER_SHEET && print ? print->columns : view_.column_count;
        if (depth_ == 0) {
            frame_brush_ = {GDI_BS_SOLID, 0xFFFFFF, 0, {}};
            view_.anchored_dc = nullptr;
            int32_t h = 0;
            access_.GetPageSize(view_.paper_width, h);
        }
        dc_.set_bk_mode(GDI_TRANSPARENT);
    }

    // The common steps, then the kind's rule.
    void visit(int i, fseg& s, int first) {
        s.nest_depth = depth_;
        if (page_ > 0) s.view_mark = page_;
        const int32_t kind = fseg_base_kind(s.kind);
        const gdi_rect r = rect_of(s, kind);
        set_drawn(s, r);
        // A line or a column rule of the page begins a band with what the
        // page's walk has met so far; a frame part, once it is read.
        const bool band = view_.bands && depth_ == 0 && page_band_recorder::starts_band(s.kind);
        if (band && kind != FSEG_FRAME) view_.bands->begin(band_context());
        // The characters gathered so far are drawn before anything else.
        if (kind != FSEG_CHAR && kind != FSEG_LINE) glyphs_.flush();
        ink_ = {};
        switch (kind) {
            case FSEG_FRAME:
                frame(i, s, r);
                if (band) view_.bands->begin(band_context());
                break;
            case FSEG_PEN:
                rule(s);
                break;
            default:
                // Paper, cells, nested heads and end marks draw nothing.
                if (kind != FSEG_LINE && !is_text_bearing(kind)) break;
                if (!visible()) break;
                if (kind == FSEG_LINE) line_index_ = i;
                s.line_index = line_index_;
                if (kind != FSEG_LINE) ink_ = ink_of(s, r, kind);
                if (view_.redraw_clip && !overlaps(ink_, *view_.redraw_clip)) {
                    // Not drawn: the places are those the drawing leaves.
                    if (kind == FSEG_CHAR && !mark_skipped(s, first)) char_drawn(s, r);
                    if (kind == FSEG_IMAGE && placeless(s)) s.drawn_x = s.drawn_y = s.drawn_w = s.drawn_h = 0;
                    break;
                }
                objects(i, s, r, kind, first);
                break;
        }
        if (view_.bands) view_.bands->add(s, i, ink_);
    }

    // What the walk of the page draws a band with besides its segments: the
    // frame it lies in and the page's running switches.
    uint64_t band_context() const {
        uint64_t h = 0;
        for (int64_t v : {int64_t(type_), int64_t(hidden_), int64_t(frame_mode_), int64_t(print_ordinal_),
                          int64_t(mondai_id_), int64_t(nombre_count_), int64_t(linked_rules_),
                          int64_t(column_rules_), int64_t(all_answers_shown_), int64_t(nombre_suppressed_),
                          int64_t(frame_brush_.color), int64_t(frame_brush_.style)})
            h = band_mix(h, uint64_t(v));
        return h;
    }

    // Where a segment at r can leave ink in the page bitmap: its drawn place
    // in pixels, widened for what glyphs draw beyond their advance and for
    // the pens; the problem and answer markers keep their size at every
    // zoom. Inside an off-screen layout nothing: its owner's place holds
    // what the layout draws.
    gdi_rect ink_of(const fseg& s, const gdi_rect& r, int32_t kind) const {
        if (view_.offscreen_depth > 0) return {};
        gdi_rect at = r;
        if (kind == FSEG_CHAR) at = {r.left, r.top + s.chr.shift_y, r.left + s.chr.advance, r.top + s.chr.shift_y + s.chr.font_size};
        gdi_rect p;
        access_.ScaleRect(at, p);
        if (kind == FSEG_IMAGE) {
            p.right = std::max(p.right, p.left + pt100_to_pixel(r.width(), 1.0f));
            p.bottom = std::max(p.bottom, p.top + pt100_to_pixel(r.height(), 1.0f));
        }
        int32_t m = 3 + 3 * view_.line_unit + std::abs(view_.display_shift);
        if (kind == FSEG_CHAR) m += std::max(access_.ToDevice(s.chr.font_size), access_.ToDevice(s.chr.char_width)) / 3;
        return {p.left - m, p.top - m, p.right + m, p.bottom + m};
    }

    // The drawn place of a character: its advance and its font's height.
    void char_drawn(fseg& s, const gdi_rect& r) const {
        s.drawn_x = r.left;
        s.drawn_y = r.top + s.chr.shift_y + view_.page_top;
        s.drawn_w = s.chr.advance;
        s.drawn_h = s.chr.font_size;
    }

    // Pictures the composer adds have no place in the document and cannot
    // be clicked.
    static bool placeless(const fseg& s) { return s.owner_frame == 0 || s.moji_id == 0; }

    static bool overlaps(const gdi_rect& a, const gdi_rect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    void objects(int i, fseg& s, const gdi_rect& r, int32_t kind, int first) {
        switch (kind) {
            case FSEG_LINE:
                break;  // lines draw nothing
            case FSEG_CHAR:
                character(i, s, r, first);
                break;
            case FSEG_IMAGE:
                picture(s, r);
                break;
            case FSEG_BOX:
                box(i, s, r);
                break;
            case FSEG_TABLE:
                table(s, r);
                break;
            case FSEG_FORMULA:
            case FSEG_FIGURE:
                part(s, r);
                break;
            default:
                anchored(i, s, r);
                break;
        }
    }

    // Frame parts lie at the call's origin plus their position; everything
    // else at the origin of the frame part before it.
    gdi_rect rect_of(const fseg& s, int32_t kind) const {
        gdi_point o = kind == FSEG_FRAME ? origin_ : frame_origin_;
        return {o.x + s.x, o.y + s.y, o.x + s.x + s.width, o.y + s.y + s.height};
    }

    void set_drawn(fseg& s, const gdi_rect& r) const {
        s.drawn_x = r.left;
        s.drawn_y = r.top + view_.page_top;
        s.drawn_w = r.width();
        s.drawn_h = r.height();
    }

    gdi_rect pixels(const gdi_rect& r) const {
        gdi_rect p;
        access_.ScaleRect(r, p);
        return p;
    }

    // The standard visibility of the drawn kinds by the frame's type and
    // the view's hide switches.
    bool visible() {
        if (hidden_) return false;
        const int32_t t = type_;
        if (view_.display_state != DISPLAY_PROBLEM) {
            if (view_.hide_explanations && is_explanation_frame(t)) return false;
            if (view_.hide_answers && is_answer_frame(t)) return false;
            if (view_.hide_explanations && view_.hide_answers && t == FRAME_ZENKAITO) {
                if (view_.problems_output) {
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

    void frame(int i, fseg& s, const gdi_rect& r) {
        frame_origin_ = {r.left, r.top};
        type_ = s.frame.frame_type;
        if (type_ == FRAME_NOMBRE) {
            ++nombre_count_;
            hidden_ = false;
            if (frame_mode_arg_ == 0) frame_mode_ = FRAME_MODE_NONE;
        } else {
            hidden_ = s.frame.hidden != 0;
            if (hidden_) return;
            if (is_title_or_all_answers(type_)) {
                print_ordinal_ = head_ordinal(i);
                frame_mode_ = type_ == FRAME_PTHEADER ? FRAME_MODE_PRINT_TITLE : FRAME_MODE_ALL_ANSWERS;
            } else if (frame_mode_arg_ == 0) {
                frame_mode_ = FRAME_MODE_NONE;
            }
        }
        if (view_.display_state != DISPLAY_PROBLEM && view_.hide_explanations && view_.hide_answers &&
            all_answers_shown_ && nombre_count_ > 1)
            nombre_suppressed_ = true;
        s.line_index = line_index_;
        frame_rect_ = r;
        if (type_ == FRAME_NOMBRE) view_.nombre_top = r.top;
        background(s, r);
        if (view_.paths.problems) {
            int32_t k = find_mondai(*view_.paths.problems, part_number_text(s.frame.mondai_id, 8));
            if (k >= 0) problem_ = &view_.paths.problems->entries[size_t(k)];
        }
        mondai_id_ = s.frame.mondai_id;
    }

    // The print ordinal of a print-title or all-answers frame: how many
    // frames of the type that numbers prints (print titles while problems
    // are printed, else all-answers headings) lie before it and at it.
    int head_ordinal(int i) const {
        const int32_t counted = view_.problems_output ? FRAME_PTHEADER : FRAME_ZENKAITO;
        int n = 0;
        for (int k = 0; k <= i; ++k) {
            const fseg& f = *access_.GetSegment(k);
            if (fseg_base_kind(f.kind) == FSEG_FRAME && f.frame.frame_type == counted) ++n;
        }
        return n;
    }

    // Every background the frame sets is drawn, whatever its red component;
    // only a frame without one (0, 0, 0) has none. The colour fills the
    // frame part's own rectangle and becomes the frame brush of the call.
    void background(const fseg& s, const gdi_rect& r) {
        const fseg_frame& f = s.frame;
        if ((f.bg_r | f.bg_g | f.bg_b) == 0 || hidden_) return;
        frame_brush_ = {GDI_BS_SOLID, gdi_rgb(f.bg_r, f.bg_g, f.bg_b), 0, {}};
        gdi_rect p = pixels(r);
        p.top -= view_.display_shift;
        p.bottom -= view_.display_shift;
        const int32_t m = 1 + std::abs(view_.display_shift);
        ink_ = {p.left - m, p.top - m, p.right + m, p.bottom + m};
        if (view_.places_only) return;
        dc_.fill_rect(p, frame_brush_);
    }

    void character(int i, fseg& s, const gdi_rect& r, int first) {
        if (mark_skipped(s, first)) return;
        const bool mark = is_mark(s);
        if (mark && (s.chr.codes[4] == 1 || s.chr.codes[4] == 2) && (view_.edit_marks & EDIT_MARK_BREAKS)) {
            if (view_.bands) view_.bands->add_ink(break_label_ink());
            if (!view_.places_only) {
                glyphs_.flush();
                break_label(s);
            }
        }
        const bool draw_glyphs = (!mark || (view_.edit_marks & EDIT_MARK_PARAGRAPH)) && !view_.places_only;
        const gdi_color color = mark ? kMarkGrey : gdi_color(s.chr.colour);

        const fseg* head = s.anchor > 0 ? access_.GetSegment(s.anchor) : nullptr;
        if (head && fseg_base_kind(head->kind) != FSEG_NEST) head = nullptr;
        const fseg* nested = head ? access_.GetSegment(s.anchor + 1) : nullptr;
        if (nested) glyphs_.flush();
        if (head && head->nest.nest_kind == 1) {
            if (nested) DrawSqueezedCharacter(dc_, r, view_, access_, i, s.anchor + 1, pass());
        } else {
            if (draw_glyphs && (!nested || nested->frame.scale == 100)) {
                int32_t x = r.left;
                if (s.chr.pair_class == 1 && s.chr.x_shift != 0 && s.chr.object_link <= 0) x += s.chr.x_shift;
                glyphs_.add(s, access_.GetSegmentTextMarks(s, view_.editing == 1 ? 1 : 0), access_.ToDevice(x),
                            access_.ToDevice(r.top + glyph_baseline(s)), color);
                if (nested) glyphs_.flush();
            }
            if (nested && nested->frame.scale == 100)
                DrawPage(dc_, access_, view_, s.anchor + 1, {r.left, r.top}, printing_, depth_ + 1, 0, 1,
                         frame_mode_, print_ordinal_);
            else if (nested)
                DrawScaledCharacterLayout(dc_, r, view_, access_, i, s.anchor + 1, pass());
        }
        char_drawn(s, r);
    }

    static bool is_mark(const fseg& s) { return s.chr.char_count > 0 && s.chr.codes[0] == kParaEndMark; }

    // A paragraph mark the page does not show: neither drawn nor placed.
    bool mark_skipped(const fseg& s, int first) const {
        return is_mark(s) && (view_.edit_marks == 0 || printing_ || nested_head_before(first));
    }

    bool nested_head_before(int first) const {
        if (printing_ || first < 1) return false;
        const fseg* h = access_.GetSegment(first - 1);
        return h && fseg_base_kind(h->kind) == FSEG_NEST;
    }

    // Where the break label of the frame can leave ink: across the frame
    // below its bottom.
    gdi_rect break_label_ink() const {
        gdi_rect p;
        access_.ScaleRect({frame_rect_.left - 300, frame_rect_.bottom, frame_rect_.right + 300,
                           frame_rect_.bottom + 3000},
                          p);
        const int32_t m = 3 + std::abs(view_.display_shift);
        return {p.left - m, p.top - m, p.right + m, p.bottom + m};
    }

    // Two grey lines below the frame with "段区切り" or "ページ区切り" between
    // them, for the column or page break after the paragraph.
    void break_label(const fseg& s) {
        const bool column = s.chr.codes[4] == 1;
        const int32_t x0 = frame_rect_.left, x1 = frame_rect_.right, y1 = frame_rect_.bottom;
        const int32_t c = x1 - (x1 - x0) / 2, h = column ? 2625 : 3675;
        const int32_t length = (x1 - x0) - (x1 - x0) / 2 - h;
        DrawFrameBox(view_, dc_, x0, y1 + 1575, length, 0, 1, 214, 214, 214, GDI_PS_SOLID);
        DrawFrameBox(view_, dc_, c + h, y1 + 1575, length, 0, 1, 214, 214, 214, GDI_PS_SOLID);
        gdi_font font;
        if (access_.CreateSegmentFont(s, kPageFontDivisor, font) < 0) return;
        gdi_font old_font = dc_.select_font(font);
        gdi_color old_color = dc_.set_text_color(kMarkGrey);
        uint32_t old_align = dc_.set_text_align(GDI_TA_CENTER | GDI_TA_BOTTOM);
        dc_.text_out(access_.ToDevice(c + 200), access_.ToDevice(y1 + 2100),
                     column ? u"段区切り" : u"ページ区切り");
        dc_.set_text_align(old_align);
        dc_.set_text_color(old_color);
        dc_.select_font(old_font);
    }

    // Where the parts and pictures of the current frame lie: the print-head
    // folders inside print titles and all-answers headings, the problem's
    // book folder inside its frames, else the body folders.
    struct part_place {
        int32_t folder = 0;
        int head_kind = 0;
        int print_number = 0;
        bool known = true;
    };
    part_place place_of_parts(const gdi_rect& r, bool need_size) const {
        if (is_title_or_all_answers(type_)) return {0, frame_mode_, print_ordinal_};
        if (problem_) return {int32_t(std::atoi(problem_->folder_name.c_str())), 0, 0};
        return {0, frame_mode_, print_ordinal_, !need_size || (r.width() > 0 && r.height() > 0)};
    }

    void picture(fseg& s, const gdi_rect& r) {
        part_place at = place_of_parts(r, false);
        std::string name;
        std::filesystem::path path;
        access_.GetImagePathIn(s, part_number_text(at.folder, 8), mondai_id_, name, path, at.head_kind,
                               at.print_number);
        if (name.find(".emf") != std::string::npos) {
            emf_file file;
            std::string msg;
            if (!view_.places_only && emf_read_file(path, file, msg) == 0) emf_play(file, dc_, pixels(r), msg);
            return;
        }
        gdi_bitmap image;
        std::string msg;
        if (!view_.places_only && !path.empty() && image_load(path, image, msg) == 0) {
            if (name == "mondai.gif" || name == "kaito.gif") {
                // The markers keep their size at every zoom.
                int32_t x = access_.ToDevice(r.left), y = access_.ToDevice(r.top) - view_.display_shift;
                gdi_rect at_size{x, y, x + pt100_to_pixel(r.width(), 1.0f),
                                 y + pt100_to_pixel(r.height(), 1.0f)};
                DrawImageInRect(image, dc_, at_size);
            } else {
                DrawImageInRect(image, dc_, pixels(r));
            }
        }
        if (placeless(s)) s.drawn_x = s.drawn_y = s.drawn_w = s.drawn_h = 0;
    }

    void box(int i, fseg& s, const gdi_rect& r) {
        if (s.anchor > 0) {
            if (const fseg* n = access_.GetSegment(s.anchor + 1)) {
                if (n->frame.scale == 100)
                    DrawPage(dc_, access_, view_, s.anchor + 1, {r.left, r.top}, printing_, depth_ + 1,
                             s.view_mark, 1, frame_mode_, print_ordinal_);
                else
                    DrawScaledBlockLayout(dc_, r, view_, access_, i, s.anchor + 1, pass());
            }
        }
        // A box without a rule (an alignment run) has no outline.
        const int32_t style = s.box.top_rule;
        if (style == BOX_NONE || view_.places_only) return;
        uint32_t pen_style = style == BOX_DOTTED   ? GDI_PS_DOT
                             : style == BOX_DASHED ? GDI_PS_DASH
                             : style == BOX_NULL   ? GDI_PS_NULL
                                                   : GDI_PS_SOLID;
        int32_t width = view_.line_unit * (style == BOX_THICK ? 3 : 1);
        gdi_pen old = dc_.select_pen({pen_style, width, kPageDrawBlack});
        gdi_rect p = pixels(r);
        closed_outline(p);
        if (style == BOX_DOUBLE) {
            int32_t inset = access_.ToDevice(150);
            closed_outline({p.left + inset, p.top + inset, p.right - inset, p.bottom - inset});
        }
        dc_.select_pen(old);
    }

    void closed_outline(const gdi_rect& p) {
        const gdi_point pts[5] = {
            {p.left, p.top}, {p.right, p.top}, {p.right, p.bottom}, {p.left, p.bottom}, {p.left, p.top}};
        dc_.polyline(pts);
    }

    // Rules (underlines) and column rules: their own visibility, then the
    // rule in its style with a black pen of the line unit.
    void rule(fseg& s) {
        if (hidden_) return;
        const int32_t t = type_;
        const bool both = view_.hide_explanations && view_.hide_answers;
        if (view_.display_state != DISPLAY_PROBLEM) {
            if (view_.hide_explanations && t >= FRAME_B_AN_HEADER && t <= FRAME_S_AN_FOOTER) return;
            if (view_.hide_answers && t >= FRAME_B_KO_HEADER && t <= FRAME_S_KO_FOOTER) return;
        }
        if (s.next > 0 && ++linked_rules_ > 1 && view_.display_state != DISPLAY_PROBLEM && both &&
            all_answers_shown_ && !view_.problems_output)
            return;
        if (s.kind == FSEG_COLUMN_RULE) {
            ++column_rules_;
            int pages = page_count();
            if (pages > 0 && columns_ > 1 && column_rules_ > pages * (columns_ - 1)) return;
        }
        if (t == FRAME_NOMBRE && nombre_suppressed_) return;
        if (t == FRAME_ZENKAITO) all_answers_shown_ = true;
        s.line_index = line_index_;

        gdi_rect r = rect_of(s, FSEG_PEN);
        gdi_dc* target = &dc_;
        if (s.pen.pen_flag == 3 && s.pen.pen_scale >= 1 && s.pen.pen_scale <= 99) {
            // Inside a scaled jidori run: on the page, at the run's place.
            r = {view_.anchored_rect.left + s.x, view_.anchored_rect.top + s.y,
                 view_.anchored_rect.left + s.x + s.width, view_.anchored_rect.top + s.y + s.height};
            if (view_.anchored_dc) target = view_.anchored_dc;
        }
        const bool vertical = s.width == 0;
        const bool hide_horizontal = (t == FRAME_KAITO && view_.hide_explanations && !view_.hide_answers) ||
                                     (t == FRAME_KOTAE && view_.hide_answers && !view_.hide_explanations) ||
                                     ((t == FRAME_KAITO || t == FRAME_ZENKAITO || t == FRAME_KOTAE) && both);
        set_drawn(s, r);
        if (vertical || !hide_horizontal) ink_ = ink_of(s, r, FSEG_PEN);
        if ((vertical || !hide_horizontal) && !view_.places_only &&
            !(view_.redraw_clip && !overlaps(ink_, *view_.redraw_clip))) {
            gdi_pen old = target->select_pen({GDI_PS_SOLID, view_.line_unit, kPageDrawBlack});
            DrawRuleLine(*target, access_, view_, s.pen.pen_style, r.left, r.top, r.left + s.width,
                         r.top + s.height);
            target->select_pen(old);
        }
    }

    int page_count() {
        if (page_count_ < 0) page_count_ = view_.page_count >= 0 ? view_.page_count : access_.CountPages();
        return page_count_;
    }

    void table(fseg& s, const gdi_rect& t) {
        const bool draw = !view_.places_only;
        if (draw) DrawCellBorders(dc_, pixels(t), s, access_, view_);
        const int limit = access_.SegmentCount();
        // Backgrounds first, so that no cell's fill covers a neighbour's text.
        int steps = 0;
        for (int c = s.table.first_cell; c >= 0 && steps++ <= limit;) {
            fseg* cell = access_.GetSegment(c);
            if (!cell || fseg_base_kind(cell->kind) != FSEG_CELL) break;
            gdi_rect r = cell_rect(*cell, t);
            set_drawn(*cell, r);
            cell->nest_depth = depth_;
            if (page_ > 0) cell->view_mark = page_;
            if (draw && cell->cell.bg_colour >= 0)
                dc_.fill_rect(pixels(r), {GDI_BS_SOLID, key_colour(cell->cell.bg_colour), 0, {}});
            c = cell->cell.next_cell;
        }
        steps = 0;
        for (int c = s.table.first_cell; c >= 0 && steps++ <= limit;) {
            fseg* cell = access_.GetSegment(c);
            if (!cell || fseg_base_kind(cell->kind) != FSEG_CELL) break;
            gdi_rect r = cell_rect(*cell, t);
            DrawPage(dc_, access_, view_, c + 1, {r.left, r.top}, printing_, depth_ + 1, s.view_mark, 1,
                     frame_mode_, print_ordinal_);
            if (draw) DrawCellBorders(dc_, pixels(r), *cell, access_, view_);
            c = cell->cell.next_cell;
        }
    }

    static gdi_rect cell_rect(const fseg& cell, const gdi_rect& t) {
        return {t.left + cell.x, t.top + cell.y, t.left + cell.x + cell.width, t.top + cell.y + cell.height};
    }

    // A colour style key ("model_r_g_b_x"); black for an index past the
    // table.
    gdi_color key_colour(int32_t index) const {
        const fcmini_ctx* ctx = access_.context();
        if (index >= 2000 || !ctx || size_t(index) >= ctx->style_keys.size()) return kPageDrawBlack;
        int32_t v[5] = {};
        parse_style_key(v, ctx->style_keys[size_t(index)].key);
        return gdi_rgb(v[1], v[2], v[3]);
    }

    void part(const fseg& s, const gdi_rect& r) {
        part_place at = place_of_parts(r, true);
        if (!at.known || view_.places_only) return;
        std::unique_ptr<emf_file> file =
            access_.LoadPartMetafile(s, at.folder, at.head_kind, at.print_number);
        std::string msg;
        if (file) emf_play(*file, dc_, pixels(r), msg);
    }

    void anchored(int i, fseg& s, const gdi_rect& r) {
        view_.anchored_rect = r;
        if (s.anchor <= 0) return;
        const fseg* n = access_.GetSegment(s.anchor + 1);
        if (!n) return;
        if (n->frame.scale == 100) {
            DrawPage(dc_, access_, view_, s.anchor + 1, {r.left, r.top}, printing_, depth_ + 1, s.view_mark,
                     1, frame_mode_, print_ordinal_);
        } else {
            view_.anchored_dc = &dc_;
            DrawScaledBlockLayout(dc_, r, view_, access_, i, s.anchor + 1, pass());
        }
    }

    nested_pass pass() const { return {frame_brush_, printing_, depth_, frame_mode_, print_ordinal_}; }

    gdi_rect ink_{};  // of the segment being visited

    gdi_dc& dc_;
    const FCAccess& access_;
    page_view& view_;
    const gdi_point origin_;
    gdi_point frame_origin_;
    const int printing_, depth_, page_, frame_mode_arg_;
    int frame_mode_, print_ordinal_;
    int columns_ = 1;
    gdi_brush frame_brush_{GDI_BS_NULL, 0, 0, {}};  // none: nested fills paint nothing

    int32_t type_ = 0;
    bool hidden_ = false;
    gdi_rect frame_rect_{};
    int line_index_ = 0;
    const Mondai* problem_ = nullptr;
    int32_t mondai_id_ = 0;
    int page_count_ = -1;
    int nombre_count_ = 0, linked_rules_ = 0, column_rules_ = 0;
    bool all_answers_shown_ = false, nombre_suppressed_ = false;
    // The characters drawn together; flushed before any other drawing and
    // as the walk ends.
    glyph_batch glyphs_;
};

}  // namespace

void DrawPage(gdi_dc& dc, const FCAccess& access, page_view& view, int first, gdi_point origin, int printing,
              int depth, int page, int nested, int frame_mode, int print_ordinal) {
    // A nested call is known by its depth; the flag is the callers' record.
    (void)nested;
    if (depth > kMaxDrawDepth) return;
    page_pass(dc, access, view, origin, printing, depth, page, frame_mode, print_ordinal).run(first);
}

places_dc::places_dc() : gdi_dc(gdi_device_caps{}) {}

std::unique_ptr<gdi_dc> places_dc::create_compatible_dc(gdi_bitmap&) {
    return std::make_unique<places_dc>();
}

void PlacePage(const FCAccess& access, page_view& view, int first, gdi_point origin, int page) {
    places_dc dc;
    const int32_t was = view.places_only;
    view.places_only = 1;
    DrawPage(dc, access, view, first, origin, 0, 0, page, 0, 0, 0);
    view.places_only = was;
}

void DrawImageInRect(const gdi_bitmap& image, gdi_dc& dc, const gdi_rect& rect) {
    if (image.width <= 0 || image.height <= 0 || rect.empty()) return;
    dc.fill_rect(rect, {GDI_BS_SOLID, 0xFFFFFF, 0, {}});
    dc.stretch_blt(rect.left, rect.top, rect.width(), rect.height(), image, 0, 0, image.width, image.height,
                   GDI_SRCCOPY);
}
