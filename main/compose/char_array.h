// Character arrays: a frame's element tree turned into one flat array of
// records, one per character, per object (formula, figure, image, table,
// box, ruby …) and per control mark (line break, paragraph end), in reading
// order, each with its font, sizes, widths, class for the line-breaking rules,
// paragraph information and object data. Line composition works only on
// these arrays. Objects whose content is itself text are composed first, one
// nesting level deeper, and stand in the array as one record of their size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/compose/compose_state.h"
#include "main/compose/placement_info.h"
#include "main/compose/segments.h"
#include "main/compose/xml_parser.h"

// Object codes: objects stand in an array as single records whose code is a
// code point of Unicode plane 15.
enum : uint32_t {
    CODE_FIGURE = 0xF1020,
    CODE_MOBJ = 0xF1021,
    CODE_TABLE = 0xF1022,
    CODE_KAKOMI = 0xF1023,
    CODE_RUBY = 0xF1024,
    CODE_MLG = 0xF1025,
    CODE_FLOAT_WIN = 0xF1026,
    CODE_FLOAT_BOX = 0xF1027,
    CODE_ALIGN_LEFT = 0xF1028,
    CODE_ALIGN_CENTER = 0xF1029,
    CODE_ALIGN_RIGHT = 0xF102A,
    CODE_OVERSTRIKE = 0xF102B,
    CODE_DOBJ = 0xF102C,
    CODE_JIDORI = 0xF102D,
    CODE_PARA_END = 0xF305B,  // also a line break
    CODE_LINE_START = 0xF1001,
    CODE_LINE_END = 0xF1002,
};

// True for the object codes U+F1020 to U+F102D.
inline bool is_object_code(uint32_t code) {
    return code >= CODE_FIGURE && code <= CODE_JIDORI;
}

// Record kinds.
enum : int16_t { REC_CHAR = 1, REC_OBJECT = 3, REC_CONTROL = 9 };

// Capacities of one nesting level.
constexpr int kCharArrayCapacity = 49152;
constexpr int kMaxNestLevel = 9;
constexpr int kMaxCposSets = 50;
constexpr std::size_t kMaxCposChars = 12;
constexpr int kMaxWrapTables = 100;

// Paragraph alignment codes.
enum : int32_t {
    ALIGN_JUSTIFY = 1,
    ALIGN_LEFT = 2,
    ALIGN_RIGHT = 3,
    ALIGN_CENTER = 4,
    ALIGN_OTHER = 5,  // set as justified
    ALIGN_DISTRIBUTED = 6,
};

// The paragraph information every record of a paragraph carries.
struct para_info {
    int32_t space_before = 0, space_after = 0;
    int32_t text_align = 0;
    float indent = 0, indent2 = 0, margin_left = 0;  // em; indent only on the paragraph's first record
    int32_t wrap_width = 0, wrap_height = 0;
    int32_t key_index = -1;  // the key of a wrapped table or of a float, -1 none
    float gyokan = -1;       // pt, -1 the frame's
    int32_t column_break = 0, page_break = 0;
    int32_t wrap_align = 0, wrap_side = 0;
    int32_t wrap_margin[4] = {};  // top, bottom, left, right
    // The first floating figure or part of the paragraph (the float pass).
    int32_t float_side = 0;  // 1 left, 2 right
    int32_t float_width = 0, float_height = 0;
    int32_t float_margin[4] = {};  // top, right, bottom, left
};

// The character record.
struct char_rec {
    int16_t latin_mode = 0;  // the style's font-list selector: 0 Japanese, 1 Latin
    int16_t rec_kind = 0;
    uint32_t code = 0;
    int16_t char_class = 0;
    int16_t category = 0;
    uint16_t char_flags = 0;
    int32_t font = 0;  // index into the used-font table
    int32_t size = 0, size_x = 0, size_y = 0;
    uint32_t colour = 0;  // red + green * 256 + blue * 65536
    int32_t width = 0;    // set width (advance)
    int32_t full_width = 0;
    int16_t bold = 0, italic = 0;
    int32_t fig_only = 0;
    int16_t underline = 0;
    int16_t underline_style = 0;  // 0 thin, 1 double, 2 dotted, 3 dashed, 4 wave
    int32_t shift_x = 0, shift_y = 0;
    int32_t cpos_ref = 0;  // alignment set + 1
    int32_t rindent = 0;
    para_info para;
    int16_t para_start = 0, para_end = 0;
    int32_t fixed_space = 0;  // left alone by justification
    int32_t space = 0;        // from the pair table
    int32_t stretch_prio = 0, stretch_limit = 0;
    int32_t shrink_prio = 0, shrink_limit = 0;
    int32_t break_after = 0;
    int32_t tie = 0;  // 2: the gap before this record is never widened
    int32_t object_no = 0;
    int32_t part_index = 0;
    int32_t image_key = 0;
    int32_t block_seg = 0;  // the nested block's segment
    const xml_element* node = nullptr;
    int32_t wrap_side = 0;
    int32_t obj_style = 0;  // border code, table alignment or leader code
    int32_t frame_tag = 0;
    int32_t moji_id = 0;
    int32_t para_no = 0, para_sub = 0;
    int32_t from_para = 0;
    int32_t caret = 0;
    int32_t box_border = 0;
    int32_t box_margin[4] = {};    // top, right, bottom, left
    int32_t table_margin[4] = {};  // top, right, bottom, left
    int32_t image_float = 0, formula_float = 0, part_float = 0;
    int32_t formula_margin[4] = {}, image_margin[4] = {}, part_margin[4] = {};  // top, right, bottom, left
    int32_t table_indent1 = 0, table_indent2 = 0;
    int32_t valign = 0;  // 0 none, 1 centre, 2 top, 3 bottom
    int32_t valign_shift = 0;
    int32_t first_rec = 0, last_rec = 0;
    int32_t break_mark = 0;
    float formula_size = 0;
    int32_t enclosure = 0;
    int32_t enclosure_gap = 0;
    int32_t in_enc = 0;
    int32_t cpos_char = 0;
    int32_t number_run = 0, number_aster = 0, source_run = 0;
    int32_t jidori_em = 0;
    // Composition marks: the margins of an inline object were added to its
    // width; the record is a floating object set beside the text.
    int16_t margins_added = 0;
    int16_t floating = 0;
};

// True for the objects set in the line at their own size: figures, formula
// parts and figure parts.
inline bool is_inline_object(uint32_t code) {
    return code == CODE_FIGURE || code == CODE_MOBJ || code == CODE_DOBJ;
}

// The margins (top, right, bottom, left) of a figure, a formula part or, for
// any other record, a figure part.
inline const int32_t* object_margins(const char_rec& r) {
    if (r.code == CODE_FIGURE) return r.image_margin;
    if (r.code == CODE_MOBJ) return r.formula_margin;
    return r.part_margin;
}

// The space after a record that is not glyph: from the end of its glyph to
// the start of the next record.
inline int32_t char_gap_after(const char_rec& r) {
    return r.width + r.fixed_space + r.space - r.full_width;
}

// Clears the record and sets its kind, code, class and category, the frame
// tag, the moji-id and the paragraph number pair.
void init_char_rec(char_rec& r, int16_t rec_kind, int32_t frame_tag, int32_t moji_id, int32_t para_no,
                   int32_t para_sub, uint32_t code, int16_t char_class, int16_t category);

// The current character style.
struct char_style {
    int16_t wdir = 2;         // 1 vertical, 2 horizontal
    int16_t font_select = 0;  // 0 Japanese, 1 Latin
    int32_t jfont = 0, lfont = 0;
    int32_t size = 0, size_x = 0, size_y = 0;
    int32_t red = 0, green = 0, blue = 0;
    int32_t line_gap = 0;
    int32_t design_space = 0;
    int32_t formula_spacing = 0;
    int32_t wrap_margin = 0;
    int32_t multi_para_wrap = 0;
    int32_t shift_x = 0, shift_y = 0;
    int32_t align = 0, last_align = 0;
    int32_t kaigyo = 0;
};

// An alignment set of `cpos`.
struct cpos_set {
    std::u16string chars;
    int32_t prev_para = 0;
};

// A table that the following text flows beside.
struct wrap_table {
    int32_t width = 0, height = 0;
    int32_t margin[4] = {};  // top, bottom, left, right
    int32_t align = 0, side = 0;
    int32_t rec_index = -1;  // its record in the level's array
    int32_t level = 0;
    int32_t first_cell = -1;
};

// Switches of one nesting level.
struct level_switches {
    int16_t bold = 0, italic = 0, superscript = 0, subscript = 0;
    int32_t fig_only_present = 0, fig_only = 0;
    para_info para;                     // the current paragraph
    int32_t para_count = 0;             // paragraphs begun at the level
    int32_t para_no = 0, para_sub = 0;  // the number pair of the current paragraph
};

// The per-frame composition context, shared by every nesting level of one
// frame and cleared when the frame's composition starts.
struct compose_ctx {
    fcmini_ctx* ctx = nullptr;
    compose_state* state = nullptr;
    const std::vector<placement_rec>* placements = nullptr;
    int placement_count = 0;
    int32_t problem_id = 0;
    int32_t frame_no = 0;
    int32_t page_body_height = 0;  // the height an image may take (1/100 pt)
    int debug = 0;

    // The segment array nested blocks are written into, and its capacity.
    std::vector<fseg>* segs = nullptr;
    int seg_count = 0;
    int seg_capacity = 0;

    std::vector<cpos_set> cpos_sets;
    int32_t newline = 1;
    int16_t underline = 0, underline_style = 0;
    int32_t hscale = 100, vscale = 100;
    level_switches level[kMaxNestLevel + 1];
    int32_t pending_cpos = 0;
    int32_t pending_rindent = 0;
    int32_t pending_column_break = 0, pending_page_break = 0;
    int32_t para_start = 0;
    std::vector<wrap_table> wrap_tables;
    int32_t number_run = 0, number_aster = 0, source_run = 0;
    int32_t in_jidori = 0;
    // Counts of the frame, the caret marker and the enclosed-content switch.
    int32_t paras_finished = 0, text_nodes_marked = 0;
    int32_t caret_seen = 0;
    int32_t caret_index = -1;  // the record the frame's caret marker stands before
    int32_t in_enc = 0;
    // The first character of the alignment set of a cpos just read, for a
    // formula part that directly follows it.
    int32_t cpos_char_pending = 0;
    // A text-wrapping table whose data the next paragraph takes (its index in
    // wrap_tables), -1 none.
    int32_t pending_wrap_table = -1;
    // The diagonals a table cell's content asks for (1 or 3; 2).
    int32_t cell_diag1 = 0, cell_diag2 = 0;
    // The frame's base style, which jfont, lfont and csize without a value
    // restore.
    char_style base_style;
    // Work buffers of the text nodes.
    std::u16string text_buf;
    std::vector<int32_t> id_buf;
};

// The array of a nesting level (1 to 9). Arrays are allocated as they fill
// and kept for later frames; at most kCharArrayCapacity records each.
std::vector<char_rec>& level_array(int level);

// The record at index count of an array, growing the array to hold it, or
// null when count has reached kCharArrayCapacity.
char_rec* record_slot(std::vector<char_rec>& array, int count);

// Appends an object record (kind 3, category 10) of the code and class at
// the level, with the level's paragraph and the pending marks, and returns
// it; null with "Character array capacit over(make_char_array)" when the
// array is full. The pointer is valid until the level's array grows.
char_rec* append_object(compose_ctx& cc, int level, std::vector<char_rec>& array, int& count, uint32_t code,
                        int16_t char_class, int32_t moji_id, int32_t frame_no, std::string& msg);

// Gives an object record its extent: along the line, across it.
void set_object_size(char_rec& r, int32_t width, int32_t height, int wdir);

// Reads the children of element into the array of the level in the style
// (a copy: style elements change it for the following siblings only).
// count is the number of records in use. Returns 0, or -1 with a message
// (some failures of the frame leave the message empty).
int make_char_array(compose_ctx& cc, int level, char_style style, std::vector<char_rec>& array, int& count,
                    const xml_element* element, int32_t frame_no, int32_t para_no, int32_t para_sub,
                    std::string& msg);

// Appends the characters of a UTF-16 string, with their moji-ids, in the
// style. Returns the new count, or -1 with "Character array capacit
// over(char_inst)" or a width-lookup message.
int char_inst(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int count,
              std::u16string_view text, const std::vector<int32_t>& moji_ids, int32_t frame_no,
              std::string& msg);

// Decodes a text node of the internal form (units of five decimal digits of
// moji-id and four hex digits of a UTF-16 unit). Returns the number of
// characters, or -1 with "Incorrect length of input string(hex2nstr)".
int hex2nstr(std::u16string& chars, std::vector<int32_t>& moji_ids, std::string_view text, std::string& msg);

// Replaces the entity references of the composer's table ("nbsp", "quot",
// "apos", "lt", "gt", "yen", "pgh") by their characters; the moji-id list
// stays as decoded.
void replace_entities(std::u16string& chars);

// Reads a paragraph element into para. Returns 0, or -1 with "Too many
// keys(get_para_info)".
int get_para_info(compose_ctx& cc, int level, const xml_element* element, para_info& para,
                  const char_style& style, std::string& msg);

// No length of frame text is taken beyond 10,000 pt either way, so that
// sums over a frame stay within 32 bits.
constexpr int32_t kMaxLength = 1000000;
// A computed length cut to that range (0 for a value that is not a number).
int32_t clamp_length(double value);
// A length attribute read as the length parser does (-1 when unreadable),
// cut to that range.
int32_t length_attr(std::string_view text, int32_t size, std::string_view default_unit);

// Up to four margins in mm separated by ",": top, right, bottom, left. A
// missing or unreadable value ends the list and leaves 0; negative values
// become 0.
void read_margin_list(int32_t out[4], std::string_view text, int32_t size);

// An attribute's value, or null.
const std::string* find_attribute(const xml_element* element, std::string_view name);
// An attribute's value, or the empty text.
const std::string& attr_text(const xml_element* element, std::string_view name);
// A decimal integer as the C library reads it: blanks, a sign and the
// leading digits; 0 when there are none.
int32_t text_int(std::string_view text);
// The alignment code of a word ("left", "right", "center", "justify", in any
// letter case), or fallback for any other.
int align_word_code(std::string_view word, int fallback);

// A number of em with an optional "em" suffix (also pt with "pt"), as the
// C library reads the leading decimal number.
float parse_em_value(std::string_view text, std::string_view suffix);
