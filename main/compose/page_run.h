// The state of one page composition run, shared by its stages: the root
// loop (page_compose.cpp), the placement of one frame on pages and columns
// (page_place.cpp), the split search (page_split.cpp), the page-number frame
// and the column rules (page_marks.cpp) and the reuse of unchanged frames
// from the previous composition (frame_reuse.cpp). Internal to page
// composition.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "main/compose/compose_state.h"
#include "main/compose/frame_info.h"
#include "main/compose/page_style.h"
#include "main/compose/placement_info.h"
#include "main/compose/segments.h"
#include "main/compose/xml_parser.h"

struct varno_style;
struct table_uses;

// Failure codes of a run (`last_error`); the messages are in page_compose.cpp.
enum : int {
    PAGE_ERR_COMPOSE = 1,
    PAGE_ERR_NO_COLUMN_TOP = 2,
    PAGE_ERR_SPLIT_INDEX = 3,
    PAGE_ERR_FIRST_LINE = 4,
    PAGE_ERR_RULES = 5,
    PAGE_ERR_REST_NO_COLUMN_TOP = 6,
    PAGE_ERR_PART_FRAME = 7,
    PAGE_ERR_PART_SEGMENTS = 8,
    PAGE_ERR_ROOT_ELEMENT = 9,
    PAGE_ERR_END = 10,
    PAGE_ERR_NOMBRE = 11,
    PAGE_ERR_AFTER_HEADING = 12,
    PAGE_ERR_HEADING = 13,
    PAGE_ERR_TOO_TALL = 15,
    PAGE_ERR_TABLE_MEMORY = 16,
    PAGE_ERR_OLD_MEMORY = 17,
    PAGE_ERR_ALL_ANSWERS = 18,
};

// A worksheet has at most this many pages; the rest is cut.
constexpr int kMaxPages = 100;

// The room the page number takes above the paper's lower edge, 1/100 pt:
// 7.5 mm and its size (in points). The size is the teacher's number: one
// that is not a number, or hugely negative, adds nothing, and none adds more
// than 100,000 pt.
inline int32_t nombre_room(float nombre_size) {
    const float size = nombre_size * 100;
    if (!(size > -1e7f && size < 1e7f)) return size > 0 ? 10000000 + 2126 : 2126;
    return static_cast<int32_t>(size) + 2126;
}

// The body of the page as the page style fixes it.
struct page_geometry {
    int32_t paper_width = 0, paper_height = 0;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    int32_t columns = 1;
    int32_t column_width = 0, gap = 0, body_width = 0;
    int32_t column_rule = 0;   // rules between columns
    int32_t bottom_limit = 0;  // where the body ends, above the page number
    int32_t usable_height = 0;
};

// How a frame part is split: not at all, where the space ends, at a line
// with a column-break or a page-break request.
enum : int { SPLIT_NONE = 0, SPLIT_OVERFLOW = 1, SPLIT_COLUMN_BREAK = 2, SPLIT_PAGE_BREAK = 3 };

struct split_point {
    int kind = SPLIT_NONE;
    int index = 0;       // the segment the second part begins with (a line)
    int32_t placed = 0;  // the height of the part that stays
    bool beside_float = false;
};

// A range of segment indices, end exclusive.
using seg_range = std::pair<int, int>;

struct page_run {
    // What the run works with.
    compose_state& state;
    const std::vector<placement_rec>& placements;
    int placement_count;
    fcmini_ctx& ctx;
    page_style& ps;
    const std::string& folder;
    std::vector<fseg>& segs;
    int capacity;
    const varno_style* print_style;
    std::string& msg;
    int debug;

    page_geometry g;
    std::vector<frame_info_entry>& table;  // the context's frame-info table

    // The page position.
    int next = 1;  // the next free segment
    int32_t cur_x = 0, cur_y = 0;
    int32_t page_no = 0;     // shown by the page-number frame
    int32_t page_count = 0;  // pages begun (`page_index`)
    int32_t column = 1;
    int32_t column_top = -1;  // -1 until known on the page
    int column_top_seg = 0;
    bool nombre_pending = true, rules_pending = false;
    const xml_element* nombre = nullptr;  // the page-number frame element, once met
    frame_attrs nombre_attrs;
    int prev_last = -1;  // the last segment of the previous frame part
    // New big questions (`daimon-pagebreak`): 0 idle, 1 tracking, 2 a new
    // big question starts at the frame being placed.
    int problem_state = 0;
    int32_t problem_id = 0;
    bool cut = false;  // the page limit was reached
    // The root elements' records, read once for the table (records_of:
    // these, or the kept parse's memo of them).
    std::vector<root_element_attrs> root_attrs;
    std::vector<root_element_attrs>* records = nullptr;

    // The frame being placed: its own segment ranges (nested blocks and the
    // parts placed so far), for the links of a part that moves.
    std::vector<seg_range> frame_ranges;
    std::vector<fseg> moved;  // the second part of a split, on its way

    // Reuse of the previous composition.
    bool reuse = false;
    const std::vector<fseg>* old_segs = nullptr;  // the previous composition's array
    std::vector<style_key_copy> old_keys;
    std::vector<font_object> old_fonts;
    std::vector<int> key_map, font_map;
    // The entries whose previous segments may be copied: unchanged frames,
    // copied when the run comes to them where the previous run stood.
    std::vector<uint8_t> copyable;
    // The entries' compositions kept by the previous run.
    std::vector<kept_composition> prev_composed;
    // A run in place leaves them in the context's list instead: each stays
    // where it lies for the next run unless its entry is composed again,
    // whose composition before is set aside here (and given back when the
    // attempt fails).
    bool compositions_stay = false;
    std::vector<std::pair<std::size_t, kept_composition>> set_aside;
    // The compositions kept by the previous run, wherever they lie.
    std::vector<kept_composition>& kept() { return compositions_stay ? ctx.composed_frames : prev_composed; }
    const std::vector<kept_composition>& kept() const {
        return compositions_stay ? ctx.composed_frames : prev_composed;
    }

    // Recomposition in place: the run writes into the previous array where
    // it stands. An unchanged entry that the run comes to at its old index
    // keeps its segments untouched; a composed one is written over its old
    // segments and the spare slots behind them, and must fit there. Any
    // entry that cannot be kept so fails the run, which is then made again
    // copying (compose_frames).
    bool may_keep_in_place = false;  // the caller allows the attempt
    // The caller named the frames its edit changed (a whole composition
    // then leaves room behind them, as a copying one does).
    bool edits_named = false;
    // How many runs of spare slots this run left behind entries.
    int rooms_left = 0;
    // The run leaves no spare slots (the array may not hold them).
    bool without_rooms = false;
    bool in_place = false;
    // The last entry with segments in the previous array: the room behind
    // it reaches the array's capacity.
    int last_old_entry = -1;
    // The previous segments of the entry being composed in place.
    std::vector<fseg> saved_entry;
    int saved_first = 0;
    // The kept composition of the entry being placed, as it lies at
    // [laid_first, laid_end) before its placement splits it: the lines and
    // floats the split search reads are its marks (null when none is laid).
    const kept_composition* laid = nullptr;
    int laid_first = 0, laid_end = 0;
    // How far the tables of this run have been found to be those of the
    // previous one, entry by entry.
    std::size_t keys_checked = 0, fonts_checked = 0;
    // A run of unchanged frames kept in place one after another behind a
    // visible one kept where it stood: each of them stands where it stood
    // too (the run came to it as the run before did), so it is taken over
    // without working its start out, and where the run goes on after them
    // is read once from the last visible one (tail_last, with its space
    // after) and the last that fixed the columns' top.
    bool kept_tail = false;
    int tail_last = -1, tail_column_top_seg = -1;
    int32_t tail_space_after = 0;
    // Per entry: its lists stay in the table before (kept in place), its
    // kept composition was passed on (given back when the attempt fails).
    std::vector<uint8_t> lists_taken, passed_on;
    // Per entry: the table's build left it as it lay (build_frame_info),
    // until it is renewed (renew_entry).
    std::vector<uint8_t> left;
    // The table's build met no element of another name: its entries are
    // the root's elements, one for one.
    bool table_whole = false;
    // The table and the table kept are as the composition before handed
    // them over.
    bool handed_over = false;

    page_run(compose_state& s, const std::vector<placement_rec>& p, int pc, fcmini_ctx& c, page_style& style,
             const std::string& f, std::vector<fseg>& sg, int cap, const varno_style* pst, std::string& m,
             int dbg)
        : state(s),
          placements(p),
          placement_count(pc),
          ctx(c),
          ps(style),
          folder(f),
          segs(sg),
          capacity(cap),
          print_style(pst),
          msg(m),
          debug(dbg),
          table(c.frames) {}

    fseg& seg(int i) { return segs[static_cast<std::size_t>(i)]; }
    bool single_view() const { return ctx.doc_mode == 1; }
    // Writes the message of the code and returns -1.
    int fail(int code);
};

// The message of a failure code.
const char* page_error_message(int code);

// Places the frame composed at [first, next) with its frame segment at
// fseg_index on pages and columns (moves, splits, column rules, page
// numbers). Returns 0 (also when the page limit cut it), or -1.
int place_frame(page_run& r, int entry, const frame_attrs& a, int first, int fseg_index, int32_t height);

// The split of the frame part from its frame segment f to end when space is
// left below it. Returns 0, or -1 (code 15) for a line or float taller than
// the page's body.
int find_split(page_run& r, int f, int end, int32_t space, split_point& split);

// The height of the part up to its first unconsumed break line (that line's
// top less the gap before it), or remaining when it has none.
int32_t piece_height(page_run& r, int f, int end, int32_t remaining);

// The lowest bottom of the lines and floats of the segments [from, end).
int32_t lowest_bottom(page_run& r, int from, int end);

// The page-number frame of the current page and the column rules after the
// frame part at f. Both return 0, or -1 with their failure code.
int compose_nbr(page_run& r, const frame_attrs& placed);
int output_dankan_kei(page_run& r, int f);

// The paragraph style of a frame type, with the column width (or the body
// width for a spanning frame) it is composed at.
para_style frame_style(const page_run& r, int32_t kind, bool spanning);

// Links the previous frame part to the frame segment f and makes last the
// previous frame part's last segment.
void link_part(page_run& r, int f, int last);

// Sets break_mark on the paragraph-end mark of the last line of the last
// visible frame before the break entry.
void mark_break(page_run& r, int break_entry);

// The entry before `entry` that decides a move: hidden frames, breaks after
// hidden frames and the page-number frame skipped; -1 when none.
int nearest_visible_entry(const page_run& r, int entry);

// Whether the current column of the current page already holds a visible
// frame placed before the entry.
bool column_holds_frame(const page_run& r, int entry);

// Whether a segment is a float beside lines: an image, table, formula or
// figure part written after its line with the line's float side.
inline bool is_float_segment(const fseg& s) {
    if (s.line_obj_attr <= 0) return false;
    const int32_t k = s.kind;
    return k == FSEG_IMAGE || k == FSEG_TABLE || k == FSEG_FORMULA || k == FSEG_FIGURE;
}

// Reuse: decides which entries of the frame-info table may copy their
// previous segments (settings is what this run composes with); as the run
// comes to each entry, whether it copies them (an entry the edit left alone
// where the run stands where the previous run stood); and copies one.
void decide_reuse(page_run& r, const std::string& settings);
run_place place_of_run(const page_run& r, int entry);
void decide_copy(page_run& r, int entry);
int reuse_entry(page_run& r, int entry, const frame_attrs& a);
// In place: keeps an unchanged entry's segments where they stand (the run
// at their first index, the tables as the previous run had them); 0, or -1
// when they cannot be kept so.
int keep_entry_in_place(page_run& r, int entry, const frame_attrs& a);

// Whether the entry goes on a run of frames kept in place (kept_tail): an
// unchanged frame of the body copyable from the composition before.
inline bool goes_on_kept_tail(const page_run& r, int entry) {
    const std::size_t k = static_cast<std::size_t>(entry);
    return r.kept_tail && k < r.copyable.size() && r.copyable[k] && k < r.ctx.prev_frames.size();
}

// Keeps an entry that goes on the run of frames kept in place where it
// stood, its place that of the composition before. Returns 0, or -1.
int keep_entry_in_tail(page_run& r, int entry, frame_attrs& a);

// The page and column an entry was placed on, noted as where the next
// composition finds it.
inline void note_entry_place(frame_info_entry& e) {
    e.cur_page_no = e.prev_page_no = e.page_no;
    e.cur_column_no = e.prev_column_no = e.column_no;
}

// What lists_taken holds for an entry kept in the run of frames kept in
// place: its values lie in the table before as this run gave them (written
// while both entries were at hand), so that the end of the run passes it by.
constexpr uint8_t kListsAndValuesTaken = 2;

// What kept_marks notes of an entry as its composition hands it over: its
// segments kept where they stood with nothing of a composition of its own
// (the entry then stays what it is when it is kept so again), and what of
// its segments the run after it needs: column rules, the page number, the
// columns' top, a cut at the line limit, problem-number and source runs.
enum : uint8_t {
    KEPT_WHERE_IT_STOOD = 1,
    KEPT_HOLDS_RULES = 2,
    KEPT_HOLDS_NOMBRE = 4,
    KEPT_COLUMN_TOP = 8,
    KEPT_LINE_LIMIT = 16,
    KEPT_RUN_FLAGS_SHIFT = 5,  // run_flags (bits 1 and 2) from here
};
uint8_t kept_mark_of(const frame_info_entry& e);

// Before an entry that the table's build left as it lay is composed,
// copied or kept but in a run of frames kept in place: it is renewed as the
// build writes an entry anew.
inline void renew_entry(page_run& r, int entry) {
    const std::size_t k = static_cast<std::size_t>(entry);
    if (k >= r.left.size() || !r.left[k]) return;
    renew_left_entry(r.table[k]);
    r.left[k] = 0;
}

// On the run of frames kept in place, at an entry that goes on it: takes
// at once the entries from it on that the table's build left as they lay,
// that the composition before kept where they stood too (kept_marks) and
// that stand where that composition left them, as keep_entry_in_tail takes
// each (both tables' entries, the segments and their lists stay as they
// lie). Returns the last entry taken, or -1 when none is taken so.
int take_kept_run(page_run& r, int entry);

// Takes where the run goes on after the frames kept in the run so far
// (before anything reads or moves the run's position); the run of kept
// frames ends unless keep_on.
void end_kept_tail(page_run& r, bool keep_on);
// In place, before an entry is composed or placed again over its previous
// segments: checks that the run stands at them, keeps a copy of them and
// bounds the run's capacity by the entry's room. 0, or -1.
int begin_entry_in_place(page_run& r, int entry);
// In place, after it: the rest of the entry's room becomes spare slots and
// the capacity is given back. 0, or -1 when the entry needed more.
int end_entry_in_place(page_run& r, int entry, int full_capacity);
// After a recomposition that copies, or a whole composition whose caller
// named the frames it edited, the room left behind an entry it composed for
// the next keystrokes in it.
void leave_room_after(page_run& r, int entry);
// Notes what an entry's segments hold (run flags, caret mark, column rules,
// page-number frame, column top) and the tables' sizes after it.
void note_entry_segments(page_run& r, int entry);
// Gives back to the context what a failed attempt in place took from it.
void undo_in_place(page_run& r);
// An unchanged entry that the run comes to at another place: its
// composition kept by the previous run copied to the next free index at the
// current position, its tables registered, for placing as a composed frame.
// Sets r.next and the state's frame segment and height; 0, or -1.
int recopy_entry(page_run& r, int entry);
// Notes that the kept composition lies at first as its copy or composition
// wrote it, for the placement that follows.
void lay_composition(page_run& r, const kept_composition& c, int first);
// Keeps the composition of an entry just composed into [first, end) (frame
// segment f) for a later run; before holds the tables' use counts from
// before it was composed.
void keep_composition(page_run& r, int entry, int first, int end, int f, int32_t height, const table_uses& before);
// Hands an entry's kept composition on to the next run (an entry copied or
// placed again from it).
void pass_on_composition(page_run& r, int entry);
// After an entry was composed and placed: when it gave the segments of the
// previous composition again, notes so and, for a view that keeps its
// places, gives them their places back.
void note_same_as_before(page_run& r, int entry);

// The index of a style key in the state's table, or -1; the used-font entry
// of a font, appended (used in both directions) when the table lacks it.
int find_key(const compose_state& state, const std::string& text);
int reuse_font(compose_state& state, const std::string& key, const std::string& face, int32_t index);

// Calls key for every style-key reference the segment holds and font for
// its font.
template <class Key, class Font>
void for_each_table_ref(fseg& s, Key&& key, Font&& font) {
    switch (fseg_base_kind(s.kind)) {
        case FSEG_CHAR:
            font(s.chr.font);
            break;
        case FSEG_IMAGE:
            key(s.image.image_key);
            break;
        case FSEG_PEN:
            key(s.pen.pen_colour);
            break;
        case FSEG_BOX:
            for (int32_t* k : {&s.box.top_colour, &s.box.right_colour, &s.box.bottom_colour, &s.box.left_colour})
                key(*k);
            break;
        case FSEG_TABLE:
            for (int32_t* k : {&s.table.top_colour, &s.table.right_colour, &s.table.bottom_colour, &s.table.left_colour})
                key(*k);
            break;
        case FSEG_CELL:
            for (int32_t* k : {&s.cell.top_colour, &s.cell.right_colour, &s.cell.bottom_colour, &s.cell.left_colour,
                               &s.cell.diag1_colour, &s.cell.diag2_colour, &s.cell.bg_colour})
                key(*k);
            break;
        default:
            break;
    }
}
// Notes which style keys and fonts an entry's composition referred to,
// against the use counts taken before it.
struct table_uses {
    std::vector<int32_t> keys, fonts;
};
void take_uses(const page_run& r, table_uses& before);
void record_uses(page_run& r, frame_info_entry& entry, const table_uses& before);

