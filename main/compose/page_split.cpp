// Where a frame part splits: at the first line that does not fit the space
// left, or at a line with a column-break or page-break request; lines beside
// a floating object stay with it.
#include <algorithm>
#include <climits>
#include <vector>

#include "main/compose/page_run.h"

namespace {

bool is_float(const fseg& s) {
    return is_float_segment(s);
}

// Calls visit(i, segment) for the segments of (f, end) that may be lines or
// floats beside them, in order: those the laid composition marks when the
// part is the whole of it, else every one.
template <class Visit>
void for_line_marks(page_run& r, int f, int end, Visit&& visit) {
    if (r.laid && end == r.laid_end && f >= r.laid_first) {
        for (const int32_t m : r.laid->lines) {
            const int i = r.laid_first + m;
            if (i > f && i < end) visit(i, r.seg(i));
        }
        return;
    }
    for (int i = f + 1; i < end; ++i) visit(i, r.seg(i));
}

void float_margins(const fseg& s, int32_t& top, int32_t& bottom) {
    switch (s.kind) {
        case FSEG_IMAGE:
            top = s.image.margin_top;
            bottom = s.image.margin_bottom;
            break;
        case FSEG_FORMULA:
            top = s.formula.margin_top;
            bottom = s.formula.margin_bottom;
            break;
        case FSEG_FIGURE:
            top = s.figure.margin_top;
            bottom = s.figure.margin_bottom;
            break;
        default:
            top = s.table.table_margin[0];
            bottom = s.table.table_margin[2];
            break;
    }
    top = std::max(top, 0);
    bottom = std::max(bottom, 0);
}

// One line of the part with the floats written after it.
struct part_line {
    int index = 0;
    int32_t top = 0, height = 0, bottom = 0;  // bottom: of the line and its floats
    int32_t gap = 0;
    int32_t group = 0, side_used = 0, float_side = 0;
    int32_t float_bottom = INT32_MIN;  // the first float's bottom with its margin
    int32_t float_extent = 0;          // the tallest float with its margins
    bool float_uses_side = false;
    int brk = SPLIT_NONE;  // a break request not yet consumed
};

// The lines of the part, in a list kept for the next call (the split
// search runs for every frame part placed).
std::vector<part_line>& part_lines(page_run& r, int f, int end) {
    static thread_local std::vector<part_line> lines;
    lines.clear();
    for_line_marks(r, f, end, [&](int i, const fseg& s) {
        if (s.kind == FSEG_LINE) {
            part_line& l = lines.emplace_back();
            l.index = i;
            l.top = s.y;
            l.height = s.height;
            l.bottom = s.y + s.height;
            l.gap = s.line.line_gap;
            l.group = s.line.float_group;
            l.side_used = s.line.float_side_used;
            l.float_side = s.float_side;
            if (!s.line.split_done) {
                if (s.line.page_break_line)
                    l.brk = SPLIT_PAGE_BREAK;
                else if (s.line.column_break_line)
                    l.brk = SPLIT_COLUMN_BREAK;
            }
        } else if (!lines.empty() && is_float(s)) {
            part_line& l = lines.back();
            int32_t mt, mb;
            float_margins(s, mt, mb);
            const int32_t bottom = s.y + s.height + mb;
            if (l.float_bottom == INT32_MIN) l.float_bottom = bottom;
            l.bottom = std::max(l.bottom, bottom);
            l.float_extent = std::max(l.float_extent, s.height + mt + mb);
            l.float_uses_side = true;
        }
    });
    return lines;
}

}  // namespace

int32_t piece_height(page_run& r, int f, int end, int32_t remaining) {
    int32_t gap_before = 0;
    bool found = false;
    int32_t height = remaining;
    for_line_marks(r, f, end, [&](int, const fseg& s) {
        if (found || s.kind != FSEG_LINE) return;
        if (!s.line.split_done && (s.line.page_break_line || s.line.column_break_line)) {
            height = s.y - (gap_before > 0 && gap_before < s.y ? gap_before : 0);
            found = true;
            return;
        }
        if (s.line.line_gap > 0) gap_before = s.line.line_gap;
    });
    return height;
}

int32_t lowest_bottom(page_run& r, int from, int end) {
    int32_t bottom = 0;
    for (int i = from; i < end; ++i) {
        const fseg& s = r.seg(i);
        if (s.kind == FSEG_LINE) {
            bottom = std::max(bottom, s.y + s.height);
        } else if (is_float(s)) {
            int32_t mt, mb;
            float_margins(s, mt, mb);
            bottom = std::max(bottom, s.y + s.height + mb);
        }
    }
    return bottom;
}

int find_split(page_run& r, int f, int end, int32_t space, split_point& sp) {
    sp = split_point{};
    std::vector<part_line>& lines = part_lines(r, f, end);
    if (lines.empty()) return 0;
    if (space <= 0) {
        // No room at all: the whole part moves.
        sp.kind = SPLIT_OVERFLOW;
        sp.index = f + 1;
        return 0;
    }
    const int n = static_cast<int>(lines.size());

    // The first break line still to come. Beside a float the lines of its
    // float region stay together: the part then ends at the first later
    // line of another region.
    int brk = -1, brk_at = -1;
    for (int k = 0; k < n; ++k)
        if (lines[static_cast<std::size_t>(k)].brk != SPLIT_NONE) {
            brk = k;
            break;
        }
    brk_at = brk;
    bool brk_float = false;
    if (brk >= 0 && lines[static_cast<std::size_t>(brk)].float_side > 0) {
        const int32_t group = lines[static_cast<std::size_t>(brk)].group;
        brk_at = -1;
        bool float_used = false;
        for (int k = brk; k < n; ++k) {
            const part_line& l = lines[static_cast<std::size_t>(k)];
            if (l.group != group) {
                brk_at = k;
                break;
            }
            float_used = float_used || l.float_uses_side;
        }
        if (brk_at < 0 && !float_used) brk_at = brk;
        brk_float = brk_at != brk;
    }

    // No line or float may be taller than the page's body.
    for (const part_line& l : lines)
        if (l.height > r.g.usable_height || l.float_extent > r.g.usable_height)
            return r.fail(PAGE_ERR_TOO_TALL);

    // The overflow line c: the first whose bottom (floats beside it
    // included) passes the space left; d the last line that fits.
    int c = -1, region_start = -1;
    int32_t open_group = 0, float_bottom = INT32_MIN;
    for (int k = 0; k < n; ++k) {
        const part_line& l = lines[static_cast<std::size_t>(k)];
        if (l.side_used > 0) {
            if (l.group != open_group) {
                open_group = l.group;
                region_start = k;
                float_bottom = l.float_bottom;
            }
        } else {
            open_group = 0;
            region_start = -1;
            float_bottom = INT32_MIN;
        }
        if (l.bottom > space) {
            c = k;
            break;
        }
    }
    if (brk_at >= 0 && (c < 0 || brk_at < c || (brk_at == c && brk == brk_at))) {
        // A break request before the end of the space.
        const part_line& b = lines[static_cast<std::size_t>(brk)];
        sp.kind = b.brk;
        sp.index = lines[static_cast<std::size_t>(brk_at)].index;
        sp.placed = lines[static_cast<std::size_t>(brk_at)].top;
        sp.beside_float = brk_float;
        r.seg(b.index).line.split_done = 1;
        for (int k = brk + 1; k < n && lines[static_cast<std::size_t>(k)].group == b.group && b.group != 0;
             ++k)
            r.seg(lines[static_cast<std::size_t>(k)].index).line.group_split = 1;
        return 0;
    }
    if (c < 0) return 0;  // everything fits

    const part_line& lc = lines[static_cast<std::size_t>(c)];
    const int d = c - 1;
    const int32_t d_bottom = d >= 0 ? lines[static_cast<std::size_t>(d)].bottom : 0;
    sp.kind = SPLIT_OVERFLOW;
    if (d < 0 || space >= lc.top) {
        if (lc.top >= float_bottom) {
            sp.index = lc.index;
            sp.placed = d >= 0 ? d_bottom : 0;
            return 0;
        }
    } else {
        const part_line& ld = lines[static_cast<std::size_t>(d)];
        if (lc.top >= float_bottom && ld.top >= float_bottom) {
            if (space < lc.top - ld.gap) {
                sp.index = ld.index;
                sp.placed = ld.top;
            } else {
                sp.index = lc.index;
                sp.placed = d_bottom;
            }
            return 0;
        }
    }
    // The overflow lies beside a float: the whole float region moves.
    const part_line& start = lines[static_cast<std::size_t>(region_start >= 0 ? region_start : c)];
    sp.index = start.index;
    sp.placed = start.top;
    return 0;
}
