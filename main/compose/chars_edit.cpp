// The preparation pass over a level's character array before its lines are
// built.
#include <algorithm>
#include <cmath>

#include "main/compose/frame_types.h"
#include "main/compose/line_compose.h"

namespace {

int float_side_of(const char_rec& r) {
    if (r.code == CODE_FIGURE) return r.image_float;
    if (r.code == CODE_MOBJ) return r.formula_float;
    if (r.code == CODE_DOBJ) return r.part_float;
    return 0;
}

void clear_float_side(char_rec& r) {
    r.image_float = r.formula_float = r.part_float = 0;
}

bool is_floating_object(const char_rec& r) {
    return r.rec_kind == REC_OBJECT && float_side_of(r) > 0;
}

// Answer frames set to drop them lose their trailing empty paragraphs.
int drop_trailing_paragraphs(compose_ctx& cc, std::vector<char_rec>& array, int count) {
    while (count > 0) {
        const char_rec& r = array[static_cast<std::size_t>(count - 1)];
        if (!(r.para_end && r.para_start && !r.from_para)) break;
        if (r.caret && count >= 2) array[static_cast<std::size_t>(count - 2)].caret = 1;
        --count;
        if (cc.caret_index >= count) cc.caret_index = count > 0 ? count - 1 : -1;
    }
    return count;
}

// Moves the first floating object of each paragraph to the paragraph's
// start and gives its float to every record of the paragraph; later floats
// of the paragraph are set in line.
int move_floats(std::vector<char_rec>& array, int count, std::string& msg) {
    int para_top = -1;
    for (int i = 0; i < count; ++i) {
        char_rec& r = array[static_cast<std::size_t>(i)];
        if (r.para_start) para_top = i;
        if (!is_floating_object(r)) {
            if (r.para_end) para_top = -1;
            continue;
        }
        if (para_top < 0) {
            msg = "[para_top_idx]_NOTHING_ERR_(chars_edit)";
            return -1;
        }
        int para_end = i;
        while (para_end < count && !array[static_cast<std::size_t>(para_end)].para_end)
            ++para_end;
        if (para_end >= count) {
            msg = "[para_end_idx]_NOTHING_ERR_(chars_edit)";
            return -1;
        }
        // The float stands first; the paragraph's start moves with it.
        if (i > para_top) {
            char_rec moved = r;
            char_rec& top = array[static_cast<std::size_t>(para_top)];
            moved.para_start = top.para_start;
            moved.para.indent = top.para.indent;
            top.para_start = 0;
            top.para.indent = 0;
            std::move_backward(array.begin() + para_top, array.begin() + i, array.begin() + i + 1);
            array[static_cast<std::size_t>(para_top)] = moved;
        }
        char_rec& f = array[static_cast<std::size_t>(para_top)];
        f.floating = 1;
        const int side = float_side_of(f);
        const int32_t* m = object_margins(f);
        const int32_t key = f.para.key_index;
        for (int k = para_top; k <= para_end; ++k) {
            char_rec& p = array[static_cast<std::size_t>(k)];
            if (k > para_top && is_floating_object(p)) clear_float_side(p);
            p.para.float_side = side;
            p.para.float_width = f.size_x;
            p.para.float_height = f.size_y;
            for (int j = 0; j < 4; ++j)
                p.para.float_margin[j] = std::max(m[j], 0);
            p.para.key_index = key;
        }
        i = para_end;
        para_top = -1;
    }
    return 0;
}

// A table's indents come from the paragraph before it; a wrapping table takes
// the wrap data of the paragraph that flows beside it.
void prepare_tables(std::vector<char_rec>& array, int count, const char_style& style) {
    for (int i = 0; i < count; ++i) {
        char_rec& t = array[static_cast<std::size_t>(i)];
        if (t.code != CODE_TABLE) continue;
        if (t.wrap_side == 0 || t.wrap_side == 1) {
            t.table_indent1 = t.table_indent2 = 0;
            if (t.para.indent2 == 0 && i > 0) {
                int top = i - 1;
                while (top > 0 && !array[static_cast<std::size_t>(top)].para_start)
                    --top;
                const para_info& p = array[static_cast<std::size_t>(top)].para;
                t.table_indent1 = clamp_length(std::fabs(static_cast<double>(style.size) * p.indent));
                t.table_indent2 = clamp_length(std::fabs(static_cast<double>(style.size) * p.indent2));
            }
        }
        if (t.wrap_side == 0) continue;
        const char_rec* next = i + 1 < count ? &array[static_cast<std::size_t>(i + 1)] : nullptr;
        if (!next || is_floating_object(*next) || next->code == CODE_TABLE) {
            t.para.wrap_width = t.para.wrap_height = 0;
            t.para.wrap_side = 0;
            t.para.key_index = -1;
            t.wrap_side = 0;
            continue;
        }
        if (next->para_start && next->para.float_side > 0) continue;
        t.para.wrap_width = next->para.wrap_width;
        t.para.wrap_height = next->para.wrap_height;
        for (int j = 0; j < 4; ++j)
            t.para.wrap_margin[j] = next->para.wrap_margin[j];
        t.para.wrap_side = next->para.wrap_side;
        t.para.wrap_align = next->para.wrap_align;
        t.para.key_index = next->para.key_index;
    }
}

bool is_enclosure_neighbour(uint32_t code) {
    return code == CODE_KAKOMI || code == CODE_FIGURE || code == CODE_MOBJ || code == CODE_TABLE;
}

}  // namespace

int chars_edit(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int count,
               std::string& msg) {
    const int type = cc.state->cur_frame_type;
    if (level == 1 && (type == FRAME_KAITO || type == FRAME_KOTAE) && style.kaigyo)
        count = drop_trailing_paragraphs(cc, array, count);
    if (count > 0) {
        array.front().first_rec = 1;
        array[static_cast<std::size_t>(count - 1)].last_rec = 1;
    }
    if (move_floats(array, count, msg) < 0) return -1;
    for (int i = 0; i < count; ++i) {
        char_rec& r = array[static_cast<std::size_t>(i)];
        if (r.enclosure && i > 0 && is_enclosure_neighbour(array[static_cast<std::size_t>(i - 1)].code)) {
            r.enclosure_gap = 200;
            r.width += 200;
        }
        if (cc.in_enc && !r.para_end) r.in_enc = 1;
        // A closing bracket set at half width is measured at its full width;
        // its missing half is shrinkable space (the pair table).
        if (r.char_class == 2 && r.category == 2) r.width += r.full_width - r.width;
    }
    prepare_tables(array, count, style);
    return count;
}
