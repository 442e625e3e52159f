// The vertical pass of a level: the lines' heights with their vertically
// aligned objects, the float regions, and the lines stacked with their gaps.
#include <algorithm>

#include "main/compose/line_compose.h"

namespace {

bool is_object(const char_rec& r) {
    return r.rec_kind == REC_OBJECT;
}

bool is_image_or_table(const char_rec& r) {
    return r.code == CODE_FIGURE || r.code == CODE_TABLE;
}

// The line's height with the parts of its records above and below the
// middle of its text.
void measure_line(line_rec& line, const char_rec* recs, int wdir) {
    const int n = line.rec_count;
    if (wdir == 1) {
        line.text_height = line.width;
        return;
    }
    int32_t text = 0;
    for (int k = 1; k < n; ++k)
        if (!is_object(recs[k])) text = std::max(text, recs[k].size_y);
    if (text == 0) text = line.height;
    int32_t above = 0, below = 0, tallest = line.height;
    bool aligned = false;
    for (int k = 1; k < n; ++k) {
        const char_rec& r = recs[k];
        const int32_t h = r.size_y;
        tallest = std::max(tallest, h);
        int32_t up, down;
        if (r.valign == 2) {
            up = text / 2;
            down = h - up;
        } else if (r.valign == 3) {
            down = text / 2;
            up = h - down;
        } else {
            up = h / 2;
            down = h - up;
        }
        above = std::max(above, up);
        below = std::max(below, down);
        if (r.valign == 1 || r.valign == 3) aligned = true;
    }
    line.text_height = text;
    line.height = std::max(tallest, above + below);
    if (aligned || above > text / 2) line.middle_shift = above - text / 2;
}

// The extent of the line's content along it: its records and the spaces
// between them, a closing paragraph end and the space before it not counted.
int32_t content_width(const char_rec* recs, int n) {
    int last = n - 1;
    if (last >= 1 && recs[last].code == CODE_PARA_END) --last;
    int32_t sum = 0;
    for (int k = 0; k <= last; ++k) {
        sum += recs[k].width;
        if (k < last) sum += recs[k].fixed_space + recs[k].space;
    }
    return sum;
}

}  // namespace

void stack_lines(line_buffer& lines, const char_style& style, int multi_para_wrap) {
    std::vector<line_rec>& ls = lines.lines;
    const int count = static_cast<int>(ls.size());
    // Float regions: their first and last lines.
    for (int i = 0; i < count; ++i) {
        line_rec& l = ls[static_cast<std::size_t>(i)];
        if (l.float_group == 0) continue;
        const int prev = i > 0 ? ls[static_cast<std::size_t>(i - 1)].float_group : 0;
        const int next = i + 1 < count ? ls[static_cast<std::size_t>(i + 1)].float_group : 0;
        l.float_first = prev != l.float_group ? 1 : 0;
        l.float_last = next != l.float_group || i + 1 == count ? 1 : 0;
    }
    const bool vertical = style.wdir == 1;
    int32_t t = 0, g = 0;
    int32_t float_bottom = 0;  // the bottom of the last float region
    int32_t region_extent = 0, region_top = 0;
    int32_t max_width = 0;
    for (int i = 0; i < count; ++i) {
        line_rec& l = ls[static_cast<std::size_t>(i)];
        char_rec* recs = lines.line_records(l);
        const int n = l.rec_count;
        measure_line(l, recs, style.wdir);
        // A break request of the line's paragraph shows on the paragraph end
        // before it.
        if (i > 0 && (l.column_break || l.page_break)) {
            line_rec& p = ls[static_cast<std::size_t>(i - 1)];
            char_rec& last = lines.line_records(p)[p.rec_count - 1];
            if (last.para_end) last.break_mark = l.page_break ? 2 : 1;
        }
        // Lines that may not stand beside the float above start below it.
        const char_rec& f1 = recs[n > 1 ? 1 : 0];
        bool below_float = false;
        if (!multi_para_wrap) {
            below_float = l.starts_para && l.float_side == 0;
        } else if (i > 0) {
            const line_rec& p = ls[static_cast<std::size_t>(i - 1)];
            below_float = is_image_or_table(f1) || ((f1.code == CODE_MOBJ || f1.code == CODE_DOBJ) &&
                                                    f1.width > (vertical ? p.height : p.width));
        }
        if (below_float && l.float_side == 0 && t + g < float_bottom) g = float_bottom - t;
        g += l.label_push;
        const int32_t pos = t + g + (i == 0 ? l.space_before + l.object_top : 0);
        if (vertical) {
            l.x = pos;
            l.y = 0;
        } else {
            l.y = pos;
            l.x = 0;
        }
        if (l.float_first) {
            region_top = pos;
            region_extent = l.float_height + l.float_margin[0] + l.float_margin[2];
            float_bottom = region_top + region_extent;
        }
        const int32_t across = vertical ? l.width : l.height;
        t += g + across;
        if (i == 0) t += l.object_top + l.space_before;
        if (l.float_last && l.float_group) {
            if (t - region_top < region_extent) {
                t = region_top + region_extent;
                g = style.line_gap;
            } else {
                g = l.gap;
            }
        } else {
            g = l.gap;
        }
        max_width = std::max(max_width, content_width(recs, n));
        if (i == count - 1) {
            const int32_t gap = l.gap >= style.line_gap ? l.gap - style.line_gap : l.gap;
            t += gap + l.object_bottom;
        }
    }
    if (count > 0 && t < float_bottom) {
        ls.back().label_push += float_bottom - t;
        t = float_bottom;
    }
    if (vertical) {
        lines.width = t;
        lines.height = max_width;
    } else {
        lines.width = max_width;
        lines.height = t;
    }
}
