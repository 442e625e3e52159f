// Placing an unchanged frame again without composing it: every composed
// frame is kept as its composition wrote it (before placement moved, split
// and numbered it), and a later composition that comes to the frame at
// another place, after a frame that grew or shrank, copies that composition
// and places it as if it had just composed it. Its links are kept counted
// from 1 and its style-key and font references as indices of the keys and
// fonts its composition referred to, so that the copy can take the indices
// of the run it goes into, whatever runs came between.
#include "main/compose/page_run.h"

void lay_composition(page_run& r, const kept_composition& c, int first) {
    r.laid = &c;
    r.laid_first = first;
    r.laid_end = first + static_cast<int>(c.segs.size());
}

namespace {

// Whether, in place, the array holds at the run's place the entry's kept
// composition as its last placement left it in one part, with the tables'
// indices this run gives its references (keys and fonts, by the kept
// composition's local indices): then its segments are those a copy would
// write, but for what placing and showing them wrote.
bool holds_its_composition(const page_run& r, int entry, const std::vector<int32_t>& keys,
                           const std::vector<int32_t>& fonts) {
    const std::size_t k = static_cast<std::size_t>(entry);
    const kept_composition& c = r.kept()[k];
    if (!r.in_place || !c.plain || entry > r.last_old_entry || k >= r.ctx.prev_frames.size()) return false;
    const frame_info_entry& p = r.ctx.prev_frames[k];
    const int n = static_cast<int>(c.segs.size()), first = r.next;
    if (p.first_seg != first || p.frame_seg != first + c.frame_seg - 1 || p.last_part_seg != p.frame_seg ||
        p.last_seg < first + n - 1 || p.break_line_count != 0)
        return false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t g = static_cast<std::size_t>(keys[i]);
        if (keys[i] < 0 || g >= r.old_keys.size() || r.old_keys[g].key != c.key_refs[i]) return false;
    }
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const std::size_t g = static_cast<std::size_t>(fonts[i]);
        if (fonts[i] < 0 || g >= r.old_fonts.size()) return false;
        const font_object& o = r.old_fonts[g];
        const font_object& w = c.font_refs[i];
        if (o.key != w.key || o.face != w.face || o.value != w.value) return false;
    }
    return true;
}

}  // namespace

int recopy_entry(page_run& r, int entry) {
    const std::size_t k = static_cast<std::size_t>(entry);
    const kept_composition& c = r.kept()[k];
    // The tables as the composition filled them, in its order; then the
    // indices of what its segments refer to.
    for (const std::string& key : c.keys)
        if (register_key(r.state, key) < 0) return r.fail(PAGE_ERR_COMPOSE);
    for (const font_object& f : c.fonts) reuse_font(r.state, f.key, f.face, f.value);
    std::vector<int32_t> keys(c.key_refs.size()), fonts(c.font_refs.size());
    for (std::size_t i = 0; i < c.key_refs.size(); ++i) {
        keys[i] = find_key(r.state, c.key_refs[i]);
        if (keys[i] < 0) keys[i] = register_key(r.state, c.key_refs[i]);
        if (keys[i] < 0) return r.fail(PAGE_ERR_COMPOSE);
    }
    for (std::size_t i = 0; i < c.font_refs.size(); ++i)
        fonts[i] = reuse_font(r.state, c.font_refs[i].key, c.font_refs[i].face, c.font_refs[i].value);
    r.table[k].line_limit = c.line_limit;
    if (c.line_limit) r.state.line_limit = 1;

    const int n = static_cast<int>(c.segs.size()), first = r.next;
    if (n <= 0 || n > r.capacity - first || !fseg_slot(r.segs, first + n - 1, r.capacity))
        return r.fail(PAGE_ERR_COMPOSE);
    auto global = [](const std::vector<int32_t>& to, int32_t& v) {
        if (v >= 0 && static_cast<std::size_t>(v) < to.size()) v = to[static_cast<std::size_t>(v)];
    };
    const auto copy_in = [&](int i) {
        fseg& d = r.seg(i);
        d = c.segs[static_cast<std::size_t>(i - first)];
        shift_links(d, 1, n + 1, first - 1, true);
        for_each_table_ref(d, [&](int32_t& v) { global(keys, v); }, [&](int32_t& v) { global(fonts, v); });
    };
    if (holds_its_composition(r, entry, keys, fonts)) {
        // In place, the array holds the composition as the frame's last
        // placement left it in one part: only what placing and showing it
        // wrote is set back (the frame segment copied again).
        const int f = first + c.frame_seg - 1;
        for (int i = first; i < first + n; ++i) {
            if (i == f) {
                copy_in(i);
                continue;
            }
            fseg& d = r.seg(i);
            d.node = nullptr;
            d.nest_depth = d.line_index = d.caret_mark = 0;
            d.drawn_x = d.drawn_y = d.drawn_w = d.drawn_h = d.view_mark = d.cell_selected = 0;
        }
        for (const int32_t i : c.para_ends)
            r.seg(first + i).chr.codes[4] = c.segs[static_cast<std::size_t>(i)].chr.codes[4];
        fseg last = c.segs.back();
        shift_links(last, 1, n + 1, first - 1, true);
        r.seg(first + n - 1).next = last.next;
        ++r.ctx.placed_from_place;
    } else {
        // Each segment set right while its copy is at hand.
        for (int i = first; i < first + n; ++i) copy_in(i);
    }
    r.next = first + n;
    lay_composition(r, c, first);
    // Its frame segment where composing would have put it.
    const int f = first + c.frame_seg - 1;
    r.seg(f).x = r.cur_x;
    r.seg(f).y = r.cur_y;
    r.state.cur_frame_seg = f;
    r.state.cur_frame_height = c.height;
    return 0;
}

void keep_composition(page_run& r, int entry, int first, int end, int f, int32_t height, const table_uses& before) {
    const std::size_t k = static_cast<std::size_t>(entry);
    if (r.compositions_stay && k < r.ctx.composed_frames.size()) {
        // The composition before is set aside, for a failed attempt to
        // give back; the entry has none but the one made now.
        r.set_aside.emplace_back(k, std::move(r.ctx.composed_frames[k]));
        r.ctx.composed_frames[k] = kept_composition{};
    }
    if (k >= r.ctx.composed_frames.size() || r.single_view() || f < first || f >= end) return;
    kept_composition& c = r.ctx.composed_frames[k];
    c = kept_composition{};
    for (std::size_t i = 0; i < r.state.keys.size(); ++i)
        if (i >= before.keys.size() || r.state.keys[i].uses != before.keys[i]) c.keys.push_back(r.state.keys[i].text);
    for (std::size_t i = 0; i < r.state.fonts.size(); ++i) {
        const used_font& u = r.state.fonts[i];
        if (i >= before.fonts.size() || u.use_count != before.fonts[i]) c.fonts.push_back({u.key, u.face, u.index});
    }
    // The references as local indices.
    std::vector<int32_t> keys(r.state.keys.size(), -1), fonts(r.state.fonts.size(), -1);
    bool complete = true;
    auto local_key = [&](int32_t& v) {
        if (v < 0) return;
        if (static_cast<std::size_t>(v) >= keys.size()) {
            complete = false;
            return;
        }
        int32_t& m = keys[static_cast<std::size_t>(v)];
        if (m < 0) {
            m = static_cast<int32_t>(c.key_refs.size());
            c.key_refs.push_back(r.state.keys[static_cast<std::size_t>(v)].text);
        }
        v = m;
    };
    auto local_font = [&](int32_t& v) {
        if (v < 0) return;
        if (static_cast<std::size_t>(v) >= fonts.size()) {
            complete = false;
            return;
        }
        int32_t& m = fonts[static_cast<std::size_t>(v)];
        if (m < 0) {
            const used_font& u = r.state.fonts[static_cast<std::size_t>(v)];
            m = static_cast<int32_t>(c.font_refs.size());
            c.font_refs.push_back({u.key, u.face, u.index});
        }
        v = m;
    };
    c.segs.assign(r.segs.begin() + first, r.segs.begin() + end);
    c.plain = true;
    for (std::size_t i = 0; i < c.segs.size(); ++i) {
        fseg& s = c.segs[i];
        shift_links(s, first, end, 1 - first, true);
        for_each_table_ref(s, local_key, local_font);
        s.node = nullptr;
        if (s.caret_mark || (s.kind == FSEG_LINE && (s.line.page_break_line || s.line.column_break_line)))
            c.plain = false;
        if (s.kind == FSEG_LINE || is_float_segment(s)) c.lines.push_back(int32_t(i));
        if (s.kind == FSEG_CHAR && s.chr.codes[0] == kParaEndMark) c.para_ends.push_back(int32_t(i));
        if (fseg_base_kind(s.kind) == FSEG_FRAME) c.frames.push_back(int32_t(i));
        if (s.run_flag == 1 || s.run_flag == 2) c.run_flags |= s.run_flag;
    }
    lay_composition(r, c, first);
    c.frame_seg = f - first + 1;
    c.height = height;
    c.line_limit = r.table[k].line_limit;
    c.valid = complete;
    if (!complete) c = kept_composition{};
}

void pass_on_composition(page_run& r, int entry) {
    const std::size_t k = static_cast<std::size_t>(entry);
    if (r.compositions_stay) return;  // it lies where the next run finds it
    if (k < r.prev_composed.size() && k < r.ctx.composed_frames.size()) {
        r.ctx.composed_frames[k] = std::move(r.prev_composed[k]);
        if (k < r.passed_on.size()) r.passed_on[k] = 1;
        if (r.laid == &r.prev_composed[k]) r.laid = &r.ctx.composed_frames[k];
    }
}
