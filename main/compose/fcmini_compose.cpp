// The per-frame step of composition: one frame composed into lines and
// written as segments at the current position.
#include <charconv>

#include "main/compose/compose_driver.h"
#include "main/compose/line_compose.h"
#include "main/compose/segment_build.h"

namespace {

int32_t problem_number(std::string_view id) {
    int32_t n = 0;
    std::from_chars(id.data(), id.data() + id.size(), n);
    return n;
}

// Resolves the frame style's fonts in the used-font table and marks them
// for the writing direction.
int resolve_frame_fonts(const para_style& style, compose_state& state, const fcmini_ctx& ctx,
                        std::string& msg) {
    int jf = register_font(ctx.jfont_list, style.font.jfont, state.fonts);
    if (jf < 0) {
        msg = "Japanese font \"" + style.font.jfont + "\" is not found";
        return -1;
    }
    int lf = register_font(ctx.lfont_list, style.font.lfont, state.fonts);
    if (lf < 0) {
        msg = "Latin font \"" + style.font.lfont + "\" is not found";
        return -1;
    }
    for (int i : {jf, lf}) {
        used_font& f = state.fonts[static_cast<std::size_t>(i)];
        (style.wdir == 1 ? f.used_vertical : f.used_horizontal) = true;
    }
    return 0;
}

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
    // The typesetting tables, once in the program's life.
    if (init_line_tables(msg) < 0) {
        msg = "Insufficient memory to process";
        return -1;
    }
    // Black is every frame's text colour unless the text says otherwise.
    if (register_key(state, black_colour_key()) < 0) {
        msg = "Too many color value instances";
        return -1;
    }
    if (resolve_frame_fonts(style, state, ctx, msg) < 0) return -1;
    // Break the frame into lines.
    state.cur_frame_height = 0;
    const int32_t problem = problem_number(problem_id);
    line_buffer lines;
    int r = frame_compose(ctx, state, style, 1, lines, frame, placements, placement_count, frame_no, problem,
                          ctx.doc_mode == 1 ? 1 : 0, msg, debug);
    if (r == 2) return -1;
    if (r == 1) state.line_limit = 1;
    // Write the frame's segments.
    state.cur_frame_seg = first;
    seg_cursor cursor{&segs, first};
    if (build_segments(cursor, lines, state, style.wdir, capacity, 0, background, frame_no, problem, hidden,
                       original_flg, ctx, ctx.ctx_mode == 3 ? 1 : 0, msg) < 0)
        return -1;
    state.cur_frame_height = lines.height;
    return cursor.index;
}
