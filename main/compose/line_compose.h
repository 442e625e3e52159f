// Line composition: sets the character array of one frame or nested block
// into lines of a given width by the rules of Japanese typesetting (in the
// manner of JIS X 4051): floating objects beside the text, spacing between
// neighbouring characters by their classes, line breaks that keep closing
// brackets, iteration and prolonged-sound marks, full stops, exclamation and
// question marks off a line start and opening brackets off a line end,
// indents, alignment and justification, leaders, alignment under the line
// above, and the lines stacked with their gaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/compose/char_array.h"
#include "main/compose/pair_spacing.h"

// A level composes at most this many lines; the rest of its text is cut.
constexpr int kMaxLinesPerLevel = 860;

// One composed line. Its records lie in the line buffer from `first`: the
// line-start record, then the line's records.
struct line_rec {
    int32_t x = 0, y = 0;
    int32_t width = 0;   // along the line (horizontal writing): the available width
    int32_t height = 0;  // across: the largest vertical size of its records
    int32_t gap = 0;     // to the next line
    int32_t done = 0;
    int32_t natural_width = 0;
    int32_t float_key = -1;  // the float placed beside this line, -1 none
    int32_t first = 0;       // index of the line-start record in the buffer
    int32_t rec_count = 0;   // the line-start record included
    int32_t align_used = 0;
    int32_t float_side_used = 0;
    int32_t label_push = 0;
    int32_t overflow = 0;
    int32_t fig_only = 0;
    int32_t column_break = 0, page_break = 0;
    int32_t float_side = 0;  // 1 left, 2 right: the side of the float region the line lies in
    int32_t space_before = 0, space_after = 0;
    int32_t float_group = 0;
    int32_t float_first = 0, float_last = 0;
    // The float region beside the line: the float's place and size within
    // the level, its margins (top, right, bottom, left), the text offset of a
    // wrapped table, and the float's record for its segment.
    int32_t float_x = 0, float_y = 0, float_width = 0, float_height = 0;
    int32_t float_margin[4] = {};
    int32_t float_text_offset = 0;
    int32_t float_rec = -1;  // index of the float's record in the buffer, -1 none
    // Set by the vertical pass: the text height and the shift of the
    // line's middle; the largest top and bottom margins of its objects.
    int32_t text_height = 0, middle_shift = 0;
    int32_t object_top = 0, object_bottom = 0;
    int32_t starts_para = 0, ends_para = 0;
};

// The composed lines of a level and the block's extent (width and total
// height, exchanged in vertical writing).
struct line_buffer {
    std::vector<line_rec> lines;
    std::vector<char_rec> recs;
    int32_t width = 0, height = 0;
    int32_t wdir = 2;
    char_rec* line_records(const line_rec& l) { return recs.data() + l.first; }
    const char_rec* line_records(const line_rec& l) const { return recs.data() + l.first; }
};

// Composes the children of element at a level into the line buffer: sets up
// the level, builds its character array and its lines. strict_width makes a
// formula or figure part wider than a frame's line fail the frame. Returns
// 0, 1 when the level reached the line limit and was cut there, 2 on failure
// with a message.
int frame_compose(compose_ctx& cc, int level, line_buffer& lines, const char_style& style,
                  const xml_element* element, int32_t frame_no, int strict_width, std::string& msg);

// Builds the lines of the level's array of count records at the available
// width. Returns 0, 1 at the line limit, or -1 with a message.
int frame_compose_main(compose_ctx& cc, int level, line_buffer& lines, const char_style& style,
                       std::vector<char_rec>& array, int count, int32_t width, int strict_width,
                       std::string& msg);

// The preparation pass: drops trailing empty answer paragraphs, moves floats
// to their paragraphs' starts and completes table and enclosure records.
// Returns the new count, or -1 with a message.
int chars_edit(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int count,
               std::string& msg);

// The spacing of a pair of records: sets the earlier record's space, its
// stretch and shrink, and whether a line may end after it.
void set_pair_spacing(char_rec& a, const char_rec& b, const char_style& style);

// Spreads free space (positive) or takes excess (negative) over the records
// of a line by the stretch and shrink priorities and limits. recs[0] is the
// line-start record; the last record's space is never touched.
void justify_line(char_rec* recs, int n, int32_t free_space);

// Fills the free space before the align-right object at index k of the
// line's records with leader characters of the object's leader code. The
// line's records are the last n of the buffer. Returns 0, or -1 with a
// message.
int fill_leader(line_buffer& lines, line_rec& line, int k, int32_t free_space, const char_style& style,
                const std::vector<fseg>& segs, std::string& msg);

// The vertical pass: marks float regions, sets the lines' heights and
// positions and the level's total height.
void stack_lines(line_buffer& lines, const char_style& style, int multi_para_wrap);
