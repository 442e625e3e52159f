#include "main/compose/segment_build.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "main/compose/frame_types.h"
#include "main/compose/markup_helpers.h"

namespace {

const char* const kCapacityOver = "Final segments capacity over(3)";

bool is_number_run(const char_rec& r) {
    return r.number_run != 0;
}

// A cleared segment at the cursor, or null with the capacity message.
fseg* next_seg(seg_cursor& cursor, int capacity, int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h,
               int32_t anchor, std::string& msg) {
    fseg* s = fseg_slot(*cursor.segs, cursor.index, capacity);
    if (!s) {
        msg = kCapacityOver;
        return nullptr;
    }
    init_fseg(s, kind, x, y, w, h, anchor);
    ++cursor.index;
    return s;
}

int32_t leading_margin(const char_rec& r) {
    const int32_t* m = object_margins(r);
    return m[3] > 0 ? m[3] : 0;
}

class segment_writer {
  public:
    segment_writer(seg_cursor& cursor, line_buffer& lines, compose_ctx& cc, int wdir, int capacity,
                   int32_t frame_no, int32_t problem_id, int caret_stop, int black, std::string& msg)
        : cur_(cursor),
          lines_(lines),
          cc_(cc),
          wdir_(wdir),
          cap_(capacity),
          frame_no_(frame_no),
          problem_(problem_id),
          caret_stop_(caret_stop),
          black_(black),
          msg_(msg) {}

    int line(int index);
    void set_frame(const frame_box& b) { frame_ = b; }

  private:
    frame_box frame_;
    seg_cursor& cur_;
    line_buffer& lines_;
    compose_ctx& cc_;
    int wdir_;
    int cap_;
    int32_t frame_no_, problem_;
    int caret_stop_;
    int black_;
    std::string& msg_;

    std::vector<fseg>& segs() { return *cur_.segs; }
    bool vertical() const { return wdir_ == 1; }

    int float_beside(const line_rec& l);
    void place_object(const line_rec& l, const char_rec& r, int32_t adv, int32_t w, int32_t h, int32_t& x,
                      int32_t& y) const;
    void across_centre(const line_rec& l, int32_t adv, int32_t w, int32_t h, int32_t& x, int32_t& y) const;
    int object(const line_rec& l, const char_rec& r, int32_t adv);
    int character(const line_rec& l, int line_seg, const char_rec& r, int32_t adv, bool icon);
    bool icon_mark(const line_rec& l, int index) const;
    void rules(fseg& s, int32_t rule) const {
        const int32_t colour = rule ? black_ : -1;
        s.box.top_rule = s.box.right_rule = s.box.bottom_rule = s.box.left_rule = rule;
        s.box.top_colour = s.box.right_colour = s.box.bottom_colour = s.box.left_colour = colour;
    }
    void link_box(int b);
    void link_jidori(int j);
    int last_char_of_run(int block) const;
    void shift_run(int c, int32_t d);
    void ruby_at_line_start(int ruby);
    void ruby_at_line_end(int ruby);
};

void segment_writer::across_centre(const line_rec& l, int32_t adv, int32_t w, int32_t h, int32_t& x,
                                   int32_t& y) const {
    if (vertical()) {
        x = l.x + (l.width - w) / 2;
        y = adv;
    } else {
        x = adv;
        y = l.y + (l.height - h) / 2;
    }
}

void segment_writer::place_object(const line_rec& l, const char_rec& r, int32_t adv, int32_t w, int32_t h,
                                  int32_t& x, int32_t& y) const {
    adv += leading_margin(r);
    if (vertical()) {
        const int32_t centre = l.x + l.width / 2;
        if (r.valign == 0)
            x = l.x + (l.width - w) / 2;
        else if (r.valign == 3)
            x = centre + r.valign_shift / 2 - w;
        else
            x = centre - r.valign_shift / 2;
        y = adv;
        return;
    }
    x = adv;
    switch (r.valign) {
        case 1:
            y = l.y + (l.text_height - h) / 2 + l.middle_shift;
            break;
        case 2:
            y = l.y + l.middle_shift;
            break;
        case 3:
            y = l.y + l.text_height - h + l.middle_shift;
            break;
        default:
            y = l.y + (l.height - h) / 2;
            break;
    }
}

void set_image(fseg& s, const char_rec& r) {
    s.image.image_key = r.image_key;
    s.image.margin_top = r.image_margin[0];
    s.image.margin_right = r.image_margin[1];
    s.image.margin_bottom = r.image_margin[2];
    s.image.margin_left = r.image_margin[3];
}

// A formula part (kind 11) or figure part (kind 14) of a record.
void set_part(fseg& s, const char_rec& r, int32_t problem, int32_t part_index) {
    const bool formula = s.kind == FSEG_FORMULA;
    const int32_t* m = formula ? r.formula_margin : r.part_margin;
    if (formula) {
        s.formula.problem_no = problem;
        s.formula.part_index = part_index;
        s.formula.formula_size = clamp_length(static_cast<double>(r.formula_size) * 100);
        s.formula.margin_top = m[0];
        s.formula.margin_right = m[1];
        s.formula.margin_bottom = m[2];
        s.formula.margin_left = m[3];
    } else {
        s.figure.problem_no = problem;
        s.figure.part_index = part_index;
        s.figure.margin_top = m[0];
        s.figure.margin_right = m[1];
        s.figure.margin_bottom = m[2];
        s.figure.margin_left = m[3];
    }
}

int32_t key_part_index(std::string_view key) {
    int32_t n = 0;
    if (key.size() > 15) std::from_chars(key.data() + 15, key.data() + key.size(), n);
    return n - 1;
}

int segment_writer::float_beside(const line_rec& l) {
    if (l.float_key < 0 || l.float_rec < 0) return 0;
    const char_rec& f = lines_.recs[static_cast<std::size_t>(l.float_rec)];
    const std::vector<style_key_entry>& keys = cc_.state->keys;
    std::string_view key = static_cast<std::size_t>(l.float_key) < keys.size()
                               ? std::string_view(keys[static_cast<std::size_t>(l.float_key)].text)
                               : std::string_view();
    const int32_t x = l.x + l.float_x, y = l.y + l.float_y;
    const int32_t w = l.float_width, h = l.float_height;
    int first = cur_.index;
    if (key.starts_with(";a:")) {
        if (build_table_segment(cur_, *cc_.state, x, y, w, h, f, cap_, msg_) < 0) return -1;
    } else if (key.starts_with(";b:") || key.starts_with(";d:")) {
        fseg* s = next_seg(cur_, cap_, key[1] == 'b' ? FSEG_FORMULA : FSEG_FIGURE, x, y, w, h, 0, msg_);
        if (!s) return -1;
        set_part(*s, f, problem_ != 0 ? problem_ : key_number(key), key_part_index(key));
    } else {
        fseg* s = next_seg(cur_, cap_, FSEG_IMAGE, x, y, w, h, 0, msg_);
        if (!s) return -1;
        // The picture is named by its own key, not by the float's.
        set_image(*s, f);
    }
    fseg& s = segs()[static_cast<std::size_t>(first)];
    s.owner_frame = frame_no_;
    s.float_side = l.float_side;
    s.para_no = lines_.line_records(l)[l.rec_count > 1 ? 1 : 0].para_no;
    s.line_obj_attr = l.float_side_used;
    s.moji_id = f.moji_id;
    return 0;
}

int segment_writer::object(const line_rec& l, const char_rec& r, int32_t adv) {
    const int first = cur_.index;
    int32_t x = 0, y = 0;
    const int32_t w = r.size_x, h = r.size_y;
    switch (r.code) {
        case CODE_FIGURE: {
            int32_t fw = w, fh = h;
            const frame_box& fb = frame_;
            if (fb.width > 0 && fw > fb.width) fw = fb.width;
            if (fb.height > 0 && fh > fb.height) fh = fb.height;
            place_object(l, r, adv, fw, fh, x, y);
            fseg* s = next_seg(cur_, cap_, FSEG_IMAGE, x, y, fw, fh, 0, msg_);
            if (!s) return -1;
            set_image(*s, r);
            break;
        }
        case CODE_MOBJ:
        case CODE_DOBJ: {
            place_object(l, r, adv, w, h, x, y);
            fseg* s =
                next_seg(cur_, cap_, r.code == CODE_MOBJ ? FSEG_FORMULA : FSEG_FIGURE, x, y, w, h, 0, msg_);
            if (!s) return -1;
            set_part(*s, r, problem_ != 0 ? problem_ : r.object_no, r.part_index);
            break;
        }
        case CODE_TABLE:
            across_centre(l, adv, w, h, x, y);
            if (build_table_segment(cur_, *cc_.state, x, y, w, h, r, cap_, msg_) < 0) return -1;
            break;
        case CODE_KAKOMI: {
            across_centre(l, adv, w, h, x, y);
            fseg* s = next_seg(cur_, cap_, FSEG_BOX, x, y, w, h, r.block_seg, msg_);
            if (!s) return -1;
            rules(*s, r.box_border);
            for (int i = 0; i < 4; ++i)
                s->box.box_margin[i] = r.box_margin[i];
            if (is_number_run(r)) {
                s->box.number_aster = r.number_aster;
                s->box.number_seq = cc_.state->cur_seq;
                s->run_flag = 1;
                s->no_caret = 1;
            }
            if (r.block_seg > 0 && r.block_seg < first)
                segs()[static_cast<std::size_t>(r.block_seg)].nest.object_index = first;
            link_box(first);
            break;
        }
        case CODE_FLOAT_WIN:
        case CODE_FLOAT_BOX: {
            across_centre(l, adv, w, h, x, y);
            const int32_t anchor = r.code == CODE_FLOAT_WIN ? -1 : r.block_seg;
            fseg* s = next_seg(cur_, cap_, FSEG_BOX, x, y, w, h, anchor, msg_);
            if (!s) return -1;
            rules(*s, r.obj_style);
            if (anchor > 0 && anchor < first)
                segs()[static_cast<std::size_t>(anchor)].nest.object_index = first;
            break;
        }
        case CODE_ALIGN_LEFT:
        case CODE_ALIGN_CENTER:
        case CODE_ALIGN_RIGHT: {
            across_centre(l, adv, w, h, x, y);
            fseg* s = next_seg(cur_, cap_, FSEG_BOX, x, y, w, h, r.block_seg, msg_);
            if (!s) return -1;
            rules(*s, 0);
            if (r.block_seg > 0 && r.block_seg < first)
                segs()[static_cast<std::size_t>(r.block_seg)].nest.object_index = first;
            break;
        }
        case CODE_JIDORI: {
            across_centre(l, adv, w, h, x, y);
            fseg* s = next_seg(cur_, cap_, FSEG_JIDORI, x, y, w, h, r.block_seg, msg_);
            if (!s) return -1;
            s->jidori.anchor_copy = r.block_seg;
            s->jidori.jidori_em = r.jidori_em;
            link_jidori(first);
            break;
        }
        default:
            return 0;
    }
    fseg& s = segs()[static_cast<std::size_t>(first)];
    s.owner_frame = frame_no_;
    s.float_side = l.float_side;
    s.moji_id = r.moji_id;
    s.para_no = r.para_no;
    s.caret_mark = r.caret;
    return 0;
}

bool segment_writer::icon_mark(const line_rec& l, int index) const {
    const int type = cc_.state->cur_frame_type;
    const bool b_frame = type == FRAME_KAITO || type == FRAME_B_AN_HEADER;
    const bool a_frame = type == FRAME_KOTAE || type == FRAME_B_KO_HEADER;
    if ((!b_frame && !a_frame) || index != 0 || l.rec_count != 3) return false;
    const char_rec* recs = lines_.line_records(l);
    const char_rec& r = recs[1];
    if (!recs[2].para_end || r.latin_mode != 1 || r.code != (b_frame ? 'B' : 'A')) return false;
    if (b_frame ? cc_.state->icon_mark_b : cc_.state->icon_mark_a) return false;
    const std::vector<used_font>& fonts = cc_.state->fonts;
    return r.font >= 0 && static_cast<std::size_t>(r.font) < fonts.size() &&
           fonts[static_cast<std::size_t>(r.font)].face == "Kelda icon";
}

int segment_writer::character(const line_rec& l, int line_seg, const char_rec& r, int32_t adv, bool icon) {
    fseg* s = next_seg(cur_, cap_, FSEG_CHAR, 0, 0, 0, 0, r.block_seg, msg_);
    if (!s) return -1;
    const int self = cur_.index - 1;
    int32_t x, y;
    int32_t char_width = r.size_x, advance = r.width;
    if (vertical()) {
        x = l.x + (l.width - char_width) / 2;
        y = adv;
    } else {
        x = adv;
        if (l.fig_only)
            y = l.y;
        else if (l.middle_shift != 0)
            y = l.y + (l.text_height - r.size_y) / 2 + l.middle_shift;
        else
            y = l.y + (l.height - r.size_y) / 2;
    }
    if (r.enclosure && r.enclosure_gap > 0) {
        x += r.enclosure_gap;
        advance -= r.enclosure_gap;
    }
    if (r.enclosure && r.italic)
        char_width += static_cast<int32_t>(r.width / std::tan(80.0 * std::numbers::pi / 180.0));
    s->x = x;
    s->y = y;
    fseg_char& c = s->chr;
    c.font = r.font;
    c.char_width = char_width;
    c.font_size = r.size_y;
    c.advance = advance;
    c.pair_class =
        (r.char_class == 1 && r.category == 1) || (r.char_class == 2 && r.category == 2) ? r.char_class : 0;
    c.shift_y = r.shift_y;
    c.colour = static_cast<int32_t>(r.colour);
    c.x_shift = char_gap_after(r);
    c.bold = r.bold;
    c.italic = r.italic;
    c.char_count = 1;
    uint32_t code = r.code;
    if (code == CODE_PARA_END)
        code = kParaEndMark;
    else if (code == CODE_RUBY || code == CODE_MLG || code == CODE_OVERSTRIKE)
        code = 0x3000;
    c.codes[0] = static_cast<int32_t>(code);
    c.codes[1] = r.latin_mode;
    c.codes[2] = r.first_rec;
    c.codes[3] = r.last_rec;
    c.codes[4] = r.break_mark;
    if (r.block_seg > 0 && r.block_seg < self)
        segs()[static_cast<std::size_t>(r.block_seg)].nest.object_index = self;
    if (is_number_run(r)) {
        c.number_aster = r.number_aster;
        c.number_seq = cc_.state->cur_seq;
        s->run_flag = 1;
        s->no_caret = 1;
    } else if (r.source_run) {
        s->run_flag = 2;
        s->no_caret = 1;
    }
    if (r.in_enc) s->no_caret = 1;
    if (icon) {
        s->run_flag = 3;
        s->no_caret = 1;
        segs()[static_cast<std::size_t>(line_seg)].line.icon_line = 1;
    }
    if (caret_stop_) s->no_caret = 0;
    s->owner_frame = frame_no_;
    s->float_side = l.float_side;
    s->moji_id = r.moji_id;
    s->para_no = r.para_no;
    s->para_sub = r.para_sub;
    s->caret_mark = r.caret;
    return 0;
}

// The box's characters: its first, its last before the paragraph end, and
// that paragraph end; the first justified run met in it.
void segment_writer::link_box(int b) {
    std::vector<fseg>& a = segs();
    fseg& box = a[static_cast<std::size_t>(b)];
    const int end = cur_.index;
    int prev = -1;
    for (int i = box.anchor > 0 ? box.anchor + 1 : end; i < end; ++i) {
        const fseg& s = a[static_cast<std::size_t>(i)];
        if (s.kind == FSEG_END) break;
        if (s.kind == FSEG_JIDORI) {
            if (box.box.end_object == 0) box.box.end_object = i;
            continue;
        }
        if (s.kind != FSEG_CHAR) continue;
        if (s.chr.codes[0] == kParaEndMark) {
            box.box.last_char = prev;
            box.box.para_end = i;
            break;
        }
        if (box.box.first_char == 0) box.box.first_char = i;
        prev = i;
    }
}

// The characters of a justified run point at its segment; pen lines in it
// take the run's scale.
void segment_writer::link_jidori(int j) {
    std::vector<fseg>& a = segs();
    const int end = cur_.index;
    fseg& jd = a[static_cast<std::size_t>(j)];
    int32_t scale = 100;
    int last = -1;
    for (int i = jd.anchor > 0 ? jd.anchor : end; i < end && i != j; ++i) {
        fseg& s = a[static_cast<std::size_t>(i)];
        if (s.kind == FSEG_END) break;
        if (s.kind == FSEG_NEST) {
            s.nest.object_index = j;
            if (i + 1 < end && a[static_cast<std::size_t>(i + 1)].kind == FSEG_FRAME)
                scale = a[static_cast<std::size_t>(i + 1)].frame.scale;
        } else if (s.kind == FSEG_PEN) {
            if (scale > 0 && scale < 100) {
                s.x = s.x * scale / 100;
                s.width = s.width * scale / 100;
                s.pen.pen_scale = scale;
            }
        } else if (s.kind == FSEG_CHAR) {
            if (s.chr.codes[0] == kParaEndMark) {
                if (last >= 0) a[static_cast<std::size_t>(last)].chr.object_last = 1;
                jd.jidori.last_char = last;
                jd.jidori.after_last = last >= 0 ? last + 1 : 0;
                break;
            }
            s.chr.object_link = j;
            if (jd.jidori.first_char == 0) {
                s.chr.object_first = 1;
                jd.jidori.first_char = i;
            }
            last = i;
        }
    }
}

int segment_writer::line(int index) {
    line_rec& l = lines_.lines[static_cast<std::size_t>(index)];
    if (l.rec_count < 2) return 0;
    const char_rec* recs = lines_.line_records(l);
    int32_t x = l.x, y = l.y;
    if (l.float_side == 1) {
        const int32_t shift = l.float_width + l.float_margin[1] + l.float_margin[3] + l.float_text_offset;
        (vertical() ? y : x) = shift;
    }
    const int line_seg = cur_.index;
    fseg* s = next_seg(cur_, cap_, FSEG_LINE, x, y, l.width, l.height, 0, msg_);
    if (!s) return -1;
    s->line.line_centre = vertical() ? x + l.width / 2 : y + l.height / 2;
    s->line.align_used = l.align_used;
    s->line.float_side_used = l.float_side_used;
    s->line.label_push = l.label_push;
    s->line.overflow = l.overflow;
    s->line.page_break_line = l.page_break;
    s->line.column_break_line = l.column_break;
    s->line.line_space_before = l.space_before;
    s->line.line_space_after = l.space_after;
    s->line.line_gap = l.gap;
    s->line.para_margin_left = clamp_length(static_cast<double>(recs[1].para.margin_left) * 100);
    s->line.float_group = l.float_side >= 1 ? l.float_group : 0;
    s->owner_frame = frame_no_;
    s->float_side = l.float_side;
    if (float_beside(l) < 0) return -1;
    if (!(cc_.in_jidori && index == 0))
        if (build_underlines(cur_, lines_, l, cc_, cap_, msg_) < 0) return -1;
    const bool icon = icon_mark(l, index);
    if (icon) (recs[1].code == 'B' ? cc_.state->icon_mark_b : cc_.state->icon_mark_a) = 1;
    int32_t adv = recs[0].fixed_space + recs[0].space;
    int first_ruby = -1, last_ruby = -1;  // ruby segments at the line's ends
    int last_text = l.rec_count - 1;
    while (last_text > 1 && recs[last_text].code == CODE_PARA_END)
        --last_text;
    for (int k = 1; k < l.rec_count; ++k) {
        const char_rec& r = recs[k];
        if (r.code == CODE_RUBY && r.block_seg > 0) {
            if (k == 1) first_ruby = cur_.index;
            if (k == last_text) last_ruby = cur_.index;
        }
        const bool is_obj = r.code == CODE_FIGURE || r.code == CODE_MOBJ || r.code == CODE_DOBJ ||
                            r.code == CODE_TABLE || r.code == CODE_KAKOMI || r.code == CODE_FLOAT_WIN ||
                            r.code == CODE_FLOAT_BOX || r.code == CODE_ALIGN_LEFT ||
                            r.code == CODE_ALIGN_CENTER || r.code == CODE_ALIGN_RIGHT ||
                            r.code == CODE_JIDORI;
        if (is_obj ? object(l, r, adv) < 0 : character(l, line_seg, r, adv, icon && k == 1) < 0) return -1;
        adv += r.width + r.fixed_space + r.space;
    }
    if (first_ruby >= 0) ruby_at_line_start(first_ruby);
    if (last_ruby >= 0) ruby_at_line_end(last_ruby);
    return 0;
}

int segment_writer::last_char_of_run(int block) const {
    const std::vector<fseg>& a = *cur_.segs;
    int last = -1;
    for (int i = block + 1; i < cur_.index; ++i) {
        const fseg& s = a[static_cast<std::size_t>(i)];
        if (s.kind == FSEG_END || (s.kind == FSEG_CHAR && s.chr.codes[0] == kParaEndMark)) break;
        if (s.kind == FSEG_CHAR) last = i;
    }
    return last;
}

// Moves the characters of a run from c up to its paragraph end along the line.
void segment_writer::shift_run(int c, int32_t d) {
    std::vector<fseg>& a = segs();
    for (int i = c; i < cur_.index; ++i) {
        fseg& s = a[static_cast<std::size_t>(i)];
        if (s.kind == FSEG_END) break;
        if (s.kind != FSEG_CHAR) continue;
        if (s.chr.codes[0] == kParaEndMark) break;
        s.x += d;
    }
}

// A ruby that begins a line sets its base flush with the line's start; its
// reading, hung from the base's first character, keeps its place.
void segment_writer::ruby_at_line_start(int ruby) {
    const int o = segs()[static_cast<std::size_t>(ruby)].anchor;
    const int c = first_block_char(segs(), o, cur_.index);
    if (c < 0) return;
    const int32_t shift = segs()[static_cast<std::size_t>(c)].x;
    if (shift <= 0) return;
    shift_run(c, -shift);
    const int b = segs()[static_cast<std::size_t>(c)].anchor;
    if (b > 0 && b + 1 < cur_.index) segs()[static_cast<std::size_t>(b + 1)].x += shift;
}

// A ruby that ends a line sets its base flush with the end of its reading.
void segment_writer::ruby_at_line_end(int ruby) {
    const int o = segs()[static_cast<std::size_t>(ruby)].anchor;
    const int c = first_block_char(segs(), o, cur_.index);
    if (c < 0) return;
    const int b = segs()[static_cast<std::size_t>(c)].anchor;
    if (b <= 0 || b + 1 >= cur_.index) return;
    const int base_last = last_char_of_run(o), anno_last = last_char_of_run(b + 1);
    if (base_last < 0 || anno_last < 0) return;
    const fseg& bl = segs()[static_cast<std::size_t>(base_last)];
    const fseg& al = segs()[static_cast<std::size_t>(anno_last)];
    const fseg& cs = segs()[static_cast<std::size_t>(c)];
    const int32_t base_right = bl.x + bl.chr.advance;
    const int32_t anno_right = cs.x + segs()[static_cast<std::size_t>(b + 1)].x + al.x + al.chr.advance;
    const int32_t d = anno_right - base_right;
    if (d <= 0) return;
    shift_run(c, d);
    segs()[static_cast<std::size_t>(b + 1)].x -= d;
}

}  // namespace

int32_t key_number(std::string_view key) {
    std::size_t colon = key.find(':');
    if (colon == std::string_view::npos) return 0;
    std::size_t us = key.find('_', colon);
    std::string_view digits = key.substr(colon + 1, us == std::string_view::npos ? us : us - colon - 1);
    int32_t n = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
}

int build_underlines(seg_cursor& cursor, const line_buffer& lines, const line_rec& line, compose_ctx& cc,
                     int capacity, std::string& msg) {
    const char_rec* recs = lines.line_records(line);
    const bool vertical = lines.wdir == 1;
    int black = -1;
    int32_t pos = recs[0].fixed_space + recs[0].space;
    for (int k = 1; k < line.rec_count;) {
        const char_rec& r = recs[k];
        if (!r.underline || r.para_end) {
            pos += r.width + r.fixed_space + r.space;
            ++k;
            continue;
        }
        // A thin, double, dotted, dashed or wavy pen, as the frame text names it.
        if (r.underline_style < 0 || r.underline_style > 4) {
            msg = kCapacityOver;
            return -1;
        }
        const int32_t start = pos;
        int32_t end = pos;
        int m = k;
        while (m < line.rec_count && recs[m].underline && !recs[m].para_end &&
               recs[m].underline_style == r.underline_style) {
            end = pos + recs[m].width;
            pos += recs[m].width + recs[m].fixed_space + recs[m].space;
            ++m;
        }
        if (black < 0) black = register_key(*cc.state, black_colour_key());
        fseg* s = next_seg(cursor, capacity, FSEG_PEN, 0, 0, 0, 0, 0, msg);
        if (!s) return -1;
        if (vertical) {
            s->x = line.x - 34;
            s->y = start;
            s->height = end - start;
        } else {
            s->x = start;
            s->y = line.y + line.height + 34;
            s->width = end - start;
        }
        s->pen.pen_width = 34;
        s->pen.pen_colour = black;
        s->pen.pen_style = r.underline_style;
        s->pen.pen_flag = cc.in_jidori ? 3 : 0;
        s->float_side = line.float_side;
        s->owner_frame = r.frame_tag;
        k = m;
    }
    return 0;
}

int build_segments(seg_cursor& cursor, line_buffer& lines, compose_ctx& cc, int writing_mode, int capacity,
                   int end_mark, const frame_box& box, const colour_rec* background, int32_t frame_no,
                   int32_t problem_id, int hidden, int32_t original_flg, int caret_stop, std::string& msg) {
    if (!cursor.segs) {
        msg = "Final segments address nothing(1)";
        return -1;
    }
    const int black = register_key(*cc.state, black_colour_key());
    if (black < 0) {
        msg = "Too many color value instances";
        return -1;
    }
    fseg* f = next_seg(cursor, capacity, FSEG_FRAME, box.x, box.y, box.width, box.height, 0, msg);
    if (!f) return -1;
    f->frame.writing_mode = writing_mode;
    f->frame.frame_no = frame_no;
    f->frame.mondai_id = problem_id;
    f->frame.hidden = hidden;
    f->frame.orig_flg = original_flg;
    f->frame.seq = cc.state->cur_seq;
    f->owner_frame = frame_no;
    if (background) {
        f->frame.bg_r = background->c[0];
        f->frame.bg_g = background->c[1];
        f->frame.bg_b = background->c[2];
    }
    segment_writer writer(cursor, lines, cc, writing_mode, capacity, frame_no, problem_id, caret_stop, black,
                          msg);
    writer.set_frame(box);
    for (int i = 0; i < static_cast<int>(lines.lines.size()); ++i)
        if (writer.line(i) < 0) return -1;
    if (end_mark) {
        std::string full;
        next_seg(cursor, capacity, FSEG_END, 0, 0, 0, 0, 0, full);
    }
    return 0;
}
