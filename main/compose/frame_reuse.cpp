// Reuse of unchanged frames: every edit recomposes the whole worksheet, but
// a frame that the edit did not touch (no `edit-flg`) and that stands where
// it stood has its segments copied from the previous composition instead of
// being composed again. The copy registers the frame's style keys and fonts
// in the new tables in the order its composition did and moves every link it
// holds, so that the array is the one a full composition would give.
#include <algorithm>
#include <cstring>
#include <utility>

#include "main/compose/caret_nav.h"
#include "main/compose/frame_types.h"
#include "main/compose/page_run.h"

int find_key(const compose_state& state, const std::string& text) {
    for (std::size_t i = 0; i < state.keys.size(); ++i)
        if (state.keys[i].text == text) return static_cast<int>(i);
    return -1;
}

int reuse_font(compose_state& state, const std::string& key, const std::string& face, int32_t index) {
    return use_font_entry(state.fonts, key, face, index, true);
}

namespace {

// An old style-key index as an index of this run's table.
void map_key(page_run& r, int32_t& key) {
    if (key < 0 || static_cast<std::size_t>(key) >= r.old_keys.size()) return;
    int& m = r.key_map[static_cast<std::size_t>(key)];
    if (m < 0) {
        const std::string& text = r.old_keys[static_cast<std::size_t>(key)].key;
        m = find_key(r.state, text);
        if (m < 0) m = register_key(r.state, text);
    }
    if (m >= 0) key = m;
}

void map_font(page_run& r, int32_t& font) {
    if (font < 0 || static_cast<std::size_t>(font) >= r.old_fonts.size()) return;
    int& m = r.font_map[static_cast<std::size_t>(font)];
    if (m < 0) {
        const font_object& o = r.old_fonts[static_cast<std::size_t>(font)];
        m = reuse_font(r.state, o.key, o.face, o.value);
    }
    font = m;
}

void map_tables(page_run& r, fseg& s) {
    for_each_table_ref(s, [&](int32_t& key) { map_key(r, key); }, [&](int32_t& font) { map_font(r, font); });
}

// What the view wrote into a segment, and the caret, belong to the
// previous composition (its document elements were dropped when it was
// composed). A view that keeps the places of the pages it does not place
// again keeps them, the index of the line that holds the segment moved
// with the segments (a copied page's lines are all copied by the same
// amount).
void clear_view_marks(fseg& s, bool keep_places, int delta) {
    if (keep_places) {
        if (s.line_index > 0) s.line_index += delta;
    } else {
        s.nest_depth = s.line_index = 0;
        s.drawn_x = s.drawn_y = s.drawn_w = s.drawn_h = 0;
        s.view_mark = 0;
    }
    s.cell_selected = 0;
    s.caret_mark = 0;
}

// True when no visible frame other than the headings stands before the entry.
bool first_visible_frame(const page_run& r, int entry) {
    for (int j = 0; j < entry; ++j) {
        const frame_info_entry& e = r.table[static_cast<std::size_t>(j)];
        if (e.kind < BLOCK_CBREAK && !e.hidden && !is_heading_frame(e.kind)) return false;
    }
    return true;
}

bool has_previous_segments(const page_run& r) {
    return r.ctx.seg_count > 2 && r.segs.size() >= static_cast<std::size_t>(r.ctx.seg_count) &&
           !r.ctx.prev_frames.empty();
}

// Copies the previous segments of an entry to the next free index with
// the tables its composition filled (the view's places kept when they stay
// valid): r.next after them. The first index, or -1; column_top the last
// frame segment of the copy that fixes the columns' top, or -1.
int copy_previous(page_run& r, int entry, bool keep_places, bool& rules, bool& nombre, int& column_top,
                  int32_t& run_flags) {
    const frame_info_entry& p = r.ctx.prev_frames[static_cast<std::size_t>(entry)];
    for (const std::string& key : p.keys)
        if (register_key(r.state, key) < 0) return r.fail(PAGE_ERR_COMPOSE);
    for (std::size_t k = 0; k < p.font_keys.size(); ++k)
        reuse_font(r.state, p.font_keys[k], p.font_faces[k], p.font_indices[k]);
    if (p.line_limit) r.state.line_limit = 1;

    const int lo = p.first_seg, hi = p.last_seg + 1, first = r.next, delta = first - lo;
    rules = nombre = false;
    column_top = -1;
    run_flags = 0;
    if (hi - lo > r.capacity - first) return r.fail(PAGE_ERR_COMPOSE);
    // What a copied segment needs set right: its links moved, its table
    // indices those of this run, the view's marks.
    const auto set_right = [&](fseg& d, int i) {
        shift_links(d, lo, hi, delta, true);
        map_tables(r, d);
        clear_view_marks(d, keep_places, delta);
        if (d.run_flag == 1 || d.run_flag == 2) run_flags |= d.run_flag;
        rules = rules || d.kind == FSEG_COLUMN_RULE;
        nombre = nombre || d.kind == FSEG_FRAME + FSEG_NOMBRE_BASE;
        if (d.kind == FSEG_FRAME && d.frame.column_top) column_top = i;
    };
    // Each segment is set right while its copy is at hand: one pass over
    // the whole worksheet's segments (they all pass here on every
    // recomposition) instead of a copy and a second walk.
    const std::vector<fseg>& old = *r.old_segs;
    if (r.segs.size() <= std::size_t(first)) {
        // Appended as copies: the new slots are not cleared first.
        r.segs.resize(std::size_t(first));
        for (int i = lo; i < hi; ++i) {
            r.segs.push_back(old[std::size_t(i)]);
            set_right(r.segs.back(), i + delta);
        }
    } else {
        if (!fseg_slot(r.segs, first + (hi - lo) - 1, r.capacity)) return r.fail(PAGE_ERR_COMPOSE);
        for (int i = lo; i < hi; ++i) {
            fseg& d = r.segs[std::size_t(i + delta)];
            d = old[std::size_t(i)];
            set_right(d, i + delta);
        }
    }
    r.next = first + (hi - lo);
    return first;
}

// Whether the previous array lies as its entries say, one after another
// with the spare slots behind them, up to its end segment; notes the last
// entry with segments.
bool rooms_known(page_run& r, int old_count) {
    const fcmini_ctx& c = r.ctx;
    if (r.handed_over && c.handed_over_last_entry >= 0) {
        // Found so as the composition before handed the table over.
        r.last_old_entry = c.handed_over_last_entry;
        return old_count >= 2 && c.segs.size() >= static_cast<std::size_t>(old_count) &&
               c.segs[static_cast<std::size_t>(old_count - 2)].kind == FSEG_END;
    }
    int expect = 1;
    r.last_old_entry = -1;
    for (std::size_t k = 0; k < c.prev_frames.size(); ++k) {
        const frame_info_entry& p = c.prev_frames[k];
        if (p.last_seg < p.first_seg) continue;
        if (p.first_seg != expect || p.room_end <= p.last_seg || p.room_end >= old_count) return false;
        expect = p.room_end;
        r.last_old_entry = static_cast<int>(k);
    }
    return r.last_old_entry >= 0 && expect == old_count - 2 &&
           c.segs.size() >= static_cast<std::size_t>(old_count) &&
           c.segs[static_cast<std::size_t>(expect)].kind == FSEG_END;
}

// Spare slots left behind a frame the teacher types in: a keystroke adds a
// character segment or two, so this many keystrokes fit before the segments
// behind it have to move.
constexpr int kSpareRoom = 160;

// The room a whole composition for the worksheet view leaves behind every
// frame it composes (at least this, and a sixteenth of the frame's length):
// a frame placed again where a frame before it grew may split in one more
// place, with the page number and the column rules of the page it begins,
// and the first keystrokes in any frame are written into it.
constexpr int kPlainRoom = 48;

int plain_room(int extent) {
    return std::max(kPlainRoom, extent / 16);
}

// Whether an entry is a frame of the body (what the teacher types in), not
// a heading, a break or a hidden frame.
bool body_frame(const frame_info_entry& fi, int entry) {
    return !fi.hidden && entry > 0 && fi.kind < BLOCK_CBREAK && !is_heading_frame(fi.kind);
}

// Leaves room spare slots behind the entry just copied or composed (none
// when the array could not take them with what is still to come: at most
// the previous array's segments behind the entry).
void keep_room(page_run& r, int entry, int room) {
    frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    fi.room_end = r.next;
    if (room <= 0 || !r.ctx.keep_view_places) return;
    const std::size_t k = static_cast<std::size_t>(entry);
    const int old_rest = k < r.ctx.prev_frames.size() ? r.ctx.seg_count - r.ctx.prev_frames[k].first_seg : 0;
    if (r.next + room + std::max(old_rest, 0) + 1024 > r.capacity) return;
    if (!fseg_slot(r.segs, r.next + room - 1, r.capacity)) return;
    fill_spare_slots(r.segs, r.next, r.next + room);
    r.next += room;
    fi.room_end = r.next;
    ++r.rooms_left;
}

}  // namespace

void shift_links(fseg& s, int lo, int hi, int delta, bool outside_next) {
    auto in = [lo, hi](int32_t v) { return v >= lo && v < hi; };
    auto fix = [&](int32_t& v) {
        if (v > 0 && in(v)) v += delta;
    };
    fix(s.anchor);
    if (s.next > 0) {
        // A `next` of the range's end (the last column rule's) moves with it.
        if (in(s.next) || (outside_next && s.next == hi))
            s.next += delta;
        else if (outside_next)
            s.next = 0;
    }
    switch (fseg_base_kind(s.kind)) {
        case FSEG_CHAR:
            fix(s.chr.object_link);
            break;
        case FSEG_BOX:
            for (int32_t* v : {&s.box.end_object, &s.box.first_char, &s.box.last_char, &s.box.para_end})
                fix(*v);
            break;
        case FSEG_TABLE:
            if (s.table.first_cell >= 0 && in(s.table.first_cell)) s.table.first_cell += delta;
            break;
        case FSEG_CELL:
            if (s.cell.next_cell >= 0 && in(s.cell.next_cell)) s.cell.next_cell += delta;
            fix(s.cell.table_index);
            break;
        case FSEG_NEST:
            fix(s.nest.object_index);
            break;
        case FSEG_JIDORI: {
            // after_last is one past the run's last character.
            const bool last_in = s.jidori.last_char > 0 && in(s.jidori.last_char);
            fix(s.jidori.anchor_copy);
            fix(s.jidori.first_char);
            fix(s.jidori.last_char);
            if (s.jidori.after_last > 0 && (last_in || in(s.jidori.after_last))) s.jidori.after_last += delta;
            break;
        }
        default:
            break;
    }
}

void decide_reuse(page_run& r, const std::string& settings) {
    fcmini_ctx& c = r.ctx;
    // The caret marks the view set: a copy clears every copied segment's
    // mark, a run in place clears these; a full composition writes every
    // segment anew.
    const std::vector<int32_t> view_marks = std::move(c.view_caret_marks);
    c.view_caret_marks.clear();
    r.reuse = false;
    const bool candidate = !r.single_view() && !c.full_recompose && settings == c.compose_settings &&
                           has_previous_segments(r) && c.prev_frames.size() == r.table.size();
    c.full_recompose = 0;
    c.compose_settings = settings;
    // (The table's build gave an entry it left as it lay the state 2 where
    // it could be copied.)
    const auto none = [&] {
        for (frame_info_entry& e : r.table) e.state = 1;
    };
    if (!candidate) return none();

    // One pass over both tables: whether the worksheet's frames are those
    // of the composition before, and which of them can be copied (the
    // entries' states are set back to 1 when nothing is reused).
    bool title = false, nombre_edited = false;
    const int old_count = c.seg_count;
    int reusable = 0;
    r.copyable.assign(r.table.size(), 0);
    for (std::size_t i = 0; i < r.table.size(); ++i) {
        if (const uint8_t left = i < r.left.size() ? r.left[i] : 0) {
            // Left as it lay by the table's build, it holds the values of
            // the table kept (the composition before handed it over): it
            // is that composition's frame, and what is read of it here the
            // build noted.
            const bool can = left & LEFT_COPYABLE;
            title = title || (left & LEFT_PRINT_HEAD);
            nombre_edited = nombre_edited || (left & LEFT_EDITED_NOMBRE);
            r.copyable[i] = can && i > 0;
            reusable += can;
            continue;
        }
        frame_info_entry& e = r.table[i];
        const frame_info_entry& p = c.prev_frames[i];
        if (e.kind != p.kind || e.mondai_id != p.mondai_id || e.hidden != p.hidden) return none();
        const bool plain_frame = e.kind < BLOCK_CBREAK && e.edit_flg == 0 && !is_heading_frame(e.kind);
        if (plain_frame && (e.space_before != p.space_before || e.space_after != p.space_after)) return none();
        if (e.kind == FRAME_PTHEADER) title = true;
        if (e.kind == FRAME_NOMBRE && e.edit_flg != 0) nombre_edited = true;
        const bool can = plain_frame && p.first_seg > 0 && p.frame_seg >= p.first_seg &&
                         p.last_part_seg >= p.frame_seg && p.last_seg >= p.last_part_seg && p.last_seg < old_count - 1;
        e.state = can ? 2 : 1;
        r.copyable[i] = can && i > 0;  // the first entry is always composed
        reusable += can;
    }
    if (!title) return none();
    // The page numbers a frame's placement composed are the page-number
    // frame's text: they are not copied once that frame was edited.
    if (nombre_edited)
        for (std::size_t i = 0; i < r.table.size(); ++i) {
            frame_info_entry& e = r.table[i];
            if (e.state != 2 || !c.prev_frames[i].has_page_number) continue;
            e.state = 1;
            r.copyable[i] = 0;
            --reusable;
        }
    if (reusable == 0) return;
    r.table.front().state = 1;
    r.reuse = true;
    r.in_place = r.may_keep_in_place && c.keep_view_places && &r.segs == &c.segs && rooms_known(r, old_count);
    if (r.in_place) {
        for (const int32_t i : view_marks)
            if (i > 0 && i < old_count) c.segs[std::size_t(i)].caret_mark = 0;
        clear_cell_selection(c);
        r.old_segs = nullptr;
        r.lists_taken.assign(r.table.size(), 0);
        r.passed_on.assign(r.table.size(), 0);
    } else {
        // The previous array is kept aside; this run writes into the buffer
        // of the one before it, made room for at once.
        std::swap(r.segs, c.spare_segs);
        if (r.segs.capacity() < std::size_t(old_count) + 1024)
            reserve_segments(r.segs, std::min<std::size_t>(std::size_t(r.capacity),
                                                           std::size_t(old_count) + old_count / 4 + 1024));
        r.old_segs = &c.spare_segs;
    }
    r.old_keys = std::move(c.style_keys);
    r.old_fonts = std::move(c.objects);
    c.style_keys.clear();
    c.objects.clear();
    r.key_map.assign(r.old_keys.size(), -1);
    r.font_map.assign(r.old_fonts.size(), -1);
    if (r.in_place) {
        // In place, the kept compositions stay where they lie.
        r.compositions_stay = true;
        c.composed_frames.resize(r.table.size());
        return;
    }
    r.prev_composed = std::move(c.composed_frames);
    // Empty ones, made in place rather than copied from an empty one.
    c.composed_frames.clear();
    c.composed_frames.resize(r.table.size());
}

run_place place_of_run(const page_run& r, int entry) {
    run_place p;
    p.x = r.cur_x;
    p.y = r.cur_y;
    p.page_no = r.page_no;
    p.page_count = r.page_count;
    p.column = r.column;
    p.column_top = r.column_top;
    p.nombre_pending = r.nombre_pending;
    p.rules_pending = r.rules_pending;
    p.nombre_met = r.nombre != nullptr;
    p.problem_state = r.problem_state;
    p.problem_id = r.problem_id;
    p.column_holds_frame = column_holds_frame(r, entry);
    return p;
}

void decide_copy(page_run& r, int entry) {
    const std::size_t k = static_cast<std::size_t>(entry);
    frame_info_entry& e = r.table[k];
    e.state = 1;
    if (k >= r.copyable.size() || !r.copyable[k] || k >= r.ctx.prev_frames.size()) return;
    const frame_info_entry& p = r.ctx.prev_frames[k];
    // Where the previous run stood: copied whole; elsewhere, a frame its
    // placement did not change is placed again as it was composed.
    if (p.start == e.start) e.state = 2;
    else if (k < r.kept().size() && r.kept()[k].valid) e.state = 3;
}

namespace {

// The run's position after an entry's last part, its space after behind it.
void take_position_after(page_run& r, const frame_info_entry& fi, int32_t space_after) {
    const fseg& last = r.seg(fi.last_part_seg);
    r.cur_x = last.x;
    r.cur_y = last.y + last.height + space_after;
    r.page_no = last.frame.page_no;
    r.column = last.frame.column_no;
    r.page_count = last.frame.page_index;
}

void take_column_top(page_run& r, int column_top_seg) {
    r.column_top = r.seg(column_top_seg).y;
    r.column_top_seg = column_top_seg;
}

// Whether a page number and column rules are still to come on the page,
// after an entry that holds them or not.
void pending_after(const page_run& r, bool holds_nombre, bool holds_rules, bool& nombre_pending,
                   bool& rules_pending) {
    if (holds_nombre) {
        nombre_pending = false;
        rules_pending = !holds_rules && r.g.column_rule && r.g.columns > 1;
    } else if (holds_rules) {
        rules_pending = false;
    }
}

void take_pending(page_run& r, const frame_info_entry& fi) {
    pending_after(r, fi.holds_nombre, fi.holds_rules, r.nombre_pending, r.rules_pending);
}

// After an entry whose segments were copied or kept: the run goes on from
// its last part with what they hold (column top, rules, page number).
void go_on_after_kept(page_run& r, int entry, const frame_attrs& a) {
    const frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    if (a.hidden) return;
    take_position_after(r, fi, a.space_after);
    if (fi.column_top_seg >= 0) take_column_top(r, fi.column_top_seg);
    take_pending(r, fi);
    if (!r.nombre && first_visible_frame(r, entry)) r.nombre_pending = false;
    const int before = nearest_visible_entry(r, entry);
    if (before >= 0) mark_break(r, before);
}

// Registers the tables an unchanged entry's composition filled, as a copy
// does, and whether they then begin with the previous run's tables as they
// stood after the entry: its segments' indices hold without being mapped.
// (A key or font this run used first in a frame before it, and the previous
// run did not use up to the entry, stands behind them, where a whole
// composition puts it too.)
bool tables_in_order(page_run& r, const frame_info_entry& p) {
    // The tables of this run already begin with the previous run's as they
    // stood after the entry: every key and font the entry refers to was
    // registered by then, so they hold it where its segments' indices say,
    // and registering them again would only count their uses (which tell
    // only what a composed entry refers to, by what its own composing
    // added).
    if (r.keys_checked >= std::size_t(p.key_count) && r.fonts_checked >= std::size_t(p.font_count) &&
        r.state.keys.size() >= std::size_t(p.key_count) && r.state.fonts.size() >= std::size_t(p.font_count))
        return true;
    // The entry's lists are in table order: each is looked for from where
    // the one before it was found (the tables hold every key and font
    // once, so the one found is the one a search from the start finds).
    std::vector<style_key_entry>& state_keys = r.state.keys;
    std::size_t at = 0;
    for (const std::string& key : p.keys) {
        std::size_t i = at;
        while (i < state_keys.size() && state_keys[i].text != key) ++i;
        if (i < state_keys.size()) {
            ++state_keys[i].uses;
            at = i + 1;
        } else if (register_key(r.state, key) < 0) {
            return false;
        }
    }
    std::vector<used_font>& state_fonts = r.state.fonts;
    at = 0;
    for (std::size_t k = 0; k < p.font_keys.size(); ++k) {
        std::size_t i = at;
        while (i < state_fonts.size() && !(state_fonts[i].index == p.font_indices[k] &&
                                           state_fonts[i].face == p.font_faces[k] && state_fonts[i].key == p.font_keys[k]))
            ++i;
        if (i < state_fonts.size()) {
            ++state_fonts[i].use_count;
            at = i + 1;
        } else {
            reuse_font(r.state, p.font_keys[k], p.font_faces[k], p.font_indices[k]);
        }
    }
    const std::vector<style_key_entry>& keys = r.state.keys;
    const std::vector<used_font>& fonts = r.state.fonts;
    if (keys.size() < std::size_t(p.key_count) || fonts.size() < std::size_t(p.font_count)) return false;
    for (; r.keys_checked < std::size_t(p.key_count); ++r.keys_checked)
        if (r.keys_checked >= r.old_keys.size() || keys[r.keys_checked].text != r.old_keys[r.keys_checked].key)
            return false;
    for (; r.fonts_checked < std::size_t(p.font_count); ++r.fonts_checked) {
        if (r.fonts_checked >= r.old_fonts.size()) return false;
        const used_font& f = fonts[r.fonts_checked];
        const font_object& o = r.old_fonts[r.fonts_checked];
        if (f.key != o.key || f.face != o.face || f.index != o.value) return false;
    }
    return true;
}

}  // namespace

int reuse_entry(page_run& r, int entry, const frame_attrs& a) {
    frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    const frame_info_entry& p = r.ctx.prev_frames[static_cast<std::size_t>(entry)];

    // The segments, moved to the next free index.
    bool rules = false, nombre = false;
    int column_top = -1;
    int32_t run_flags = 0;
    const int first = copy_previous(r, entry, r.ctx.keep_view_places != 0, rules, nombre, column_top, run_flags);
    if (first < 0) return -1;
    const int delta = first - p.first_seg;
    fi.copied_from = p.first_seg;
    fi.first_seg = first;
    fi.last_seg = r.next - 1;
    fi.frame_seg = p.frame_seg + delta;
    fi.last_part_seg = p.last_part_seg + delta;
    fi.height = p.height;
    fi.break_line_count = p.break_line_count;
    fi.page_no = p.page_no;
    fi.column_no = p.column_no;
    fi.page_index = p.page_index;
    fi.has_column_rules = rules;
    fi.has_page_number = nombre;
    fi.holds_rules = rules;
    fi.holds_nombre = nombre;
    fi.column_top_seg = column_top;
    fi.run_flags = run_flags;
    fi.caret_marked = 0;
    fi.line_limit = p.line_limit;
    // The previous entry's lists move over: the previous table is written
    // anew at the end of the run (and cleared when it fails).
    frame_info_entry& was = r.ctx.prev_frames[static_cast<std::size_t>(entry)];
    fi.keys = std::move(was.keys);
    fi.font_keys = std::move(was.font_keys);
    fi.font_faces = std::move(was.font_faces);
    fi.font_indices = std::move(was.font_indices);
    fi.key_count = static_cast<int32_t>(r.state.keys.size());
    fi.font_count = static_cast<int32_t>(r.state.fonts.size());
    link_part(r, fi.frame_seg, fi.last_seg);
    // The room it had behind it goes with it.
    keep_room(r, entry, p.room_end - p.last_seg - 1);
    go_on_after_kept(r, entry, a);
    return 0;
}

namespace {

// Keeps an entry's segments, its spare slots and its lists where the
// composition before left them, the tables registering what it refers to.
int keep_segments_in_place(page_run& r, int entry) {
    const std::size_t k = static_cast<std::size_t>(entry);
    frame_info_entry& fi = r.table[k];
    frame_info_entry& p = r.ctx.prev_frames[k];
    if (r.next != p.first_seg || !tables_in_order(r, p)) return r.fail(PAGE_ERR_COMPOSE);
    if (p.line_limit) r.state.line_limit = 1;
    // A caret mark its composition wrote belongs to that composition.
    if (p.caret_marked)
        for (int i = p.first_seg; i <= p.last_seg; ++i) r.seg(i).caret_mark = 0;
    fi.copied_from = p.first_seg;
    fi.first_seg = p.first_seg;
    fi.last_seg = p.last_seg;
    fi.frame_seg = p.frame_seg;
    fi.last_part_seg = p.last_part_seg;
    fi.height = p.height;
    fi.break_line_count = p.break_line_count;
    fi.page_no = p.page_no;
    fi.column_no = p.column_no;
    fi.page_index = p.page_index;
    fi.has_column_rules = fi.holds_rules = p.holds_rules;
    fi.has_page_number = fi.holds_nombre = p.holds_nombre;
    fi.column_top_seg = p.column_top_seg;
    fi.run_flags = p.run_flags;
    fi.caret_marked = 0;
    fi.line_limit = p.line_limit;
    // Its lists stay where they lie, in the table before, which the end of
    // the run writes over without them (the table's build left the entry's
    // own empty).
    r.lists_taken[k] = 1;
    fi.key_count = static_cast<int32_t>(r.state.keys.size());
    fi.font_count = static_cast<int32_t>(r.state.fonts.size());
    link_part(r, fi.frame_seg, fi.last_seg);
    // Its spare slots stay behind it.
    r.next = fi.room_end = p.room_end;
    return 0;
}

}  // namespace

int keep_entry_in_place(page_run& r, int entry, const frame_attrs& a) {
    if (keep_segments_in_place(r, entry) < 0) return -1;
    go_on_after_kept(r, entry, a);
    r.kept_tail = !a.hidden && (!r.print_style || r.print_style->daimon_pagebreak != 1);
    return 0;
}

int keep_entry_in_tail(page_run& r, int entry, frame_attrs& a) {
    renew_entry(r, entry);
    frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    a.hidden = fi.hidden;
    // The run came to it as the run before did (every frame between the
    // last one found where it stood and this one is kept as it was).
    fi.start = r.ctx.prev_frames[static_cast<std::size_t>(entry)].start;
    fi.state = 2;
    r.laid = nullptr;
    r.state.cur_seq = a.seq;
    r.state.cur_frame_type = a.kind;
    if (keep_segments_in_place(r, entry) < 0) return -1;
    pass_on_composition(r, entry);
    // Nothing later in the run writes the entry of a frame so kept: the
    // table before takes its values now, and the end of the run need not
    // come to either entry again. (A run that fails here is made again
    // copying, which reads of these values only the segments' places, the
    // same in both.)
    const std::size_t k = static_cast<std::size_t>(entry);
    note_entry_place(fi);
    frame_info_entry& p = r.ctx.prev_frames[k];
    static_cast<frame_info_values&>(p) = fi;
    p.laid_frames.clear();
    r.lists_taken[k] = kListsAndValuesTaken;
    if (k < r.ctx.kept_marks.size()) r.ctx.kept_marks[k] = kept_mark_of(fi);
    if (a.hidden) return 0;
    // Where the run goes on after it is read when something needs it; a
    // break behind a frame of the run marked that frame's last paragraph
    // when the segments kept were placed, and a visible frame stands
    // before it.
    r.tail_last = entry;
    r.tail_space_after = a.space_after;
    if (fi.column_top_seg >= 0) r.tail_column_top_seg = fi.column_top_seg;
    take_pending(r, fi);
    return 0;
}

uint8_t kept_mark_of(const frame_info_entry& e) {
    // Kept where it stood, as a keeping in place writes the entry.
    const bool stood = e.state == 2 && e.copied_from > 0 && e.copied_from == e.first_seg &&
                       e.last_seg >= e.first_seg && e.caret_marked == 0 && e.grown == 0 && e.same_as_before == 0 &&
                       e.laid_end == 0 && e.laid_frames.empty() && e.prev_anchor_seg == 0 &&
                       e.has_column_rules == e.holds_rules && e.has_page_number == e.holds_nombre;
    return uint8_t((stood ? KEPT_WHERE_IT_STOOD : 0) | (e.holds_rules ? KEPT_HOLDS_RULES : 0) |
                   (e.holds_nombre ? KEPT_HOLDS_NOMBRE : 0) | (e.column_top_seg >= 0 ? KEPT_COLUMN_TOP : 0) |
                   (e.line_limit ? KEPT_LINE_LIMIT : 0) | ((e.run_flags & 3) << KEPT_RUN_FLAGS_SHIFT));
}

int take_kept_run(page_run& r, int entry) {
    const std::size_t from = static_cast<std::size_t>(entry);
    const std::vector<uint8_t>& marks = r.ctx.kept_marks;
    const std::size_t n = std::min({r.table.size(), r.left.size(), r.copyable.size(), marks.size(),
                                    r.ctx.prev_frames.size(), r.lists_taken.size()});
    // The entries that stand where the composition before left them, one
    // behind another, and what the run takes of them as it keeps each: the
    // last visible one, the last visible one that fixes the columns' top,
    // whether the page number and the column rules are still to come.
    int expect = r.next, last_visible = -1, last_top = -1;
    bool nombre_pending = r.nombre_pending, rules_pending = r.rules_pending, line_limit = false;
    uint8_t all_marks = 0;
    std::size_t k = from;
    for (; k < n; ++k) {
        const uint8_t m = marks[k];
        if (!r.left[k] || !r.copyable[k] || !(m & KEPT_WHERE_IT_STOOD)) break;
        const frame_info_entry& e = r.table[k];
        if (e.kind == FRAME_NOMBRE || e.kind >= BLOCK_CBREAK || e.first_seg != expect) break;
        expect = e.room_end;
        all_marks |= m;
        line_limit = line_limit || (m & KEPT_LINE_LIMIT);
        if (e.hidden) continue;
        last_visible = int(k);
        if (m & KEPT_COLUMN_TOP) last_top = int(k);
        pending_after(r, (m & KEPT_HOLDS_NOMBRE) != 0, (m & KEPT_HOLDS_RULES) != 0, nombre_pending, rules_pending);
    }
    if (k == from) return -1;
    // The tables hold what each of them refers to where its segments say,
    // as they did after it in the composition before (the counts after the
    // entries only grow: the first and the last tell them all).
    const std::size_t keys = r.state.keys.size(), fonts = r.state.fonts.size();
    if (r.keys_checked < keys || r.fonts_checked < fonts) return -1;
    for (const frame_info_entry* e : {&r.table[from], &r.table[k - 1]})
        if (std::size_t(e->key_count) != keys || std::size_t(e->font_count) != fonts) return -1;
    std::fill(r.lists_taken.begin() + std::ptrdiff_t(from), r.lists_taken.begin() + std::ptrdiff_t(k),
              kListsAndValuesTaken);
    const frame_info_entry& first = r.table[from];
    const frame_info_entry& last = r.table[k - 1];
    // The links between them are those the composition before wrote.
    link_part(r, first.frame_seg, first.last_seg);
    r.prev_last = last.last_seg;
    r.next = last.room_end;
    r.laid = nullptr;
    if (line_limit) r.state.line_limit = 1;
    r.state.cur_frame_type = last.kind;
    if (r.records && k - 1 < r.records->size()) r.state.cur_seq = (*r.records)[k - 1].attrs.seq;
    if (last_visible >= 0) {
        r.tail_last = last_visible;
        r.tail_space_after = r.table[std::size_t(last_visible)].space_after;
    }
    if (last_top >= 0) r.tail_column_top_seg = r.table[std::size_t(last_top)].column_top_seg;
    r.nombre_pending = nombre_pending;
    r.rules_pending = rules_pending;
    r.ctx.kept_runs.push_back({int32_t(from), int32_t(k), all_marks});
    return int(k - 1);
}

void end_kept_tail(page_run& r, bool keep_on) {
    if (r.tail_last >= 0) {
        take_position_after(r, r.table[static_cast<std::size_t>(r.tail_last)], r.tail_space_after);
        if (r.tail_column_top_seg >= 0) take_column_top(r, r.tail_column_top_seg);
    }
    r.tail_last = r.tail_column_top_seg = -1;
    r.kept_tail = r.kept_tail && keep_on;
}

namespace {

// Moves the segments [lo, hi) of the previous array up by d slots (the
// slots [hi, hi + d) are spare or lie past the array's end), their links
// and the view's line indices moved with them.
void move_segments_up(page_run& r, int lo, int hi, int d) {
    std::vector<fseg>& segs = r.segs;
    fseg* base = segs.data();
    std::memmove(static_cast<void*>(base + lo + d), static_cast<const void*>(base + lo),
                 std::size_t(hi - lo) * sizeof(fseg));
    for (int i = lo + d; i < hi + d; ++i) {
        fseg& s = segs[std::size_t(i)];
        // A `next` of the range's end (the last column rule's) moves with
        // it; those out of it stay.
        const int32_t next = s.next;
        shift_links(s, lo, hi, d, false);
        if (next == hi) s.next = next + d;
        if (s.line_index > 0) s.line_index += d;
    }
}

// Before an entry is composed or placed again in place: when fewer spare
// slots stand behind it than half the room it would be given (as
// leave_room_after gives it: for a frame typed in, room for keystrokes,
// four more edits the size of its last one and a quarter of its length;
// for a frame placed again, room for one more split with the page number
// and the column rules of the page it begins), the entries behind it are
// moved up, each into the room behind it, until one whose room takes the
// whole move (or the array's end) is reached: the entry gets its room
// without a copy of the array, and the entries past that one keep their
// indices. The previous composition's table, frame-segment list and array
// are moved alike, so that they still describe one another. False when the
// array cannot hold the move.
bool make_room_in_place(page_run& r, int entry, bool typed_in) {
    fcmini_ctx& c = r.ctx;
    std::vector<frame_info_entry>& prev = c.prev_frames;
    frame_info_entry& p = prev[std::size_t(entry)];
    const int extent = p.last_seg - p.first_seg + 1;
    const int have = p.room_end - p.last_seg - 1;
    const int grown = std::max(0, int(p.grown));
    const int want = typed_in ? std::max({kSpareRoom, 4 * grown, extent / 4}) : plain_room(extent);
    if (have >= want / 2) return true;
    const int d = want - have;
    // The first entry behind whose room takes the move.
    const int lo = p.room_end;
    int hi = -1, last = -1;
    for (std::size_t j = std::size_t(entry) + 1; j < prev.size() && int(j) <= r.last_old_entry; ++j) {
        const frame_info_entry& q = prev[j];
        if (q.last_seg < q.first_seg) continue;
        last = int(j);
        if (q.room_end - q.last_seg - 1 >= d) {
            hi = q.last_seg + 1;
            break;
        }
    }
    const bool to_end = hi < 0;
    const int old_count = c.seg_count;
    if (to_end) hi = old_count;  // through the end segments
    if (to_end && (old_count + d + 1024 > r.capacity || !fseg_slot(r.segs, old_count + d - 1, r.capacity)))
        return false;
    move_segments_up(r, lo, hi, d);
    fill_spare_slots(r.segs, p.last_seg + 1, lo + d);
    p.room_end = lo + d;
    const auto moved = [&](int32_t& v) {
        if (v >= lo && v < hi) v += d;
    };
    for (std::size_t j = std::size_t(entry) + 1; j < prev.size(); ++j) {
        frame_info_entry& q = prev[j];
        if (q.first_seg >= hi) break;
        if (!to_end && int(j) == last) {
            // Its room gives the move.
            for (int32_t* v : {&q.first_seg, &q.last_seg, &q.frame_seg, &q.last_part_seg, &q.column_top_seg})
                moved(*v);
            break;
        }
        for (int32_t* v : {&q.first_seg, &q.last_seg, &q.frame_seg, &q.last_part_seg, &q.column_top_seg,
                           &q.room_end})
            moved(*v);
        if (q.room_end == hi) q.room_end += d;
    }
    for (int32_t* v : {&prev.back().cur_anchor_seg, &prev.back().prev_anchor_seg}) moved(*v);
    for (int32_t& i : c.frame_segs) moved(i);
    if (to_end) {
        c.seg_count = old_count + d;
        if (r.segs.size() < std::size_t(c.seg_count)) r.segs.resize(std::size_t(c.seg_count));
    }
    return true;
}

}  // namespace

int begin_entry_in_place(page_run& r, int entry) {
    const frame_info_entry& p = r.ctx.prev_frames[static_cast<std::size_t>(entry)];
    r.saved_entry.clear();
    r.saved_first = 0;
    if (entry > r.last_old_entry) return 0;  // the room behind the last one is the array's
    if (p.last_seg < p.first_seg || r.next != p.first_seg) return r.fail(PAGE_ERR_COMPOSE);
    // A frame typed in gets room for the keystrokes that follow, one placed
    // again room for what its new place may add to it (its room may have
    // gone to a split and a page number before).
    const frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    if ((fi.state == 1 || fi.state == 3) && body_frame(fi, entry) && !make_room_in_place(r, entry, fi.state == 1))
        return r.fail(PAGE_ERR_COMPOSE);
    r.saved_first = p.first_seg;
    // Only a composed entry is compared with what it was (an entry placed
    // again as it was composed is not).
    if (r.table[static_cast<std::size_t>(entry)].state == 1)
        r.saved_entry.assign(r.segs.begin() + p.first_seg, r.segs.begin() + p.last_seg + 1);
    r.capacity = std::min(r.capacity, int(p.room_end));
    return 0;
}

int end_entry_in_place(page_run& r, int entry, int full_capacity) {
    r.capacity = full_capacity;
    frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    fi.room_end = r.next;
    if (entry > r.last_old_entry) return 0;
    const frame_info_entry& p = r.ctx.prev_frames[static_cast<std::size_t>(entry)];
    const int room_end = p.room_end;
    if (r.next > room_end) return r.fail(PAGE_ERR_COMPOSE);
    if (fi.state == 1 && fi.last_seg >= fi.first_seg && p.last_seg >= p.first_seg)
        fi.grown = (fi.last_seg - fi.first_seg) - (p.last_seg - p.first_seg);
    fill_spare_slots(r.segs, r.next, room_end);
    r.next = fi.room_end = room_end;
    return 0;
}

void leave_room_after(page_run& r, int entry) {
    frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    fi.room_end = r.next;
    if (r.in_place || !r.ctx.keep_view_places || fi.last_seg < fi.first_seg || r.without_rooms) return;
    const int extent = r.next - fi.first_seg;
    // A whole composition whose caller named no frames it edited (an
    // opened worksheet, a command's) leaves every frame of the body a
    // little room, so that the keystrokes and the frames placed again
    // after them run in place.
    if (!r.reuse && !r.edits_named) {
        if (fi.state == 1 && body_frame(fi, entry)) keep_room(r, entry, plain_room(extent));
        return;
    }
    const std::size_t k = static_cast<std::size_t>(entry);
    const std::vector<frame_info_entry>& prev = r.ctx.prev_frames;
    const bool known = k < prev.size() && (r.reuse || (prev.size() == r.table.size() && prev[k].kind == fi.kind));
    if (r.reuse && !known) return;
    // As much room as keeps the entries behind it where they stood, when
    // the entry still fits in what it took before with its room.
    const frame_info_entry* p = known && prev[k].last_seg >= prev[k].first_seg ? &prev[k] : nullptr;
    int room = p ? (p->room_end - p->first_seg) - (r.next - fi.first_seg) : 0;
    // An edited frame gets room for the keystrokes that follow in it, for
    // four more edits of what this one added (commits of many characters
    // follow one another), and for a quarter of its length (a long frame
    // split anew where it grew). A whole composition composes every frame:
    // the edited ones are those its caller named.
    const bool typed_in = fi.state == 1 && body_frame(fi, entry) && (r.reuse || fi.edit_flg);
    if (typed_in) {
        const int grown = p ? extent - (p->last_seg - p->first_seg + 1) : 0;
        fi.grown = grown;
        room = std::max({room, kSpareRoom, 4 * grown, extent / 4});
    } else if (fi.state != 2 && body_frame(fi, entry)) {
        room = std::max(room, plain_room(extent));
    }
    keep_room(r, entry, room);
}

void note_entry_segments(page_run& r, int entry) {
    frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    fi.key_count = static_cast<int32_t>(r.state.keys.size());
    fi.font_count = static_cast<int32_t>(r.state.fonts.size());
    if (fi.state == 2) return;  // noted as it was copied or kept
    fi.run_flags = fi.caret_marked = fi.holds_rules = fi.holds_nombre = 0;
    fi.column_top_seg = -1;
    fi.laid_end = 0;
    fi.laid_frames.clear();
    int from = fi.first_seg;
    // Placed in one part where its composition was laid: what the
    // composition holds was noted when it was kept; its frame segment and
    // what the placement wrote behind it are read.
    if (r.laid && r.laid->plain && r.laid_first == fi.first_seg && fi.last_part_seg == fi.frame_seg &&
        fi.frame_seg >= r.laid_first && fi.frame_seg < r.laid_end && fi.last_seg >= r.laid_end - 1) {
        fi.run_flags = r.laid->run_flags;
        const fseg& f = r.seg(fi.frame_seg);
        if (f.kind == FSEG_FRAME && f.frame.column_top) fi.column_top_seg = fi.frame_seg;
        from = r.laid_end;
        fi.laid_end = r.laid_end;
        for (const int32_t j : r.laid->frames) fi.laid_frames.push_back(r.laid_first + j);
    }
    for (int i = from; i <= fi.last_seg; ++i) {
        const fseg& s = r.seg(i);
        if (s.run_flag == 1 || s.run_flag == 2) fi.run_flags |= s.run_flag;
        if (s.caret_mark) fi.caret_marked = 1;
        if (s.kind == FSEG_COLUMN_RULE) fi.holds_rules = 1;
        if (s.kind == FSEG_FRAME + FSEG_NOMBRE_BASE) fi.holds_nombre = 1;
        if (s.kind == FSEG_FRAME && s.frame.column_top) fi.column_top_seg = i;
    }
}

void undo_in_place(page_run& r) {
    fcmini_ctx& c = r.ctx;
    for (std::size_t k = 0; k < r.table.size() && k < c.prev_frames.size(); ++k) {
        if (!r.compositions_stay && k < r.passed_on.size() && r.passed_on[k] && k < r.prev_composed.size() &&
            k < c.composed_frames.size())
            r.prev_composed[k] = std::move(c.composed_frames[k]);
    }
    if (r.compositions_stay) {
        // Those of the entries composed again go back where they lay.
        for (auto& [k, composition] : r.set_aside)
            if (k < c.composed_frames.size()) c.composed_frames[k] = std::move(composition);
        r.set_aside.clear();
        r.compositions_stay = false;
    } else {
        c.composed_frames = std::move(r.prev_composed);
    }
    c.style_keys = std::move(r.old_keys);
    c.objects = std::move(r.old_fonts);
    r.in_place = r.reuse = false;
}

namespace {

// The fields of a segment of the range [lo, hi) that composing and placing
// write, its links as offsets in the range (a reading-order link out of it
// is written when what follows is placed).
void composed_fields(const fseg& s, int lo, int hi, std::vector<int32_t>& out) {
    fseg c = s;
    shift_links(c, lo, hi, 1 - lo, true);
    out.assign({c.kind, c.x, c.y, c.width, c.height, c.anchor, c.next, c.owner_frame, c.moji_id, c.para_no,
                c.para_sub, c.no_caret, c.line_obj_attr, c.float_side, c.run_flag});
    out.insert(out.end(), std::begin(c.spec), std::end(c.spec));
}

}  // namespace

void note_same_as_before(page_run& r, int entry) {
    const std::size_t k = static_cast<std::size_t>(entry);
    frame_info_entry& fi = r.table[k];
    fi.same_as_before = 0;
    // The previous segments: in the previous array, or, for a run in
    // place, as they were kept before the entry was written over them.
    const std::vector<fseg>* old = r.in_place ? &r.saved_entry : r.old_segs;
    const int offset = r.in_place ? r.saved_first : 0;
    if (!r.reuse || !old || k >= r.ctx.prev_frames.size()) return;
    const frame_info_entry& p = r.ctx.prev_frames[k];
    const int n = fi.last_seg - fi.first_seg + 1;
    if (n <= 0 || p.last_seg - p.first_seg + 1 != n || p.first_seg <= 0 || (r.in_place && offset != p.first_seg) ||
        static_cast<std::size_t>(p.last_seg - offset) >= old->size())
        return;
    // Style keys and fonts compare by what they name: the tables may have
    // other indices for them.
    const auto names = [](fseg s, const auto& key_text, const auto& font_face, std::vector<std::string>& out) {
        out.clear();
        for_each_table_ref(s, [&](int32_t& v) { out.push_back(key_text(v)); },
                           [&](int32_t& v) { out.push_back(font_face(v)); });
    };
    const auto new_key = [&](int32_t v) {
        return v >= 0 && std::size_t(v) < r.state.keys.size() ? r.state.keys[std::size_t(v)].text : std::string("-");
    };
    const auto new_font = [&](int32_t v) {
        return v >= 0 && std::size_t(v) < r.state.fonts.size() ? r.state.fonts[std::size_t(v)].face : std::string("-");
    };
    const auto old_key = [&](int32_t v) {
        return v >= 0 && std::size_t(v) < r.old_keys.size() ? r.old_keys[std::size_t(v)].key : std::string("-");
    };
    const auto old_font = [&](int32_t v) {
        return v >= 0 && std::size_t(v) < r.old_fonts.size() ? r.old_fonts[std::size_t(v)].face : std::string("-");
    };
    std::vector<int32_t> a, b;
    std::vector<std::string> na, nb;
    for (int i = 0; i < n; ++i) {
        fseg now = r.seg(fi.first_seg + i), was = (*old)[static_cast<std::size_t>(p.first_seg + i - offset)];
        names(now, new_key, new_font, na);
        names(was, old_key, old_font, nb);
        if (na != nb) return;
        for_each_table_ref(now, [](int32_t& v) { v = 0; }, [](int32_t& v) { v = 0; });
        for_each_table_ref(was, [](int32_t& v) { v = 0; }, [](int32_t& v) { v = 0; });
        composed_fields(now, fi.first_seg, fi.last_seg + 1, a);
        composed_fields(was, p.first_seg, p.last_seg + 1, b);
        if (a != b) return;
    }
    fi.same_as_before = 1;
    if (!r.ctx.keep_view_places) return;
    const int delta = fi.first_seg - p.first_seg;
    for (int i = 0; i < n; ++i) {
        fseg& now = r.seg(fi.first_seg + i);
        const fseg& was = (*old)[static_cast<std::size_t>(p.first_seg + i - offset)];
        now.nest_depth = was.nest_depth;
        now.line_index = was.line_index > 0 ? was.line_index + delta : was.line_index;
        now.drawn_x = was.drawn_x;
        now.drawn_y = was.drawn_y;
        now.drawn_w = was.drawn_w;
        now.drawn_h = was.drawn_h;
        now.view_mark = was.view_mark;
    }
}

void take_uses(const page_run& r, table_uses& u) {
    u.keys.resize(r.state.keys.size());
    for (std::size_t i = 0; i < r.state.keys.size(); ++i)
        u.keys[i] = r.state.keys[i].uses;
    u.fonts.resize(r.state.fonts.size());
    for (std::size_t i = 0; i < r.state.fonts.size(); ++i)
        u.fonts[i] = r.state.fonts[i].use_count;
}

void record_uses(page_run& r, frame_info_entry& e, const table_uses& u) {
    if (e.state == 2) return;  // a copied entry keeps what its composition used
    e.keys.clear();
    for (std::size_t i = 0; i < r.state.keys.size(); ++i)
        if (i >= u.keys.size() || r.state.keys[i].uses != u.keys[i]) e.keys.push_back(r.state.keys[i].text);
    e.font_keys.clear();
    e.font_faces.clear();
    e.font_indices.clear();
    for (std::size_t i = 0; i < r.state.fonts.size(); ++i) {
        const used_font& f = r.state.fonts[i];
        if (i < u.fonts.size() && f.use_count == u.fonts[i]) continue;
        e.font_keys.push_back(f.key);
        e.font_faces.push_back(f.face);
        e.font_indices.push_back(f.index);
    }
}
