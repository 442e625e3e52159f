// Small markup services the rest of the main program shares: a problem's
// `para` lines as the worksheet's `p` start tags, table markup copied line by
// line, angle brackets inside quoted values, border and leader names as
// codes, walks over the composed segments, and the mapping of a strip of the
// continuous page view onto the pages it crosses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct fseg;

// What a "<para …>content</para>" line of a problem text holds.
struct para_line_info {
    std::string content;
    int has_figure = 0;
    std::string asterisk, text_align, text_indent, margin_left, anchored_fig, anchored_mobj;
    int list_mark = 0;  // 0 none, 1 itemized, 2 itemized with a star
    std::string indent2, gyokan, space_before, space_after;
};

// Reads one para line; a line that is not one leaves every field empty.
void parse_para_line(para_line_info& info, std::string_view line);

// The text between name="…" and the next double quote in a tag text; false
// when the tag holds no such attribute.
bool get_attr_text(std::string& value, std::string_view tag, std::string_view name);

// 1 when the text holds "<figure".
int has_figure(std::string_view text);

// The attributes of a worksheet paragraph start tag; empty ones are left out.
struct p_tag_attrs {
    bool fig_only = false;
    std::string space_before, text_align, indent, margin_left, anchored_fig, anchored_mobj, indent2, gyokan,
        space_after;
    int list_mark = 0;
};

// "<p id=\"%ld-0\"" and the attributes that have a value, in a fixed order.
void make_p_tag(std::string& tag, std::string_view id_text, long paragraph_no, const p_tag_attrs& attrs);

// The first three characters of the problem id read as a number, times
// 1,000,000, plus the paragraph's running number.
long make_para_number(std::string_view id_text, long paragraph_no);

// An em length plus an amount ("1.5em" + 1 gives "2.5em"); a text that is
// not a number of em is returned unchanged.
std::string add_em(std::string_view length, float amount);

// Copies the line into the buffer while inside a table (a "<table" line
// enters one). Returns 0 while inside (a line that does not fit is
// dropped), 1 outside.
int copy_table_line(std::string& buffer, std::size_t capacity, int& in_table, std::string_view line);
// 0 when inside a table and the line begins "</table>", else the flag.
int check_table_end(int in_table, std::string_view line);

// The text with "<" and ">" inside double-quoted stretches written as
// "&lt;" and "&gt;".
std::string escape_quoted_chars(std::string_view text);

// "thin" 1, "thick" 2, "double" 3, "dotted" 4, "wavedash" and "dashed" 6,
// "nothing" 7, anything else 0 (ASCII case folded).
int border_code(std::string_view name);
// "singledot" 1, "twodot" 2, "threedot" 3, anything else 0.
int leader_code(std::string_view name);
// 1 for the align-left, align-center and align-right marks.
int is_align_mark(uint32_t code);

// Walks in reading order from start: the number of lines up to the end
// mark (1 when the walk runs past the array); the first character segment
// (-1 at an end mark, past the array, or when it is a paragraph end); the
// last of the run of characters that follows it.
int count_lines_to_end(const std::vector<fseg>& segs, int count, int start);
int first_char_seg(const std::vector<fseg>& segs, int count, int start);
int last_char_seg(const std::vector<fseg>& segs, int count, int start);
// The first character segment after a nested block's segment, in array
// order up to end, as the block is being built (before any reading-order
// links): -1 at an end mark, at the end, or when it is a paragraph end.
int first_block_char(const std::vector<fseg>& segs, int block, int end);

// A vertical strip of the continuous page view, in screen pixels.
struct page_strip {
    int32_t page_height = 0, gap = 0, page_count = 0, total_height = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// The part of a strip that lies on one page, and where it comes from in the
// strip.
struct strip_piece {
    int32_t page = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t src_left = 0, src_top = 0, src_right = 0, src_bottom = 0;
};

// The pages a strip crosses at the view's zoom, for pages page_height_pt
// (1/100 pt) tall. Returns the number of pieces written (at most capacity).
int map_strip_to_pages(std::vector<strip_piece>& pieces, int capacity, const page_strip& strip, float zoom,
                       int32_t page_height_pt);

// replace_str_all into a destination.
std::string& replace_copy(std::string& dest, std::string_view src, std::string_view search,
                          std::string_view replacement);

// Splits a key "a_b_c_d_e" into at most five integers (further parts are
// read and dropped). Returns the number of parts.
int parse_style_key(int32_t values[5], std::string_view key);
