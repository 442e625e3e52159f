/*
 * Finds the format that applies at a caret or over a selection by reading the composed segment
 * array in ctx, which it does not change. GetCaretInfo settles on one source segment, in running
 * text the character before the caret, and fills info and flags from that segment, its line, its
 * frame and the rule under it. GetSelectionFormatState walks the selected segments and merges
 * their formats, or just looks for a segment kind. Both write into structures the caller passes
 * and leave some fields as they were, so the values put in beforehand matter.
 */
#include "main/view/caret_format.h"

#include <algorithm>
#include <cmath>

#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/view/caret_model.h"

namespace {

constexpr float kDefaultSize = 10.5f;

bool is_mark(const fseg& s) {
    return s.kind == FSEG_CHAR && caret_code(s) == kParaEndMark;
}
bool is_real_char(const fseg& s) {
    return s.kind == FSEG_CHAR && !is_mark(s);
}
bool is_object_part(int32_t kind) {
    return kind == FSEG_IMAGE || kind == FSEG_FORMULA || kind == FSEG_FIGURE;
}

// The size a character shows: raised and lowered characters are composed at
// half their size.
float char_size(const fcmini_ctx& ctx, int i) {
    const fseg& s = ctx.segs[size_t(i)];
    if (s.chr.font_size <= 0) return kDefaultSize;
    const float size = float(s.chr.font_size) / 100.0f;
    return GetVerticalPosition(ctx, i) != 0 ? size * 2.0f : size;
}

// i must be a character segment, as its chr fields are read without a test. Fields of info outside
// the format stay as they are.
void take_char_format(const fcmini_ctx& ctx, int i, CaretInfo& info) {
    const fseg& c = ctx.segs[size_t(i)];
    info.font_index = c.chr.font;
    info.bold = c.chr.bold;
    info.italic = c.chr.italic;
    info.face_class = c.chr.codes[1] != 0 ? 1 : 0;
    info.colour = c.chr.colour;
    info.vertical = GetVerticalPosition(ctx, i);
    info.size = char_size(ctx, i);
}

// The character that gives the format of a position: walking back from i
// (not past an end mark), the first real character that is no mark of a
// problem number; from a number or source run on, the first character after
// the run. -1 when a frame or end mark comes first.
int format_char_before(const fcmini_ctx& ctx, int i) {
    for (int k = i; k > 0; --k) {
        const fseg& s = ctx.segs[size_t(k)];
        if (s.kind == FSEG_FRAME || s.kind == FSEG_END || s.kind == FSEG_ARRAY_END) return -1;
        if (!is_real_char(s) || s.no_caret > 0) continue;
        if (s.run_flag == 1 || s.run_flag == 2) {
            const int n = caret_seg_count(ctx);
            // Starts after k and not after i, so the result can lie on either side of i; a run
            // with no ordinary character after it in the frame gives -1.
            for (int j = k + 1; j < n; ++j) {
                const fseg& t = ctx.segs[size_t(j)];
                if (t.kind == FSEG_FRAME || t.kind == FSEG_END) return -1;
                if (is_real_char(t) && t.run_flag != 1 && t.run_flag != 2) return j;
            }
            return -1;
        }
        return k;
    }
    return -1;
}

// The rule of the source's line under the source's x, or -1.
int rule_under(const fcmini_ctx& ctx, int src) {
    const fseg& s = ctx.segs[size_t(src)];
    const int line = s.line_index;
    if (!caret_kind_is(ctx, line, FSEG_LINE)) return -1;
    const int end = line_scan_end(ctx, line);
    for (int k = line + 1; k < end; ++k) {
        const fseg& r = ctx.segs[size_t(k)];
        // The right end is excluded: a rule at 100 of width 50 covers 100 to 149.
        if (r.kind == FSEG_PEN && r.x <= s.x && s.x < r.x + r.width) return k;
    }
    return -1;
}

int32_t spacing_max(const spacing_limits& limits, int32_t frame_type) {
    const bool answer = frame_type == FRAME_KAITO || frame_type == FRAME_ZENKAITO || frame_type == FRAME_KOTAE;
    const double v = double(answer ? limits.answer_frames : limits.other_frames) + limits.common;
    return int32_t(std::trunc(v * 5.0 * 100.0));
}

void line_limits(const fcmini_ctx& ctx, int line, const spacing_limits& limits, CaretContextFlags& flags) {
    const fseg* l = caret_seg(ctx, line);
    if (!l || l->kind != FSEG_LINE) return;
    const int32_t indent = l->line.para_margin_left;
    if (indent <= -200) {
        flags.indent_at_minimum = 1;
        flags.indent_at_maximum = 0;
    } else {
        flags.indent_at_minimum = 0;
        // Both divisions drop remainders: a width of 42000 gives 40 - 1 = 39, so an indent of 3900
        // is at the maximum and 3899, which gives 38, is not.
        flags.indent_at_maximum = l->width / 1050 - 1 <= indent / 100 ? 1 : 0;
    }
    const int f = find_block_frame(ctx, line);
    const int32_t type = f > 0 ? ctx.segs[size_t(f)].frame.frame_type : 0;
    const int32_t max = spacing_max(limits, type);
    flags.space_before_at_minimum = l->line.line_space_before <= 0;
    flags.space_before_at_maximum = l->line.line_space_before >= max;
    flags.space_after_at_minimum = l->line.line_space_after <= 0;
    flags.space_after_at_maximum = l->line.line_space_after >= max;
}

// Where the source stands: a cell's content, a nested layout, a box.
void place_flags(const fcmini_ctx& ctx, int src, CaretInfo& info, CaretContextFlags& flags) {
    const int f = frame_at_or_before(ctx, src);
    // The owner is read from the segment just before the frame, so a frame at index 0 has none.
    if (f < 1) return;
    const fseg& before = ctx.segs[size_t(f - 1)];
    if (before.kind == FSEG_CELL) {
        flags.in_cell = 1;
        flags.in_nested = 0;
        info.cell_valign = before.cell.valign;
    } else if (before.kind == FSEG_NEST) {
        flags.in_nested = 1;
        const fseg* owner = caret_seg(ctx, before.nest.object_index);
        if (owner && owner->kind == FSEG_BOX) {
            flags.in_character_box = 1;
            info.in_box = 1;
        }
        // A nest with this kind of owner does not count as nested, so the flag set above is taken
        // back.
        if (owner && owner->kind == FSEG_JIDORI) flags.in_nested = 0;
    }
}

}  // namespace

int cell_align_button(int32_t code) {
    return code == 2 ? 4 : code == 4 ? 5 : code == 3 ? 6 : -1;
}

int GetCaretInfo(const fcmini_ctx& ctx, const caret_pos& end, const caret_pos& anchor, CaretInfo& info,
                 CaretContextFlags& flags, const spacing_limits& limits) {
    const int n = caret_seg_count(ctx);
    if (n <= 0) return -1;
    flags.touches_object = 0;
    const int s = std::clamp(end.seg, 0, n - 1);
    const int side = end.side;
    // The source segment.
    int src = s;
    const fseg* anchor_seg = caret_seg(ctx, anchor.seg);
    const int32_t anchor_kind = anchor_seg && !caret_anchor_empty(anchor) ? anchor_seg->kind : 0;
    // At side 1, the leading side of a character, the format comes from the segment before, unless
    // that one has a line_obj_attr or the anchor stands on something other than a character.
    if ((anchor_kind == FSEG_CHAR || anchor_kind == 0) && ctx.segs[size_t(s)].kind == FSEG_CHAR && side == 1 && s > 0 &&
        ctx.segs[size_t(s - 1)].line_obj_attr == 0) {
        src = s - 1;
        // With a rule just before s, the walk forward ends at s itself, which is known to be a
        // character.
        if (ctx.segs[size_t(src)].kind == FSEG_PEN) {
            while (src < n - 1 && ctx.segs[size_t(src)].kind != FSEG_CHAR) ++src;
        }
    }
    // On the end mark of an empty line (an empty paragraph, the empty print
    // title) the segment before is the line itself: the mark gives the format.
    if (src != s && ctx.segs[size_t(src)].kind == FSEG_LINE && is_mark(ctx.segs[size_t(s)])) src = s;
    float end_mark_size = 0.0f;
    if (is_mark(ctx.segs[size_t(src)])) {
        info.font_index = ctx.segs[size_t(src)].chr.font;
        // Keeps the mark's own font and size before src moves, since src then goes back to the
        // first of several marks in a row.
        info.size = end_mark_size = char_size(ctx, src);
        while (src > 1 && is_mark(ctx.segs[size_t(src - 1)])) --src;
    }
    const fseg& source = ctx.segs[size_t(src)];
    // The line and its limits; in a box, the box's own line.
    const int box = find_enclosing_cell(s, ctx);
    const bool in_box = box > 0 && caret_kind_is(ctx, box, FSEG_BOX);
    line_limits(ctx, in_box ? ctx.segs[size_t(box)].line_index : source.line_index, limits, flags);
    flags.at_table = source.kind == FSEG_TABLE;
    // Has to follow line_limits, which writes the same flags. Minimum and maximum set together
    // mean the spacing can move neither way.
    if (in_box) {
        flags.indent_at_minimum = 1;
        flags.space_before_at_minimum = flags.space_before_at_maximum = 1;
        flags.space_after_at_minimum = flags.space_after_at_maximum = 1;
    }
    const fseg* before_end = caret_seg(ctx, s - 1);
    flags.touches_object = is_object_part(ctx.segs[size_t(s)].kind) ||
                           (side == 2 && before_end && is_object_part(before_end->kind));
    place_flags(ctx, src, info, flags);
    info.kind = source.kind;
    info.frame_id = source.owner_frame;
    info.char_id = source.moji_id;
    // Size, font and colour are not cleared here: a size from the caller or the end mark still
    // counts below.
    info.bold = info.italic = info.vertical = 0;
    info.underlined = 0;
    if (s > 0) info.at_source_x = end.x == source.drawn_x ? 1 : 0;
    const int rule = rule_under(ctx, src);
    info.underlined = rule >= 0 ? 1 : 0;
    info.underline_style = rule >= 0 ? ctx.segs[size_t(rule)].pen.pen_style : -1;
    // The format by the source's kind.
    switch (source.kind) {
    case FSEG_CHAR: {
        const int c = format_char_before(ctx, src);
        if (c >= 0) {
            const float mark_size = info.size;
            take_char_format(ctx, c, info);
            // On an end mark the font and style come from the character found, but the size stays
            // the mark's: a 14 point mark after 10.5 point text shows 14. When c is src the caret
            // follows that character, and its own size holds.
            if (mark_size > 0.0f && is_mark(ctx.segs[size_t(s)]) && c != src) info.size = mark_size;
        } else {
            info.face_class = 0;
            info.size = end_mark_size > 0.0f ? end_mark_size : kDefaultSize;
        }
        break;
    }
    case FSEG_IMAGE:
    case FSEG_BOX:
    case FSEG_FIGURE: {
        if (source.kind == FSEG_IMAGE) info.picture_key = source.image.image_key;
        if (source.kind == FSEG_FIGURE) {
            info.part_problem_id = source.figure.problem_no;
            info.part_number = source.figure.part_index;
        }
        const int c = format_char_before(ctx, src - 1);
        if (c >= 0) take_char_format(ctx, c, info);
        else info.size = kDefaultSize;
        break;
    }
    case FSEG_FORMULA:
        info.part_problem_id = source.formula.problem_no;
        info.part_number = source.formula.part_index;
        info.size = source.formula.formula_size > 0 ? float(source.formula.formula_size) / 100.0f : kDefaultSize;
        break;
    case FSEG_JIDORI: {
        const int c = side == 2 ? source.jidori.last_char : source.jidori.first_char;
        if (caret_seg(ctx, c) && is_real_char(ctx.segs[size_t(c)])) take_char_format(ctx, c, info);
        else info.size = kDefaultSize;
        break;
    }
    case FSEG_TABLE: break;
    default:
        // Looks for a character only when no size has come in; a caller that wants the format here
        // must pass size 0.
        if (info.size == 0.0f) {
            const int c = format_char_before(ctx, src);
            if (c >= 0) take_char_format(ctx, c, info);
            else info.size = kDefaultSize;
        }
        break;
    }
    if (info.size == 0.0f) info.size = kDefaultSize;
    info.line_align = GetLineAlign(ctx, src);
    return 0;
}

int GetSelectionFormatState(const fcmini_ctx& ctx, const caret_pos& caret, const caret_pos& anchor, int32_t kind,
                            int mode, CaretInfo& info, int& found, CaretContextFlags& flags,
                            const spacing_limits& limits) {
    found = 0;
    const int n = caret_seg_count(ctx);
    // Answers whether a segment of this kind lies between the two ends, both included and whatever
    // their sides; info and flags are not touched.
    if (mode == 1) {
        if (kind < 2 || kind > 13) return -1;
        const int lo = std::max(0, std::min(caret.seg, anchor.seg)), hi = std::min(n - 1, std::max(caret.seg, anchor.seg));
        for (int k = lo; k <= hi; ++k) {
            const fseg& s = ctx.segs[size_t(k)];
            if (s.kind == kind || (kind == FSEG_TABLE && s.nest_depth == 1)) found = 1;
        }
        return found ? 0 : -1;
    }
    flags.touches_object = 0;
    const selection_range sel = NormalizeSelection(anchor, caret, ctx);
    if (sel.first_index < 0 || sel.last_index == -1 || sel.last_index < sel.first_index) return -1;
    info.first = sel.first_index;
    info.first_side = sel.first_side;
    info.last = sel.last_index;
    info.last_side = sel.last_side;
    info.same_font = 1;
    info.face_differs = 0;
    info.underline_style = -1;
    const fseg& first = ctx.segs[size_t(sel.first_index)];
    // Provisional values: the first real character inside the range replaces them. They stand when
    // the selection holds no real character.
    if (first.kind == FSEG_CHAR) {
        take_char_format(ctx, sel.first_index, info);
        info.underlined = IsCharUnderRule(ctx, sel.first_index, sel.first_side);
    } else {
        info.size = kDefaultSize;
    }
    info.line_align = GetLineAlign(ctx, sel.first_index);
    bool any_char = false, same_size = true;
    // -2 means no rule met yet and -1 means differing rules: styles 3, 3 keep 3, while 3, 4 give
    // -1, which a further 4 does not undo.
    int32_t style = -2;
    for (int k = sel.first_index; k <= sel.last_index && k < n; ++k) {
        // The sides decide whether the end segments belong: from segment 4 at side 2 to segment 7
        // at side 1, segments 5 and 6 are read.
        if (k == sel.first_index && sel.first_side != 1) continue;
        if (k == sel.last_index && sel.last_side != 2) continue;
        const fseg& s = ctx.segs[size_t(k)];
        // Each line overwrites the flags, so the last one in the range counts; with no line
        // segment in it, the caller's values stay.
        if (s.kind == FSEG_LINE) line_limits(ctx, k, limits, flags);
        if (s.owner_frame != 0 && s.owner_frame != first.owner_frame) flags.spans_frames = 1;
        if (s.para_no != first.para_no && s.kind != FSEG_PEN && !is_mark(s)) flags.spans_paragraphs = 1;
        if (s.kind == FSEG_BOX) flags.box_content_selected = 1;
        if (!is_real_char(s)) continue;
        CaretInfo c;
        take_char_format(ctx, k, c);
        // This character becomes what later ones are compared with. Bold and italic are not
        // compared, so they show its state.
        if (!any_char) {
            info.font_index = c.font_index;
            info.face_class = c.face_class;
            info.vertical = c.vertical;
            info.size = c.size;
            info.bold = c.bold;
            info.italic = c.italic;
        }
        // Not compared either: the colour of the last character remains.
        info.colour = c.colour;
        if (any_char) {
            if (c.font_index != info.font_index) info.same_font = 0;
            if (c.face_class != info.face_class) info.face_differs = 1, info.same_font = 0;
            if (c.vertical != info.vertical) info.vertical = 0;
            if (c.size != info.size) same_size = false;
            if (GetLineAlign(ctx, k) != info.line_align) info.line_align = 0;
        }
        const int under = IsCharUnderRule(ctx, k, 2);
        // One uncovered character clears this for the whole selection, as nothing after the first
        // character sets it again.
        if (!under) info.underlined = 0;
        const int rule = rule_under(ctx, k);
        const int32_t st = rule >= 0 ? ctx.segs[size_t(rule)].pen.pen_style : -1;
        if (under && rule >= 0) style = style == -2 || style == st ? st : -1;
        if (!any_char) info.underlined = under;
        any_char = true;
    }
    // Done after the loop because info.size serves as the value compared with; -1 stands for mixed
    // sizes.
    if (!same_size) info.size = -1.0f;
    info.underline_style = info.underlined && style >= 0 ? style : -1;
    return 0;
}
