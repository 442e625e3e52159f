// What every page carries besides its frames: the page-number frame and
// the rules between its columns.
#include "main/compose/compose_driver.h"
#include "main/compose/frame_types.h"
#include "main/compose/page_run.h"
#include "main/document/records/print_style.h"

namespace {

// The top of the page-number frame: at the bottom margin when the number is
// large and the margin holds it, else 7.5 mm plus its size above the edge.
int32_t nombre_top(const page_run& r) {
    if (r.single_view()) return 0;
    const float size = r.print_style ? r.print_style->nombre_size : 0.0f;
    const int32_t need = nombre_room(size);
    if (size > 10.5f && r.g.bottom >= need) return r.g.paper_height - r.g.bottom;
    return r.g.paper_height - need;
}

}  // namespace

int compose_nbr(page_run& r, const frame_attrs& placed) {
    const int32_t style_kind = placed.kind == FRAME_ZENKAITO ? FRAME_KAITO : placed.kind;
    para_style style = frame_style(r, style_kind, true);
    compose_state& st = r.state;
    const int32_t saved_x = st.cur_x, saved_y = st.cur_y, saved_seg = st.cur_frame_seg,
                  saved_height = st.cur_frame_height, saved_type = st.cur_frame_type, saved_seq = st.cur_seq;
    st.cur_x = r.g.left;
    st.cur_y = nombre_top(r);
    st.cur_frame_type = FRAME_NOMBRE;
    st.cur_seq = r.nombre_attrs.seq;
    // The template's "1" becomes the page number counted from the style's
    // first page number: page 1 shows start-pagenum.
    st.nombre_mode = 1;
    st.nombre_page = r.page_no;
    st.nombre_first_page =
        r.print_style && r.print_style->start_pagenum != 0 ? r.print_style->start_pagenum : 1;
    const int start = r.next;
    const frame_attrs& n = r.nombre_attrs;
    const colour_rec* bg = n.background.model ? &n.background : nullptr;
    std::string inner;
    const int end =
        fcmini_compose(r.segs, start, r.capacity, r.nombre, style, st, r.placements, r.placement_count, r.ctx,
                       r.folder, bg, n.frame_no, n.mondai_id, 0, n.original_flg, inner, r.debug);
    const int f = st.cur_frame_seg;
    st.nombre_mode = 0;
    st.cur_x = saved_x;
    st.cur_y = saved_y;
    st.cur_frame_seg = saved_seg;
    st.cur_frame_height = saved_height;
    st.cur_frame_type = saved_type;
    st.cur_seq = saved_seq;
    if (end < 0) return r.fail(PAGE_ERR_NOMBRE);

    for (int i = start; i < end; ++i) {
        fseg& s = r.seg(i);
        if (s.kind != FSEG_END && s.kind != FSEG_ARRAY_END) s.kind += FSEG_NOMBRE_BASE;
    }
    fseg& fs = r.seg(f);
    fs.x = r.g.left;
    fs.y = nombre_top(r);
    fs.frame.frame_type = FRAME_NOMBRE;
    fs.frame.page_no = r.page_no;
    fs.frame.column_no = 1;
    fs.frame.page_index = r.page_count;
    r.next = end;
    link_part(r, f, end - 1);
    return 0;
}

int output_dankan_kei(page_run& r, int f) {
    const int black = register_key(r.state, black_colour_key());
    if (black < 0) return r.fail(PAGE_ERR_RULES);
    const fseg frame = r.seg(f);
    const int first = r.next;
    for (int j = 1; j < r.g.columns; ++j) {
        fseg* s = fseg_slot(r.segs, r.next, r.capacity);
        if (!s) return r.fail(PAGE_ERR_RULES);
        // Midway in the gap after column j, on the page whatever column the
        // part stands in; from the part's top to the bottom of the body.
        const int32_t x = r.g.left + (r.g.column_width + r.g.gap) * j - r.g.gap / 2 - frame.x;
        init_fseg(s, FSEG_COLUMN_RULE, x, 0, 0, r.g.bottom_limit - frame.y, 0);
        s->pen.pen_width = 34;
        s->pen.pen_colour = black;
        ++r.next;
    }
    if (r.next > first) r.seg(r.next - 1).next = r.next;
    return 0;
}
