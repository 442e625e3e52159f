// Page composition: the root loop over the document's frames and breaks.
#include "main/compose/page_compose.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "main/compose/compose_driver.h"
#include "main/compose/frame_types.h"
#include "main/compose/page_run.h"
#include "main/document/records/print_style.h"

namespace {

constexpr const char* kNoRoom = "ページに収まらないオブジェクトがありました。";

page_geometry geometry_of(const page_style& ps, const varno_style* print_style, bool single_view) {
    page_geometry g;
    g.paper_width = ps.width;
    g.paper_height = ps.height;
    g.top = ps.margin_top;
    g.bottom = ps.margin_bottom;
    g.left = ps.margin_left;
    g.right = ps.margin_right;
    g.column_width = ps.body.column_width;
    g.gap = ps.body.column_gap_width;
    g.body_width = ps.body.body_width;
    // A body width given by the caller (or a style without columns) leaves
    // one column.
    g.columns = std::clamp<int32_t>(ps.body.columns, 1, 5);
    if (g.column_width >= g.body_width) g.columns = 1;
    g.column_rule = ps.body.column_rule;
    if (single_view) {
        g.bottom_limit = 10000000;
    } else {
        const int32_t below = nombre_room(print_style ? print_style->nombre_size : 0.0f);
        g.bottom_limit = g.paper_height - std::max(g.bottom, below);
    }
    g.usable_height = g.bottom_limit - g.top;
    return g;
}

// Line segments of the frame part from f to end carrying a break request.
int32_t break_line_bits(page_run& r, int f, int end, int& count) {
    int32_t bits = 0;
    count = 0;
    for (int i = f + 1; i < end; ++i) {
        const fseg& s = r.seg(i);
        if (s.kind != FSEG_LINE) continue;
        if (s.line.column_break_line) bits |= 1;
        if (s.line.page_break_line) bits |= 2;
        if (s.line.column_break_line || s.line.page_break_line) ++count;
    }
    return bits;
}

// New big questions: a visible big-question frame starts tracking its
// problem; a frame of another problem while tracking starts a new one.
void update_problem_state(page_run& r, const frame_attrs& a) {
    if (!r.print_style || r.print_style->daimon_pagebreak != 1) return;
    if (r.column_top < 0) r.problem_state = 0;
    if (a.hidden) return;
    const int32_t id = a.mondai_number;
    if (r.problem_state == 0) {
        const bool big = a.seq == 0 && (a.kind == FRAME_MONDAI || a.kind == FRAME_KAITO ||
                                        a.kind == FRAME_KOTAE || a.kind == FRAME_TEXT);
        if (big) {
            r.problem_state = 1;
            r.problem_id = id;
        }
    } else if (a.kind == FRAME_ZENKAITO) {
        r.problem_state = 0;
    } else if (!is_heading_frame(a.kind) && id != r.problem_id) {
        r.problem_state = 2;
        r.problem_id = id;
    }
}

// A hidden frame stays where it was composed, on the current page and
// column, linked into the reading order without taking room.
void keep_hidden(page_run& r, int entry, int fseg_index) {
    fseg& f = r.seg(fseg_index);
    f.frame.page_no = r.page_no;
    f.frame.column_no = r.column;
    f.frame.page_index = r.page_count;
    frame_info_entry& e = r.table[static_cast<std::size_t>(entry)];
    e.page_no = r.page_no;
    e.column_no = r.column;
    e.page_index = r.page_count;
    if (entry > 0) {
        frame_info_entry& b = r.table[static_cast<std::size_t>(entry - 1)];
        if (b.kind >= BLOCK_CBREAK && b.page_no == 0) {
            b.page_no = r.page_no;
            b.column_no = r.column;
        }
    }
    link_part(r, fseg_index, r.next - 1);
}

// Composes and places one frame of the root (or copies its previous
// segments). Returns 0, or -1.
int compose_entry(page_run& r, int entry, const xml_element* e, frame_attrs& a) {
    if (goes_on_kept_tail(r, entry)) return keep_entry_in_tail(r, entry, a);
    end_kept_tail(r, false);
    renew_entry(r, entry);
    frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
    a.hidden = fi.hidden;  // a hidden all-answers heading hides the answers after it
    fi.start = place_of_run(r, entry);
    r.laid = nullptr;
    if (r.reuse) decide_copy(r, entry);
    // What the tables held before, for what a composed entry refers to (a
    // copied or kept entry keeps what its composition used).
    table_uses uses;
    if (fi.state != 2) take_uses(r, uses);

    r.state.cur_seq = a.seq;
    r.state.cur_frame_type = a.kind;
    if (!a.hidden && r.cur_y > r.g.top) r.cur_y += 2 * a.space_before;
    update_problem_state(r, a);

    if (fi.state == 2) {
        if ((r.in_place ? keep_entry_in_place(r, entry, a) : reuse_entry(r, entry, a)) < 0) return -1;
        pass_on_composition(r, entry);
    } else {
        const int full_capacity = r.capacity;
        if (r.in_place && begin_entry_in_place(r, entry) < 0) return -1;
        r.state.cur_x = r.cur_x;
        r.state.cur_y = r.cur_y;
        const int first = r.next;
        if (fi.state == 3) {
            // As composed before, placed anew.
            if (recopy_entry(r, entry) < 0) return -1;
        } else {
            para_style style = frame_style(r, a.kind, a.spanning);
            if (a.font_size > 0) style.font.size = a.font_size;
            const colour_rec* bg = a.background.model ? &a.background : nullptr;
            std::string inner;
            const int32_t cut_before = r.state.line_limit;
            r.state.line_limit = 0;
            const int end = fcmini_compose(r.segs, first, r.capacity, e, style, r.state, r.placements,
                                           r.placement_count, r.ctx, r.folder, bg, a.frame_no, a.mondai_id,
                                           a.hidden, a.original_flg, inner, r.debug);
            fi.line_limit = r.state.line_limit;
            r.state.line_limit |= cut_before;
            if (end < 0) return r.fail(PAGE_ERR_COMPOSE);
            r.next = end;
        }
        const int end = r.next;
        const int f = r.state.cur_frame_seg;
        const int32_t height = r.state.cur_frame_height;

        int breaks = 0;
        const int32_t bits = break_line_bits(r, f, end, breaks);
        fi.first_seg = first;
        fi.frame_seg = f;
        fi.height = height;
        fi.break_line_count = breaks;
        fseg& fs = r.seg(f);
        fs.frame.multicol = a.spanning;
        fs.frame.frame_type = a.kind;
        fs.frame.break_lines = bits;
        if (a.kind == FRAME_ZENKAITO)
            for (int i = f + 1; i < end; ++i)
                if (r.seg(i).kind == FSEG_LINE) {
                    r.seg(i).line.first_line_mark = 1;
                    break;
                }
        if (fi.state == 3) pass_on_composition(r, entry);
        else keep_composition(r, entry, first, end, f, height, uses);
        if (a.hidden) {
            keep_hidden(r, entry, f);
            fi.last_part_seg = f;
        } else if (place_frame(r, entry, a, first, f, height) < 0) {
            return -1;
        }
        fi.last_seg = r.next - 1;
        if (fi.last_seg < fi.first_seg) fi.frame_seg = fi.last_part_seg = -1;  // cut away whole
        if (fi.state == 1) note_same_as_before(r, entry);
        note_entry_segments(r, entry);
        if (r.in_place) {
            if (end_entry_in_place(r, entry, full_capacity) < 0) return -1;
        } else {
            leave_room_after(r, entry);
        }
    }
    record_uses(r, fi, uses);
    if (r.problem_state == 2) r.problem_state = 1;
    return 0;
}

// A short text of everything besides the document that decides the layout,
// so that a composition reuses frames only under the same settings.
void append_num(std::string& out, int64_t v) {
    out += std::to_string(v);
    out += ',';
}

void append_para(std::string& out, const para_style& p) {
    out += p.font.jfont + ',' + p.font.lfont + ',';
    for (int64_t v :
         {int64_t(p.wdir), int64_t(p.font.size), int64_t(p.line_gap), int64_t(p.columns),
          int64_t(p.column_gap * 1000), int64_t(p.column_rule), int64_t(p.design_space),
          int64_t(p.formula_spacing), int64_t(p.wrap_margin), int64_t(p.multi_para_wrap),
          int64_t(p.column_width), int64_t(p.column_gap_width), int64_t(p.body_width), int64_t(p.kaigyo)})
        append_num(out, v);
    out += ';';
}

void append_number_style(std::string& out, const number_style& n) {
    out += n.font.jfont + ',' + n.font.lfont + ',' + n.format + ',';
    for (int64_t v : {int64_t(n.font.size), int64_t(n.lines), int64_t(n.retain), int64_t(n.space_after1),
                      int64_t(n.space_after2)})
        append_num(out, v);
    out += ';';
}

std::string settings_text(const page_style& ps, const varno_style* s, const fcmini_ctx& ctx) {
    std::string out;
    for (int64_t v : {int64_t(ps.width),
                      int64_t(ps.height),
                      int64_t(ps.orientation),
                      int64_t(ps.margin_top),
                      int64_t(ps.margin_right),
                      int64_t(ps.margin_bottom),
                      int64_t(ps.margin_left),
                      int64_t(ps.nombre_visible),
                      int64_t(ps.src_book_name),
                      int64_t(ps.src_page_no),
                      int64_t(ps.src_mondai_no),
                      int64_t(ps.formula_spacing),
                      int64_t(ps.fig_text_wrap),
                      int64_t(ps.fig_min_line_len),
                      int64_t(ps.fig_wrap_margin),
                      int64_t(ps.fig_adsorb),
                      int64_t(ps.fig_multi_para_wrap),
                      int64_t(ps.order_mode),
                      int64_t(ps.every_shomon),
                      int64_t(ps.daimon_gap2 * 1000),
                      int64_t(ps.shomon_gap * 1000),
                      int64_t(ps.source_line_shown),
                      int64_t(ps.ismondaitext),
                      int64_t(ctx.doc_mode),
                      int64_t(ctx.ctx_mode),
                      int64_t(ctx.answer_switch_a),
                      int64_t(ctx.answer_switch_b),
                      int64_t(ctx.jfont_count),
                      int64_t(ctx.lfont_count)})
        append_num(out, v);
    out += ps.nombre_text + ';' + ctx.temp_root + ';' + ctx.marker_folder + ';';
    for (const para_style* p : {&ps.nombre_style, &ps.body, &ps.mondai, &ps.kaito})
        append_para(out, *p);
    append_number_style(out, ps.daimon_no);
    append_number_style(out, ps.shomon_no);
    if (s) {
        for (int64_t v :
             {int64_t(s->order), int64_t(s->show_mondai), int64_t(s->daimon_pagebreak),
              int64_t(s->start_pagenum), int64_t(s->nombre_size * 1000), int64_t(s->ismondaitext),
              int64_t(s->src_book), int64_t(s->src_page), int64_t(s->src_class), int64_t(s->src_mno),
              int64_t(s->src_univ), int64_t(s->src_pref), int64_t(s->src_point)})
            append_num(out, v);
    }
    return out;
}

// The problem-number and source runs (bits 1 and 2) of the array up to the
// end segment at end, as the entries noted them when their segments were
// written or kept; -1 when the entries (with the spare slots behind them)
// do not cover the array from index 1 to end one after another.
// (What each entry's segments hold is read from what the hand-over noted
// of it.)
// (last_entry: the last entry with segments, or -1.)
int32_t array_run_flags(page_run& r, int end, int& last_entry) {
    int32_t flags = 0;
    int expect = 1;
    last_entry = -1;
    const std::vector<uint8_t>& marks = r.ctx.kept_marks;
    const std::vector<fcmini_ctx::kept_entry_run>& runs = r.ctx.kept_runs;
    std::size_t run = 0;
    for (std::size_t k = 0; k < r.table.size(); ++k) {
        if (run < runs.size() && std::size_t(runs[run].first) == k) {
            // Taken at once where they stood, one behind another.
            flags |= (runs[run].marks >> KEPT_RUN_FLAGS_SHIFT) & 3;
            k = std::size_t(runs[run].end) - 1;
            expect = r.table[k].room_end;
            last_entry = int(k);
            ++run;
            continue;
        }
        const frame_info_entry& e = r.table[k];
        if (e.last_seg < e.first_seg) continue;
        if (e.first_seg != expect || e.last_seg >= end || e.room_end <= e.last_seg) return -1;
        flags |= k < marks.size() ? (marks[k] >> KEPT_RUN_FLAGS_SHIFT) & 3 : e.run_flags;
        expect = e.room_end;
        last_entry = int(k);
    }
    return expect == end ? flags : -1;
}

int end_run(page_run& r) {
    if (r.single_view()) r.ps.height = r.cur_y;
    r.state.cur_x = r.cur_x;
    r.state.cur_y = r.cur_y;
    fseg* end = fseg_slot(r.segs, r.next, r.capacity);
    if (!end) return r.fail(PAGE_ERR_END);
    init_fseg(end, FSEG_END, 0, 0, 0, 0, 0);
    const int end_index = r.next;
    ++r.next;
    if (!r.table.empty()) r.table.back().cur_anchor_seg = r.column_top_seg;
    r.ctx.frame_count = static_cast<int32_t>(r.table.size());
    // The table as the next composition finds it; the style-key and font
    // lists go over to it (only the composer reads them, from there), with
    // what is noted of each entry.
    std::vector<frame_info_entry>& prev = r.ctx.prev_frames;
    prev.resize(r.table.size());
    std::vector<uint8_t>& marks = r.ctx.kept_marks;
    marks.resize(r.table.size());
    for (std::size_t k = 0; k < r.table.size(); ++k) {
        const uint8_t taken = k < r.lists_taken.size() ? r.lists_taken[k] : 0;
        if (taken == kListsAndValuesTaken) continue;  // both lie there already, and what is noted of it
        frame_info_entry& e = r.table[k];
        frame_info_entry& p = prev[k];
        note_entry_place(e);
        static_cast<frame_info_values&>(p) = e;
        p.laid_frames = e.laid_frames;
        marks[k] = kept_mark_of(e);
        if (taken) continue;  // its lists lie there
        p.keys.swap(e.keys);
        p.font_keys.swap(e.font_keys);
        p.font_faces.swap(e.font_faces);
        p.font_indices.swap(e.font_indices);
        e.keys.clear();
        e.font_keys.clear();
        e.font_faces.clear();
        e.font_indices.clear();
    }
    // (The last entry's anchor was noted after a frame kept so took its values.)
    if (!prev.empty()) prev.back().cur_anchor_seg = r.table.back().cur_anchor_seg;
    int last_entry = -1;
    r.state.run_flags = array_run_flags(r, end_index, last_entry);
    r.ctx.handed_over_last_entry = r.state.run_flags >= 0 ? last_entry : -1;
    r.ctx.prev_frame_count = r.ctx.frame_count;
    r.ctx.frames_handed_over = true;
    r.ctx.last_error = 0;
    return r.next;
}

int run_document(page_run& r, const xml_document& doc) {
    r.ctx.last_error = 0;
    r.ctx.page_limit_cut = 0;
    r.g = geometry_of(r.ps, r.print_style, r.single_view());

    // The frame-info table of this document, and what of the previous
    // composition can be reused.
    try {
        const std::vector<uint8_t> edited = std::move(r.ctx.edited_frames);
        r.ctx.edited_frames.clear();
        r.edits_named = !edited.empty();
        // Through the kept parse the document came from, a child it kept
        // keeps the attributes read before.
        document_parse* kept = r.ctx.parse_cache && &r.ctx.parse_cache->parsed.doc == &doc ? r.ctx.parse_cache.get() : nullptr;
        // The entries the composition before handed over may be left as
        // they lie; once this run writes any, they no longer hold what the
        // table it kept holds.
        const bool handed_over = r.ctx.frames_handed_over && r.ctx.prev_frames.size() == r.table.size();
        r.handed_over = handed_over;
        r.ctx.frames_handed_over = false;
        r.ctx.kept_runs.clear();
        r.table_whole = build_frame_info(r.table, doc.root, edited.empty() ? nullptr : &edited, &r.root_attrs,
                                         kept ? &kept->outline : nullptr, kept ? &kept->frame_attrs : nullptr,
                                         handed_over ? &r.left : nullptr);
        // (What a placement notes of the kept composition it laid is this
        // run's alone: the build wrote every entry anew.)
        r.records = &records_of(r.root_attrs, kept ? &kept->frame_attrs : nullptr);
    } catch (const std::bad_alloc&) {
        return r.fail(PAGE_ERR_TABLE_MEMORY);
    }
    try {
        decide_reuse(r, settings_text(r.ps, r.print_style, r.ctx));
        if (!r.reuse) {
            r.ctx.composed_frames.clear();
            r.ctx.composed_frames.resize(r.table.size());
        }
    } catch (const std::bad_alloc&) {
        return r.fail(PAGE_ERR_OLD_MEMORY);
    }

    // The paper, then the frames from the top of the first page.
    fseg* paper = fseg_slot(r.segs, 0, r.capacity);
    if (!paper) return r.fail(PAGE_ERR_END);
    init_fseg(paper, FSEG_PAPER, 0, 0, r.g.paper_width, r.g.paper_height, 0);
    paper->next = 1;
    r.next = 1;
    r.cur_x = r.g.left;
    r.cur_y = r.g.top;

    int entry = -1;
    frame_attrs read;
    for (const xml_element* e = doc.root ? doc.root->first_child : nullptr; e && !r.cut;
         e = e->next_sibling) {
        if (xml_is_text(e)) continue;
        ++entry;
        // Each element's record as the table's build read it, used where it
        // lies (composing it sets only what the build already set in it).
        const std::size_t k = static_cast<std::size_t>(entry);
        int what = ROOT_OTHER;
        frame_attrs* record = &read;
        if (r.records && k < r.records->size()) {
            // (Composing it writes into it only what the build wrote.)
            what = (*r.records)[k].what;
            record = &(*r.records)[k].attrs;
        } else {
            what = read_frame_attrs(e, read);
        }
        frame_attrs& a = *record;
        if (what == ROOT_OTHER || entry >= static_cast<int>(r.table.size()))
            return r.fail(PAGE_ERR_ROOT_ELEMENT);
        if (what != ROOT_BREAK_OR_NOMBRE && goes_on_kept_tail(r, entry)) {
            // A run of frames kept where they stood, as the composition
            // before kept them, taken at once; the walk goes on from the
            // element of the last one.
            const int last = take_kept_run(r, entry);
            if (last >= entry) {
                if (r.table_whole && std::size_t(last) + 1 == r.table.size()) {
                    entry = last;
                    break;
                }
                while (entry < last && e->next_sibling) {
                    e = e->next_sibling;
                    if (!xml_is_text(e)) ++entry;
                }
                if (entry != last) return r.fail(PAGE_ERR_ROOT_ELEMENT);
                continue;
            }
        }
        frame_info_entry& fi = r.table[static_cast<std::size_t>(entry)];
        if (what == ROOT_BREAK_OR_NOMBRE) {
            renew_entry(r, entry);
            // Breaks act when the next frame is placed; the page-number frame
            // is composed on every page.
            end_kept_tail(r, fi.edit_flg == 0);
            if (a.kind == FRAME_NOMBRE) {
                r.nombre = e;
                r.nombre_attrs = a;
            }
            if (a.reset) r.page_no = 0;
            fi.first_seg = fi.room_end = r.next;
            fi.last_seg = r.next - 1;
            continue;
        }
        if (compose_entry(r, entry, e, a) < 0) return -1;
    }
    end_kept_tail(r, false);
    // The entries the run did not come to are as the build writes them.
    for (std::size_t k = std::size_t(entry + 1); k < r.left.size(); ++k) renew_entry(r, int(k));
    if (r.cut) {
        r.ctx.page_limit_cut = 1;
        // The entries the cut left out keep no composition, as the entries
        // of a run that moved them out keep none.
        if (r.compositions_stay)
            for (std::size_t k = std::size_t(entry + 1); k < r.ctx.composed_frames.size(); ++k)
                r.ctx.composed_frames[k] = kept_composition{};
    }
    return end_run(r);
}

}  // namespace

int page_run::fail(int code) {
    msg = page_error_message(code);
    ctx.last_error = code;
    return -1;
}

const char* page_error_message(int code) {
    switch (code) {
        case PAGE_ERR_COMPOSE:
            return "fcmini_compose(正常組版)処理でエラーが発生しました。";
        case PAGE_ERR_NO_COLUMN_TOP:
        case PAGE_ERR_FIRST_LINE:
        case PAGE_ERR_REST_NO_COLUMN_TOP:
        case PAGE_ERR_AFTER_HEADING:
        case PAGE_ERR_HEADING:
        case PAGE_ERR_ALL_ANSWERS:
            return kNoRoom;
        case PAGE_ERR_SPLIT_INDEX:
            return "分割点のインデックスの取得に失敗しました。";
        case PAGE_ERR_RULES:
            return "output_dankan_kei(段間罫出力)処理でエラーが発生しました。";
        case PAGE_ERR_PART_FRAME:
            return "分割後半のframeセグメントを生成処理でエラーが発生しました。";
        case PAGE_ERR_PART_SEGMENTS:
            return "分割後半のfseg配列を一時領域から本領域に書き戻す処理でエラーが発生しました。";
        case PAGE_ERR_ROOT_ELEMENT:
            return "root直下にframe/nombre以外の要素が出現しました";
        case PAGE_ERR_END:
            return "FSEG_END作成処理でエラーが発生しました。";
        case PAGE_ERR_NOMBRE:
            return "compose_nbr(ノンブル出力)処理でエラーが発生しました。";
        case PAGE_ERR_TOO_TALL:
            return "段落(行)内のオブジェクトが頁サイズを超えてしまいました。";
        case PAGE_ERR_TABLE_MEMORY:
            return "Insufficient memory to process( compose_frames()_frameInfo )";
        case PAGE_ERR_OLD_MEMORY:
            return "Insufficient memory to process( compose_frames()_fsegsOld )";
        default:
            return "";
    }
}

para_style frame_style(const page_run& r, int32_t kind, bool spanning) {
    para_style s = kind == FRAME_MONDAI || kind == FRAME_TEXT   ? r.ps.mondai
                   : kind == FRAME_KAITO || kind == FRAME_KOTAE ? r.ps.kaito
                                                                : r.ps.body;
    s.column_width = spanning ? r.g.body_width : r.g.column_width;
    s.body_width = r.g.body_width;
    s.column_gap_width = r.g.gap;
    return s;
}

void link_part(page_run& r, int f, int last) {
    if (r.prev_last >= 0 && r.prev_last != f) r.seg(r.prev_last).next = f;
    r.prev_last = last;
}

int nearest_visible_entry(const page_run& r, int entry) {
    for (int j = entry - 1; j >= 0; --j) {
        const frame_info_entry& e = r.table[static_cast<std::size_t>(j)];
        if (e.kind >= BLOCK_CBREAK) {
            if (e.break_after_hidden) continue;
            return j;
        }
        if (e.hidden || e.kind == FRAME_NOMBRE) continue;
        return j;
    }
    return -1;
}

void mark_break(page_run& r, int break_entry) {
    const int32_t kind = r.table[static_cast<std::size_t>(break_entry)].kind;
    if (kind != BLOCK_CBREAK && kind != BLOCK_PGBREAK) return;
    for (int j = break_entry - 1; j >= 0; --j) {
        const frame_info_entry& e = r.table[static_cast<std::size_t>(j)];
        if (e.kind >= BLOCK_CBREAK || e.hidden || e.kind == FRAME_NOMBRE) continue;
        if (e.last_part_seg < 0) return;
        // The paragraph-end mark of the last line of its last part.
        int mark = -1;
        for (int i = e.last_part_seg + 1; i <= e.last_seg && i < r.next; ++i) {
            const fseg& s = r.seg(i);
            if (s.kind == FSEG_LINE) mark = -1;
            if (s.kind == FSEG_FRAME || s.kind >= FSEG_NOMBRE_BASE) break;
            if (s.kind == FSEG_CHAR && s.chr.codes[0] == kParaEndMark) mark = i;
        }
        if (mark >= 0) r.seg(mark).chr.codes[4] = kind == BLOCK_CBREAK ? 1 : 2;
        return;
    }
}

int compose_frames(compose_state& state, const std::vector<placement_rec>& placements, int placement_count,
                   fcmini_ctx& ctx, const xml_document& doc, page_style& ps, const std::string& folder,
                   std::vector<fseg>& segs, int capacity, const varno_style* print_style, std::string& msg,
                   int debug) {
    // A recomposition first tries to keep every unchanged frame where it
    // stands; when a frame cannot be kept so (one composed again outgrew
    // its room, or the tables came out in another order), it is made again
    // from the state it started with, copying.
    const compose_state start = state;
    const std::vector<uint8_t> edited = ctx.edited_frames;
    ctx.kept_in_place = 0;
    ctx.placed_from_place = 0;
    bool rooms_in_the_way = false;
    {
        page_run r(state, placements, placement_count, ctx, ps, folder, segs, capacity, print_style, msg, debug);
        r.may_keep_in_place = true;
        const int n = run_document(r, doc);
        if (n >= 0 || !r.in_place) {
            ctx.kept_in_place = n >= 0 && r.in_place;
            if (n >= 0 || r.rooms_left == 0) return n;
            rooms_in_the_way = true;
        } else {
            undo_in_place(r);
        }
        ctx.placed_from_place = 0;
    }
    if (!rooms_in_the_way) {
        state = start;
        ctx.edited_frames = edited;
        ctx.last_error = 0;
        msg.clear();
        page_run r(state, placements, placement_count, ctx, ps, folder, segs, capacity, print_style, msg, debug);
        const int n = run_document(r, doc);
        if (n >= 0 || r.rooms_left == 0) return n;
    }
    // A run that failed after leaving spare slots behind frames may have
    // run out of the array's capacity for them: the document is composed
    // again whole, without any.
    state = start;
    ctx.edited_frames.clear();
    ctx.full_recompose = 1;
    ctx.last_error = 0;
    msg.clear();
    page_run r(state, placements, placement_count, ctx, ps, folder, segs, capacity, print_style, msg, debug);
    r.without_rooms = true;
    return run_document(r, doc);
}
