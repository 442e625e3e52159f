// The composition driver.
#include <memory>
#include <new>

#include "main/compose/compose_driver.h"
#include "main/compose/page_compose.h"
#include "main/compose/page_run.h"

namespace {

int compose_document(fcmini_ctx& ctx, const varno_style* print_style, int seg_capacity, int key_copy_capacity,
                     int font_copy_capacity, std::string_view document, int layout_mode, int32_t body_width,
                     std::string& msg, const mondai_array& problems, int debug, page_style& ps) {
    compose_state state;
    state.folder = ctx.marker_folder;
    std::vector<placement_rec> placements;

    // Parse the worksheet document (again only where it changed since the
    // last composition parsed it).
    if (!ctx.parse_cache) ctx.parse_cache = std::make_shared<document_parse>();
    const text_change* change = ctx.document_change.serial ? &ctx.document_change : nullptr;
    if (compose_parse_document(*ctx.parse_cache, document, msg, change) < 0) return FSEGS_FAILED;
    const parsed_document& parsed = ctx.parse_cache->parsed;
    // Read where the characters of every formula part lie.
    int parts = compose_read_placements(placements, *ctx.parse_cache, state, ctx, problems, print_style, msg);
    if (parts < 0) return FSEGS_FAILED;
    // The page style: built-in defaults, then the teacher's print style.
    if (read_page_style(ps, print_style, ctx, layout_mode, msg) < 0) return FSEGS_FAILED;
    ctx.question_line_gap = float(ps.mondai.line_gap) / 100.0f;
    ctx.answer_line_gap = float(ps.kaito.line_gap) / 100.0f;
    ctx.base_text_size = float(ps.body.font.size) / 100.0f;
    // Paper, body and columns.
    if (fix_page_geometry(ps, ctx, body_width) < 0) {
        msg = page_error_message(PAGE_ERR_NO_COLUMN_TOP);
        ctx.last_error = PAGE_ERR_NO_COLUMN_TOP;
        return FSEGS_FAILED;
    }
    mark_source_items(ps, print_style);
    // Compose the frames into pages and columns.
    int n = compose_frames(state, placements, parts, ctx, parsed.doc, ps, state.folder, ctx.segs,
                           seg_capacity, print_style, msg, debug);
    if (n < 0) return FSEGS_FAILED;
    // End the array; the single-problem view's page is as tall as what was
    // composed on it.
    if (end_segment_array(ctx, ps, n, seg_capacity, state.cur_y, msg, state.run_flags) < 0) return FSEGS_FAILED;
    // What the readers need after this run.
    copy_tables_to_context(ctx, state, key_copy_capacity, font_copy_capacity);
    std::vector<int32_t> moved_from;
    ctx.frame_segs =
        frame_segment_index(ctx.segs, ctx.seg_count, ctx.frames, ctx.frame_segs, &moved_from, ctx.kept_in_place != 0,
                            ctx.kept_in_place ? &ctx.kept_runs : nullptr);
    relink_body_frames(ctx.segs, ctx.frame_segs, moved_from, ctx.frame_links);
    ctx.column_width = ps.body.column_width;
    ctx.body_width = ps.body.body_width;
    return state.line_limit ? FSEGS_CUT : FSEGS_DONE;
}

}  // namespace

int fcmini_make_fsegs(fcmini_ctx& ctx, const varno_style* print_style, int seg_capacity,
                      int key_copy_capacity, int font_copy_capacity, std::string_view document,
                      int layout_mode, int32_t body_width, std::string& msg, const mondai_array& problems,
                      int debug) {
    msg.clear();
    ctx.page_limit_cut = 0;
    page_style ps;
    int result = FSEGS_FAILED;
    try {
        result = compose_document(ctx, print_style, seg_capacity, key_copy_capacity, font_copy_capacity,
                                  document, layout_mode, body_width, msg, problems, debug, ps);
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(fcmini_make_fsegs)";
        result = FSEGS_FAILED;
    }
    ctx.column_width_last = ps.body.column_width;
    ctx.edited_frames.clear();  // they belong to this composition alone
    ctx.document_change = {};
    ctx.placements_unchanged = 0;
    ++ctx.composition_serial;
    if (result == FSEGS_FAILED) {
        // The array is not to be trusted: the next composition composes
        // every frame.
        ctx.prev_frames.clear();
        ctx.prev_frame_count = 0;
        ctx.frames_handed_over = false;
        ctx.kept_marks.clear();
        ctx.handed_over_last_entry = -1;
        ctx.composed_frames.clear();
        ctx.frame_segs.clear();
        ctx.frame_links.clear();
    }
    return result;
}
