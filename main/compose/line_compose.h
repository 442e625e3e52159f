// Line composition: sets the character array of one frame or nested block
// into lines of a given width by the rules of Japanese typesetting (in the
// manner of JIS X 4051) and stacks them with their gaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/compose/compose_state.h"
#include "main/compose/page_style.h"
#include "main/compose/placement_info.h"
#include "main/compose/segments.h"
#include "main/compose/xml_parser.h"

struct line_rec;

// A level's composed lines (at most 860) and the block's extent.
constexpr int kMaxLinesPerLevel = 860;
struct line_buffer {
    std::vector<line_rec> lines;
    int32_t width = 0, height = 0;
    line_buffer();
    ~line_buffer();
    line_buffer(const line_buffer&) = delete;
    line_buffer& operator=(const line_buffer&) = delete;
};

// Builds the pair-spacing and character-class tables on the first call in
// the program's life; later calls return at once. Returns 0, or -1.
int init_line_tables(std::string& msg);

// Composes the element at a level into the line buffer, with the frame's
// paragraph style, the formula placements and the problem id of the frame.
// strict_width makes a formula or figure part wider than the line fail the
// frame. Returns 0, 1 when the level reached the line limit and was cut
// there, 2 on failure with a message.
int frame_compose(fcmini_ctx& ctx, compose_state& state, const para_style& style, int level,
                  line_buffer& lines, const xml_element* element,
                  const std::vector<placement_rec>& placements, int placement_count, int32_t frame_no,
                  int32_t problem_id, int strict_width, std::string& msg, int debug);
