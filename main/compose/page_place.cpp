// Placing one composed frame: moving it to the next column or page where a
// break, a new big question or the end of the space asks for it, splitting
// it where the space ends, and the column rules and page number of every
// page it begins.
#include <algorithm>

#include "main/compose/frame_types.h"
#include "main/compose/page_run.h"
#include "main/document/records/print_style.h"

namespace {

// Where the next pass puts the frame part: the column it goes to, or the
// next page.
struct page_move {
    bool page = false;
    int32_t column = 0;
};

}  // namespace

bool column_holds_frame(const page_run& r, int entry) {
    for (int j = entry - 1; j >= 0; --j) {
        const frame_info_entry& e = r.table[static_cast<std::size_t>(j)];
        if (e.kind >= BLOCK_CBREAK) continue;
        if (is_heading_frame(e.kind)) return false;
        if (e.hidden) continue;
        return e.page_index == r.page_count && e.column_no == r.column;
    }
    return false;
}

namespace {

// A new big question starts a new column unless its column is still empty.
page_move new_question_move(page_run& r, int entry, const frame_attrs& a) {
    page_move m;
    if (is_title_or_all_answers(a.kind)) {
        m.page = true;
        return m;
    }
    m.column = r.column + (column_holds_frame(r, entry) ? 1 : 0);
    const int before = nearest_visible_entry(r, entry);
    if (before < 0) return m;
    const int32_t kind = r.table[static_cast<std::size_t>(before)].kind;
    if (kind == BLOCK_CBREAK || kind == BLOCK_PGBREAK) mark_break(r, before);
    if (kind == BLOCK_PGBREAK || kind == BLOCK_PTBREAK) {
        m.page = true;
    } else if (kind == BLOCK_CBREAK) {
        // The break and the new question together move one column.
        m.column = std::max(1, m.column - 1) + 1;
    }
    return m;
}

page_move decide_move(page_run& r, int entry, const frame_attrs& a, bool first_pass, int previous_split) {
    page_move m;
    m.column = r.column;
    if (r.single_view()) {
        m.page = r.page_count == 0;
        return m;
    }
    if (r.page_count == 0) {
        m.page = true;
        return m;
    }
    if (first_pass && r.problem_state == 2) return new_question_move(r, entry, a);
    if (!first_pass) {
        if (previous_split == SPLIT_PAGE_BREAK)
            m.page = true;
        else
            m.column = r.column + 1;
        return m;
    }
    const int before = nearest_visible_entry(r, entry);
    if (before < 0) return m;
    const int32_t kind = r.table[static_cast<std::size_t>(before)].kind;
    if (kind == BLOCK_CBREAK) {
        m.column = r.column + 1;
        mark_break(r, before);
    } else if (kind == BLOCK_PBREAK || kind == BLOCK_PTBREAK || kind == BLOCK_PGBREAK) {
        m.page = true;
        mark_break(r, before);
    }
    return m;
}

// The answer frames of the question-then-answer order continue the page
// when the view places the answers beside their questions.
bool keeps_page(const page_run& r, int32_t kind) {
    return (kind == FRAME_KAITO || kind == FRAME_KOTAE) && r.ctx.answer_switch_a == 1 &&
           r.ctx.answer_switch_b == 1 && r.print_style && r.print_style->order == MONDAITHENKAITO;
}

// Moves to the next page. Returns false when that would pass the page limit.
bool next_page(page_run& r, int f, int32_t kind) {
    if (r.page_count + 1 > kMaxPages) return false;
    ++r.page_no;
    ++r.page_count;
    if (!r.single_view() && kind != FRAME_NOMBRE) {
        r.nombre_pending = true;
        if (r.g.column_rule && r.g.columns > 1) r.rules_pending = true;
    }
    r.cur_x = r.g.left;
    r.cur_y = r.g.top;
    r.column = 1;
    r.column_top = -1;
    fseg& s = r.seg(f);
    s.x = r.cur_x;
    s.y = r.cur_y;
    s.frame.page_start = keeps_page(r, kind) ? 0 : 1;
    return true;
}

// Ends the frame where it stands: the part at f on (the whole frame from
// its first segment when no part of it was placed) is left out.
void leave_out_rest(page_run& r, int first, int f, int last_linked) {
    r.cut = true;
    r.next = last_linked < 0 ? first : f;
}

void next_column(page_run& r, int f) {
    r.cur_x = r.g.left + (r.g.column_width + r.g.gap) * (r.column - 1);
    r.cur_y = r.column_top;
    fseg& s = r.seg(f);
    s.x = r.cur_x;
    s.y = r.cur_y;
    s.frame.column_start = 1;
}

// Adds delta to the links into the moved range [lo, hi) held by the frame's
// own segments before it. Their reading-order links (`next`) are left
// alone: within a frame there are none, and the ones the placement set lead
// from the end of a part to what follows it on its page (its column rules,
// the page-number frame written where the moved segments were, the next
// part), never into the moved segments.
void shift_frame_links(page_run& r, int lo, int hi, int delta) {
    for (const seg_range& range : r.frame_ranges)
        for (int i = range.first; i < range.second; ++i) {
            fseg& s = r.seg(i);
            const int32_t next = s.next;
            shift_links(s, lo, hi, delta, false);
            s.next = next;
        }
}

// Steps 10 and 15 of a split: the second part becomes a copy of the frame
// segment at the next free index followed by the moved segments, their top
// line at 0. Returns the new frame segment, or -1.
int write_second_part(page_run& r, int f, const split_point& sp, int old_end) {
    std::vector<fseg>& moved = r.moved;
    if (r.g.columns == 1 && r.column_top < 0) return r.fail(PAGE_ERR_REST_NO_COLUMN_TOP);
    const int32_t top = moved.empty() ? 0 : moved.front().y;
    for (fseg& s : moved)
        s.y -= top;
    fseg* copy = fseg_slot(r.segs, r.next, r.capacity);
    if (!copy) return r.fail(PAGE_ERR_PART_FRAME);
    const int nf = r.next++;
    *copy = r.seg(f);
    fseg& part = r.seg(nf);
    part.frame.continued = sp.kind == SPLIT_PAGE_BREAK ? 2 : 1;
    part.frame.page_start = part.frame.column_start = part.frame.column_top = 0;
    part.next = 0;
    const int delta = nf + 1 - sp.index;
    shift_frame_links(r, sp.index, old_end, delta);
    for (std::size_t k = 0; k < moved.size(); ++k) {
        fseg* d = fseg_slot(r.segs, r.next, r.capacity);
        if (!d) return r.fail(PAGE_ERR_PART_SEGMENTS);
        *d = moved[k];
        shift_links(*d, sp.index, old_end, delta, false);
        ++r.next;
    }
    r.seg(nf).height = lowest_bottom(r, nf + 1, r.next);
    return nf;
}

}  // namespace

int place_frame(page_run& r, int entry, const frame_attrs& a, int first, int fseg_index, int32_t height) {
    frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    int f = fseg_index;
    int part_end = r.next;
    int32_t remaining = height;
    int previous_split = SPLIT_NONE;
    bool first_pass = true;
    int last_linked = -1;  // the last part placed and linked
    r.frame_ranges.assign(1, {first, fseg_index});
    do {
        const int32_t piece = piece_height(r, f, part_end, remaining);

        // Where this part goes.
        page_move m = decide_move(r, entry, a, first_pass, previous_split);
        if (!m.page && m.column > r.g.columns) m.page = true;
        bool paged = false;
        if (m.page) {
            if (!next_page(r, f, a.kind)) {
                // Past the last page: what is not placed yet is left out.
                leave_out_rest(r, first, f, last_linked);
                break;
            }
            paged = true;
        } else if (m.column != r.column) {
            r.column = m.column;
            next_column(r, f);
        }
        {
            fseg& fs = r.seg(f);
            if ((paged && !a.spanning && !is_heading_frame(a.kind)) || (first_pass && fi.follows_spanning)) {
                r.column_top = fs.y;
                fs.frame.column_top = 1;
                r.column_top_seg = f;
            }
            fs.frame.page_no = r.page_no;
            fs.frame.column_no = r.column;
            fs.frame.page_index = r.page_count;
        }
        if (first_pass) {
            fi.page_no = r.page_no;
            fi.column_no = r.column;
            fi.page_index = r.page_count;
        }
        if (r.cur_y < 0) return r.fail(PAGE_ERR_NO_COLUMN_TOP);
        const int32_t space = r.g.bottom_limit - r.cur_y;
        if (a.kind == FRAME_ZENKAITO && piece > space) return r.fail(PAGE_ERR_ALL_ANSWERS);

        // Where it splits; a part of which nothing fits is tried again in the
        // next column or on the next page.
        split_point sp;
        if (a.kind != FRAME_ZENKAITO && find_split(r, f, part_end, space, sp) < 0) return -1;
        if (sp.kind != SPLIT_NONE && sp.index >= part_end) return r.fail(PAGE_ERR_SPLIT_INDEX);
        if (sp.kind == SPLIT_OVERFLOW && sp.placed == 0) {
            if (r.g.columns == 1 && r.column_top < 0) return r.fail(PAGE_ERR_FIRST_LINE);
            if (is_title_or_all_answers(a.kind)) return r.fail(PAGE_ERR_HEADING);
            if (entry > 0 && is_title_or_all_answers(r.table[static_cast<std::size_t>(entry - 1)].kind))
                return r.fail(PAGE_ERR_AFTER_HEADING);
            // Nothing fits at the top of an empty page: no later page can
            // take it either.
            if (paged) return r.fail(PAGE_ERR_FIRST_LINE);
            // The single-problem view has one page and one column: a part
            // that passes its end has nowhere else to go, and trying it
            // again in the same place would never end. What is not placed
            // yet is left out, as past the last page.
            if (r.single_view()) {
                leave_out_rest(r, first, f, last_linked);
                break;
            }
            previous_split = SPLIT_OVERFLOW;
            first_pass = false;
            continue;
        }
        const int old_end = part_end;
        int32_t placed = remaining;
        if (sp.kind != SPLIT_NONE) {
            r.moved.assign(r.segs.begin() + sp.index, r.segs.begin() + part_end);
            r.next = part_end = sp.index;
            placed = sp.placed;
            r.seg(f).height = placed;
        }
        r.frame_ranges.push_back({f, part_end});

        // Column rules, the reading order, the page number.
        if (r.rules_pending && !is_heading_frame(a.kind)) {
            if (output_dankan_kei(r, f) < 0) return -1;
            r.rules_pending = false;
            fi.has_column_rules = 1;
        }
        link_part(r, f, r.next - 1);
        last_linked = f;
        r.cur_y += placed + a.space_after;
        if (r.nombre_pending && r.nombre) {
            if (compose_nbr(r, a) < 0) return -1;
            fi.has_page_number = 1;
        }
        r.nombre_pending = false;

        // What was split off goes on in the next column or on the next page.
        remaining = 0;
        if (sp.kind != SPLIT_NONE && !r.moved.empty()) {
            const int nf = write_second_part(r, f, sp, old_end);
            if (nf < 0) return -1;
            r.laid = nullptr;  // its segments are the composition's no more
            f = nf;
            part_end = r.next;
            remaining = std::max<int32_t>(1, r.seg(f).height);
        }
        r.moved.clear();
        previous_split = sp.kind;
        first_pass = false;
    } while (remaining > 0);
    r.moved.clear();
    fi.last_part_seg = last_linked;
    return 0;
}
