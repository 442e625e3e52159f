// The per-frame step of composition: one frame composed into lines and
// written as segments at the current position.
#include <new>

#include "main/compose/compose_driver.h"
#include "main/compose/fonts.h"
#include "main/compose/frame_info.h"
#include "main/compose/line_compose.h"
#include "main/compose/nested_block.h"
#include "main/compose/segment_build.h"

namespace {

// An image is never taller than the page less 7.5 mm and 10.5 pt.
constexpr int32_t kImageHeightAllowance = 2126 + 1050;

}  // namespace

int fcmini_compose(std::vector<fseg>& segs, int first, int capacity, const xml_element* frame,
                   const para_style& style, compose_state& state,
                   const std::vector<placement_rec>& placements, int placement_count, fcmini_ctx& ctx,
                   const std::string& folder, const colour_rec* background, int32_t frame_no,
                   std::string_view problem_id, int hidden, int32_t original_flg, std::string& msg,
                   int debug) {
    msg.clear();
    (void)folder;  // the marker folder reaches the segment builder through the state
    // A frame starts with an empty work area at every nesting level.
    for (int level = 0; level < kComposeLevels; ++level)
        state.level_width[level] = state.level_height[level] = 0;
    state.icon_mark_a = state.icon_mark_b = 0;
    // The typesetting tables, once in the program's life.
    if (init_line_tables(msg) < 0) return -1;
    // The frame's work tables: its text-wrapping tables and alignment sets.
    compose_ctx cc;
    try {
        cc.wrap_tables.reserve(kMaxWrapTables);
        cc.cpos_sets.reserve(kMaxCposSets);
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process";
        return -1;
    }
    // Black is every frame's text colour unless the text says otherwise.
    if (register_key(state, black_colour_key()) < 0) {
        msg = "Too many color value instances";
        return -1;
    }
    // The frame's fonts, marked for its writing direction.
    char_style cs;
    if (set_style_fonts(cs, state.fonts, ctx, style, msg) < 0) return -1;
    for (int i : {cs.jfont, cs.lfont}) {
        used_font& f = state.fonts[static_cast<std::size_t>(i)];
        (style.wdir == 1 ? f.used_vertical : f.used_horizontal) = true;
    }
    cc.ctx = &ctx;
    cc.state = &state;
    cc.placements = &placements;
    cc.placement_count = placement_count;
    cc.problem_id = problem_id_number(problem_id);
    cc.frame_no = frame_no;
    cc.debug = debug;
    cc.segs = &segs;
    cc.seg_count = first;
    cc.seg_capacity = capacity;
    cc.base_style = cs;
    cc.page_body_height =
        ctx.page_height > kImageHeightAllowance ? ctx.page_height - kImageHeightAllowance : 0;
    state.level_width[1] = style.column_width > 0 ? style.column_width : style.body_width;

    // Break the frame into lines; its nested blocks go into the array first.
    state.cur_frame_height = 0;
    line_buffer lines;
    int r = frame_compose(cc, 1, lines, cs, frame, frame_no, ctx.doc_mode == 1 ? 1 : 0, msg);
    if (r == 2) return -1;
    if (r == 1) state.line_limit = 1;
    // Write the frame's segments after them.
    state.cur_frame_seg = cc.seg_count;
    seg_cursor cursor{&segs, cc.seg_count};
    frame_box box{state.cur_x, state.cur_y, state.level_width[1], lines.height};
    if (build_segments(cursor, lines, cc, cs.wdir, capacity, 0, box, background, frame_no, cc.problem_id,
                       hidden, original_flg, ctx.ctx_mode == 3 ? 1 : 0, msg) < 0)
        return -1;
    state.cur_frame_height = lines.height;
    // The document elements of cells and nested blocks are read only while
    // the frame is composed; they go with the parsed document.
    for (int i = first; i < cursor.index; ++i)
        segs[static_cast<std::size_t>(i)].node = nullptr;
    return cursor.index;
}
