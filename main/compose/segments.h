// The composed worksheet: one flat array of segments (`fseg`) in the single
// composition context `fcmini_ctx`. The worksheet view, hit-testing, caret
// movement, printing and the PDF export read only this array and the tables
// the context keeps beside it.
//
// Lengths and positions are 1/100 point. The paper and frame segments hold
// page coordinates (origin top-left of the paper, y downwards, one coordinate
// system per page); every other segment of a frame is relative to the frame
// segment before it, and segments inside a table cell or nested block are
// relative to that cell or block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main/compose/fonts.h"
#include "main/compose/text_change.h"

struct xml_element;

// Segment kinds. Segments of the page-number frame carry their kind plus 100
// (their end marks stay 12 and 13); readers take the kind modulo 100 then.
enum : int32_t {
    FSEG_PAPER = 1,
    FSEG_FRAME = 2,
    FSEG_LINE = 3,
    FSEG_CHAR = 4,
    FSEG_IMAGE = 5,
    FSEG_BOX = 6,
    FSEG_PEN = 7,
    FSEG_TABLE = 8,
    FSEG_CELL = 9,
    FSEG_NEST = 10,
    FSEG_FORMULA = 11,
    FSEG_END = 12,        // end of a segment list (the document, a cell, a nested block)
    FSEG_ARRAY_END = 13,  // end of the whole array; always the last element
    FSEG_FIGURE = 14,
    FSEG_JIDORI = 15,
    // A spare slot between the segments of two root frames: room the frame
    // before it grows into when a recomposition composes it again, so that
    // the segments behind it keep their indices. It holds nothing and no
    // reader acts on it; its `next` is the first index after the run of
    // spare slots it belongs to.
    FSEG_SPARE = 16,
    FSEG_NOMBRE_BASE = 100,
    FSEG_COLUMN_RULE = 107,  // vertical rule between columns
};

// The kind a reader switches on: kinds of 100 and more less 100.
inline int32_t fseg_base_kind(int32_t kind) {
    return kind >= 100 ? kind - 100 : kind;
}

// The paragraph-end mark as a character segment stores it.
constexpr int32_t kParaEndMark = 0x21B2;

// Kind-specific fields. Every field is a signed 32-bit integer; a field not
// listed for a kind is 0.
struct fseg_frame {
    int32_t writing_mode;  // 1 vertical lines, anything else horizontal
    int32_t frame_no;      // digits after "f" of the frame's id, 0 without one
    int32_t mondai_id;     // the frame's problem id as a number
    int32_t page_start;    // this frame part begins a new page
    int32_t page_no;       // the number the page-number frame shows on this page
    int32_t bg_r, bg_g, bg_b;
    int32_t column_start;
    int32_t multicol;    // spans all columns
    int32_t nest_width;  // on the frame segment opening a nested block's content
    int32_t scale;       // percent, 100 by default
    int32_t frame_type;  // code of frame_types.h
    int32_t hidden;
    int32_t orig_flg;
    int32_t body_frame;   // frame_no of the body frame a header, footer or answer belongs to
    int32_t seq;          // 0 for a big question, greater for its small questions
    int32_t break_lines;  // 1 column-break lines only, 2 page-break lines only, 3 both
    int32_t continued;    // 1 split at the end of a page or column, 2 at a page-break line
    int32_t column_no;    // 1-based
    int32_t column_top;   // this part's top fixes the top of the columns on its page
    int32_t page_index;   // pages begun up to and including this one
};

struct fseg_line {
    int32_t align_used;
    int32_t line_centre;  // across the writing direction, in frame coordinates
    int32_t float_side_used;
    int32_t first_line_mark;  // first line of an all-answers heading
    int32_t label_push;
    int32_t overflow;  // something in the line is wider than the line
    int32_t page_break_line, column_break_line;
    int32_t para_margin_left;  // the paragraph's left margin times 100
    int32_t line_space_before, line_space_after, line_gap;
    int32_t float_group;
    int32_t split_done, group_split;
    int32_t icon_line;
};

struct fseg_char {
    int32_t font;  // index into the context's `fonts`
    int32_t char_width;
    int32_t font_size;
    int32_t advance;
    int32_t pair_class;
    int32_t shift_y;
    int32_t colour;  // red + green * 256 + blue * 65536
    int32_t x_shift;
    int32_t bold, italic;
    int32_t char_count;  // 1 as composed; readers accept up to 5
    // codes[0] the code unit (paragraph end U+21B2, closing marks of nested
    // runs U+3000); codes[1] latin_mode, codes[2] first_rec, codes[3]
    // last_rec, codes[4] break_mark.
    int32_t codes[5];
    int32_t enc_scale, enc_shift;
    int32_t number_aster, number_seq;
    int32_t object_link;  // the jidori segment around the character
    int32_t object_first, object_last;
};

struct fseg_image {
    int32_t image_key;  // index into `style_keys`
    int32_t margin_top, margin_right, margin_bottom, margin_left;
};

// Rule values are 0 for none; rule colours index `style_keys`, -1 none.
struct fseg_box {
    int32_t top_rule, top_colour, right_rule, right_colour, bottom_rule, bottom_colour, left_rule,
        left_colour;
    int32_t box_margin[4];
    int32_t number_aster, number_seq;
    int32_t end_object, first_char, last_char, para_end;
};

struct fseg_pen {
    int32_t pen_width;  // always 34 (0.34 pt)
    int32_t pen_colour;
    int32_t pen_style;  // the frame text's underline style: 0 thin, 1 double, 2 dotted, 3 dashed, 4 wavy
    int32_t pen_flag;   // 3 for an underline inside a jidori run
    int32_t pen_scale;
};

struct fseg_table {
    int32_t first_cell;  // -1 when none
    int32_t top_rule, top_colour, right_rule, right_colour, bottom_rule, bottom_colour, left_rule,
        left_colour;
    int32_t row_count, col_count;
    int32_t table_margin[4];
    int32_t obj_style;
};

struct fseg_cell {
    int32_t next_cell;  // -1 for the last
    int32_t top_rule, top_colour, right_rule, right_colour, bottom_rule, bottom_colour, left_rule,
        left_colour;
    int32_t diag1_rule, diag1_colour, diag2_rule, diag2_colour;
    int32_t bg_colour;
    int32_t cell_key;  // (row+1) << 24 | (col+1) << 16 | row span << 8 | col span
    int32_t row_no, col_no, row_span, col_span;
    int32_t has_bg;
    int32_t table_index;
    int32_t valign;
    int32_t pad_top, pad_right, pad_bottom, pad_left;
};

struct fseg_nest {
    int32_t nest_kind;  // 1 enclosed characters, 2 kakomi, 3 jidori, 0 others
    int32_t object_index;
    int32_t target_width;
    int32_t enc_flag;
};

struct fseg_formula {
    int32_t problem_no, part_index;
    int32_t formula_size;
    int32_t margin_top, margin_right, margin_bottom, margin_left;
    int32_t formula_attr_a, formula_attr_b;
};

struct fseg_figure {
    int32_t problem_no, part_index;
    int32_t margin_top, margin_right, margin_bottom, margin_left;
};

struct fseg_jidori {
    int32_t anchor_copy;  // the segment's `anchor`
    int32_t jidori_em;    // target width in 1/100 em
    int32_t first_char, last_char, after_last;
};

constexpr int kFsegSpecFields = 26;

struct fseg {
    int32_t kind = 0;
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    int32_t anchor = 0;  // the segment this one hangs from; 0 and negative mean none
    int32_t next = 0;    // reading-order successor when not index + 1; 0 or negative mean index + 1
    union {
        int32_t spec[kFsegSpecFields] = {};
        fseg_frame frame;
        fseg_line line;
        fseg_char chr;
        fseg_image image;
        fseg_box box;
        fseg_pen pen;
        fseg_table table;
        fseg_cell cell;
        fseg_nest nest;
        fseg_formula formula;
        fseg_figure figure;
        fseg_jidori jidori;
    };
    int32_t owner_frame = 0;
    int32_t moji_id = 0;
    int32_t para_no = 0, para_sub = 0;
    const xml_element* node = nullptr;       // cells and nested blocks, valid only while composing
    int32_t nest_depth = 0, line_index = 0;  // written by the view
    int32_t caret_mark = 0;
    int32_t no_caret = 0;
    int32_t drawn_x = 0, drawn_y = 0, drawn_w = 0, drawn_h = 0, view_mark = 0, cell_selected = 0;
    int32_t line_obj_attr = 0;
    int32_t float_side = 0;
    int32_t run_flag = 0;  // 1 problem-number run, 2 source-line run, 3 icon mark
};

// The segment array's capacity as the main window allocates it.
constexpr int kSegmentCapacity = 200000;

// Gives the array room for capacity segments at once, so that it never
// moves (and touches its segments again) while it grows a slot at a time.
// The room is only reserved: pages no segment reaches stay untouched. An
// array that has the room already is left as it is.
void reserve_segments(std::vector<fseg>& segs, std::size_t capacity);

// Clears the segment and sets kind, position, size and anchor; a frame gets
// scale 100, a table or cell -1 in `first_cell` / `next_cell`. Nothing
// happens for a null segment.
void init_fseg(fseg* seg, int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height, int32_t anchor);

// The segment at index, growing the array to hold it, or null when index is
// outside 0 .. capacity - 1. Segments are allocated as composition reaches
// them rather than all 200,000 up front.
fseg* fseg_slot(std::vector<fseg>& segs, int index, int capacity);

// Checks the invariants of a composed array of count segments: it begins
// with the paper segment and ends with the one end-of-array segment, every
// kind is known, a run of spare slots leads past itself, and every link
// (`next`, `anchor`, cell and table links, character and box links) stays
// inside the array. Returns 0, or -1 with a
// description of the first violation.
int fseg_validate(const std::vector<fseg>& segs, int count, std::string& msg);

// Makes the segments [from, to) spare slots leading to index to; the array
// must hold them.
void fill_spare_slots(std::vector<fseg>& segs, int from, int to);

// Adds delta to every segment index the segment holds that lies in
// [lo, hi); with outside_next a `next` outside the range is cleared.
void shift_links(fseg& s, int lo, int hi, int delta, bool outside_next);

// The caret or the selection anchor. An anchor whose x and y are both 0 means
// no selection.
struct caret_pos {
    int32_t x = 0, y = 0;
    int32_t height = 0;  // 0 until set; completed records use 1050
    int32_t seg = 0;
    int32_t side = 0;  // 1 before seg, 2 after seg, 0 on a line without caret stops
    fseg seg_copy;
};

// Where a page composition run stood when it came to a root element: what
// the element's composition and placement read of the run besides the
// element itself. Two runs that come to the same unchanged element at the
// same place compose and place it alike.
struct run_place {
    int32_t x = 0, y = 0;
    int32_t page_no = 0, page_count = 0, column = 0, column_top = -1;
    int32_t nombre_pending = 0, rules_pending = 0, nombre_met = 0;
    int32_t problem_state = 0, problem_id = 0;
    int32_t column_holds_frame = 0;  // a visible frame before it on this page and column
    bool operator==(const run_place&) const = default;
};

// One entry of the frame-info table: a root frame or break element of the
// document in document order, with what page composition needs to reuse
// the segments of an unchanged frame. Its plain values (frame_info_values)
// copy at once; its lists (frame_info_entry) one by one.
struct alignas(64) frame_info_values {
    // (The fields that the passes over every entry read, whether the
    // worksheet's frames are those of the composition before, where the
    // entries' segments lie and which were kept where they stood, come
    // first: with the entry aligned to a cache line they lie in one line.)
    // 1 compose, 2 reuse the previous composition's segments, 3 place again
    // the frame as the previous composition composed it (kept_composition)
    int32_t state = 0;
    int32_t first_seg = 0, last_seg = 0;
    int32_t kind = 0;  // frame type code or break code
    int32_t mondai_id = 0;
    int32_t edit_flg = 0;
    int32_t space_after = 0, space_before = 0;
    int32_t hidden = 0;
    int32_t break_after_hidden = 0;
    int32_t spanning = 0;
    int32_t follows_spanning = 0;
    // Copied whole (state 2): the index its first segment had in the
    // previous composition's array; -1 otherwise.
    int32_t copied_from = -1;
    // Where the frame's parts lie: its first and its last frame part
    // segment (the page of its first part: page_index).
    int32_t frame_seg = -1, last_part_seg = -1;
    // The index after the entry's segments and the spare slots behind
    // them: where the next entry's segments begin.
    int32_t room_end = 0;
    int32_t height = 0;
    int32_t page_no = 0, column_no = 0;
    int32_t has_column_rules = 0, has_page_number = 0;
    int32_t break_line_count = 0;
    // Saved position of the element for the next composition.
    int32_t cur_page_no = 0, cur_column_no = 0, cur_anchor_seg = 0;
    int32_t prev_page_no = 0, prev_column_no = 0, prev_anchor_seg = 0;
    // The page (`page_index`) of the frame's first part.
    int32_t page_index = 0;
    int32_t line_limit = 0;  // the frame was cut at the line limit
    run_place start;          // where the run stood when it came to the element
    // Composed again, the element gave the segments of the composition
    // before (moved with the array): the view's places of them stay.
    int32_t same_as_before = 0;
    // How many segments its last composition added to those it had before
    // (0 when it was copied or kept): the room a frame typed in keeps for
    // the next keystroke.
    int32_t grown = 0;
    // What its segments hold, noted when they were written so that a later
    // composition that keeps them need not read them: problem-number and
    // source runs (bits 1 and 2), a caret mark, column rules, a page-number
    // frame, and the last frame part that fixes the columns' top (-1 none).
    int32_t run_flags = 0;
    int32_t caret_marked = 0;
    int32_t holds_rules = 0, holds_nombre = 0;
    int32_t column_top_seg = -1;
    // Placed in one part as its kept composition lies: the index after that
    // composition's segments, and the frame segments among them (noted when
    // it was kept), so that the index of the frame segments reads only what
    // the placement wrote behind them; 0 and none otherwise.
    int32_t laid_end = 0;  // (its frame segments: laid_frames)
    // The sizes of the style-key and used-font tables after the entry.
    int32_t key_count = 0, font_count = 0;
    bool operator==(const frame_info_values&) const = default;
};
static_assert(offsetof(frame_info_values, room_end) + sizeof(int32_t) <= 64,
              "the fields every pass reads lie in the entry's first cache line");

struct frame_info_entry : frame_info_values {
    // The frame segments of the kept composition it was laid as (laid_end).
    std::vector<int32_t> laid_frames;
    // The style keys and used fonts the element's composition and placement
    // referred to, in table order, so that its segments can be copied into a
    // later composition with the tables that composition would have built.
    std::vector<std::string> keys;
    std::vector<std::string> font_keys, font_faces;
    std::vector<int32_t> font_indices;
};

// An entry of the style-key copy: the number of entries and the key text (at
// most 151 bytes). The copy ends with an entry of count 0 and empty text.
struct style_key_copy {
    int32_t count = 0;
    std::string key;
};

// An entry of the used-font copy: the number of entries and the face name.
struct font_copy {
    int32_t count = 0;
    std::string face;
};

// A used-font record as kept after composition: face key, face name and the
// collection index.
struct font_object {
    std::string key;
    std::string face;
    int32_t value = 0;
};

// A frame as its composition wrote it, before its placement moved, split
// and numbered it: what a later composition that comes to the unchanged
// frame at another place copies and places anew. Its links count from 1
// (the first segment), and its style-key and font references index the
// keys and fonts its composition referred to, in table order.
struct kept_composition {
    std::vector<fseg> segs;
    int32_t frame_seg = 0;  // among segs, counted from 1
    int32_t height = 0, line_limit = 0;
    // The keys and fonts the composition registered, in table order.
    std::vector<std::string> keys;
    std::vector<font_object> fonts;
    // Those the segments refer to, by the local indices they hold.
    std::vector<std::string> key_refs;
    std::vector<font_object> font_refs;
    bool valid = false;
    // Where its lines and the floats beside them lie, its paragraph-end
    // marks and its frame segments (indices among segs, from 0), and the
    // problem-number and source runs it holds (bits 1 and 2), so that
    // placing it and noting what it holds need not walk every segment.
    std::vector<int32_t> lines, para_ends, frames;
    int32_t run_flags = 0;
    // No caret mark and no line with a break request: placed in one part,
    // its segments differ from the composition only in the fields the
    // placement of the frame segment, the links of the reading order, the
    // break marks and the view write.
    bool plain = false;
};

// What the body-frame links read of a frame segment, and the link it held
// after them (`body_frame`).
struct frame_link_record {
    int32_t kind = 0, frame_type = 0, mondai_id = 0, seq = 0, frame_no = 0;
    int32_t body_frame = 0;
    bool same_reading(const frame_link_record& o) const {
        return kind == o.kind && frame_type == o.frame_type && mondai_id == o.mondai_id && seq == o.seq &&
               frame_no == o.frame_no;
    }
};

// The one composition context.
struct document_parse;

struct fcmini_ctx {
    float zoom = 1.0f;  // scale of the view's screen fonts
    caret_pos anchor_rec, caret_rec;
    // The span of the array in which cells were last marked selected
    // (`cell_selected`), so that clearing the marks on every key does not
    // walk the whole array; first > last when none are marked.
    int32_t marked_cells_first = 0, marked_cells_last = -1;
    // The segments the view marked as the caret's after the composition
    // (a composition marks only those it writes), so that the next one
    // clears them without walking the array.
    std::vector<int32_t> view_caret_marks;
    int32_t mouse_point[2] = {0, 0};  // x, y in page units

    // Installed fonts, built once at start-up.
    std::vector<installed_font> jfont_list;
    int32_t jfont_count = 0;
    std::vector<installed_font> lfont_list;
    int32_t lfont_count = 0;

    std::string temp_root;      // under which the per-process work folders lie
    std::string marker_folder;  // the marker images; handed to the per-frame composition

    int32_t edit_marks = 0;
    int32_t ctx_mode = 0;  // 3 makes every character a caret stop

    std::vector<fseg> segs;  // grown up to the caller's capacity
    int32_t seg_count = 0;   // the final kind 13 included
    // The indices of the frame segments of the array (frame parts, nested
    // frames, page-number frames) in order, as the last composition left
    // them: the next one takes those of the frames it copies from here.
    std::vector<int32_t> frame_segs;
    // Each of them as the body-frame links read it, with the link it holds,
    // in the same order: the next composition links only the frames it
    // wrote when the others read as they did.
    std::vector<frame_link_record> frame_links;
    // The tree the last composition parsed its document into, kept with that
    // text so that the next one parses again only the stretch that changed
    // (compose_driver.h).
    std::shared_ptr<document_parse> parse_cache;
    // Whether the composed array holds problem-number runs (`run_flag` 1)
    // and source runs (2): set with seg_count, as the arrow keys ask it on
    // every press.
    bool has_number_runs = false, has_source_runs = false;
    // The array of the composition before the last one, kept as the buffer
    // the next recomposition writes into while it copies unchanged frames
    // from `segs`; its content means nothing.
    std::vector<fseg> spare_segs;

    std::vector<style_key_copy> style_keys;
    std::vector<font_copy> fonts;

    int32_t page_width = 0, page_height = 0;
    int32_t show_explanation = 0, show_answers = 0;
    int32_t answer_switch_a = 0, answer_switch_b = 0;
    int32_t doc_mode = 0;  // 1 single-problem view, 2 worksheet print, 3 answer sheet

    std::vector<frame_info_entry> frames, prev_frames;
    // Whether each entry of `frames` holds the values its entry of
    // prev_frames holds, as the last composition handed the table over (a
    // composition that fails midway leaves them otherwise): the next
    // table's build may then leave the entries of unchanged elements as
    // they lie.
    bool frames_handed_over = false;
    // Per entry of prev_frames, what the composition that handed it over
    // noted of it for the frames kept where they stood (kept_marks,
    // page_run.h), so that the next one takes a run of them without reading
    // each entry whole.
    std::vector<uint8_t> kept_marks;
    // The runs of entries the last composition took at once as the
    // composition before had kept them where they stood (first entry, the
    // entry after the last), with what is noted of them together (their
    // kept_marks or'ed), in table order: the passes over the table after it
    // pass each run by in one step.
    struct kept_entry_run {
        int32_t first = 0, end = 0;
        uint8_t marks = 0;
    };
    std::vector<kept_entry_run> kept_runs;
    // The last entry with segments of the table handed over, when its
    // entries were found to lie one after another with the spare slots
    // behind them up to the end segment; -1 otherwise.
    int32_t handed_over_last_entry = -1;
    // The composition of each entry of `frames` as composed (not valid for
    // breaks and for the single-problem view).
    std::vector<kept_composition> composed_frames;
    int32_t frame_count = 0, prev_frame_count = 0;
    int32_t full_recompose = 0;
    // The frames the caller knows this composition's edit changed, by frame
    // number (mark_changed_frames): when given, they stand for the frames'
    // edit flags in deciding what is copied from the previous composition
    // (a frame keeps its flag in the text once it has been edited). Every
    // composition clears them.
    std::vector<uint8_t> edited_frames;
    // How the document of this composition differs from the text its maker
    // made before (the internal form's conversion tells it), so that the
    // kept parse finds the changed stretch without comparing the texts;
    // every composition clears it.
    text_change document_change;
    // 1 when the caller knows that no formula part's placement file changed
    // since the last composition into this context (a keystroke writes
    // none): the files that composition read are taken as it read them,
    // without looking at the disk. Every composition clears it; one without
    // it looks at every file it reads (compose_driver.h).
    int32_t placements_unchanged = 0;
    // 1 for a caller that places again only the pages whose segments changed
    // (the worksheet view): the segments copied from the previous
    // composition keep the places the view wrote into them (their lines'
    // indices moved with them) instead of starting cleared.
    int32_t keep_view_places = 0;
    // Counts the compositions made into this context, so that a caller can
    // tell whether the segments are still those it composed.
    uint64_t composition_serial = 0;
    // 1 when the last composition kept the segments of the frames it did
    // not compose where they stood (their indices unchanged), 0 when it
    // composed or copied every frame.
    int32_t kept_in_place = 0;
    // How many frames the last composition placed again, in place, from the
    // segments their composition left where they stood (without copying the
    // kept composition).
    int32_t placed_from_place = 0;
    // What the previous composition was composed with (the print style, the
    // page geometry and the view's switches): frames are reused only under
    // the same settings.
    std::string compose_settings;
    // 1 when the last composition needed more than 100 pages and was cut
    // after page 100; the callers tell the teacher that pages are missing.
    int32_t page_limit_cut = 0;

    std::vector<font_object> objects;
    int32_t object_count = 0;

    // A width error of a table cell or nested block (-14, -16, -18, -10, -11)
    // with the width it needs; the print document clears these four fields
    // together.
    int32_t cell_error = 0;
    int32_t cell_error_seg = 0;
    int32_t cell_error_shown = 0;
    int32_t column_width = 0;       // of the last successful composition
    int32_t body_width = 0;         // across the columns, of the last successful composition
    // The line values of the last composition's page style, in points: the
    // line gap of question and text frames, of answer frames, and the base
    // text size (a frame kind's line height is its gap plus the base size).
    float question_line_gap = 0.0f, answer_line_gap = 0.0f, base_text_size = 0.0f;
    int32_t column_width_last = 0;  // of the last composition, whatever its result

    int32_t last_error = 0;
    int32_t answer_print_no = 0;
    int32_t ptheader_mode = 0, header_count = 0;
    int32_t current_key = 0;  // 37 Left, 8 Backspace, 0 otherwise
};
