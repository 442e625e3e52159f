// The driver's preparing steps: parsing, formula placement, page geometry.
#include "main/compose/compose_driver.h"
#include "main/document/records/print_style.h"

namespace {

// A length the page can hold: within the paper's extent either way.
bool fits_page(int32_t margin, int32_t extent) {
    return int64_t(margin) >= -int64_t(extent) && margin <= extent;
}

}  // namespace

parsed_document::~parsed_document() {
    release();
}

// The records live in the pools' blocks: dropping the pools releases the
// whole tree at once.
void parsed_document::release() {
    doc.root = nullptr;
    free_element_pool(epool);
    free_attribute_pool(apool);
}

int compose_parse_document(parsed_document& parsed, std::string_view document, std::string& msg, int* encoding_read,
                           xml_outline* outline) {
    parsed.release();
    if (wf_initEbt(parsed.epool, kElementPoolSize) < 0) {
        msg = "関数 wf_initEbt() が異常終了しました";
        return -1;
    }
    if (wf_initAbt(parsed.apool, kAttributePoolSize) < 0) {
        msg = "関数 wf_initAbt() が異常終了しました";
        return -1;
    }
    int encoding = XML_ENC_UNKNOWN;
    std::string inner;
    if (loadDocument(parsed.doc, parsed.epool, parsed.apool, document, encoding, inner, outline) < 0) {
        msg = "文字列\"fctext_str\"のloadDocument()でエラーが発生しました";
        return -1;
    }
    if (encoding_read) *encoding_read = encoding;
    return 0;
}

namespace {

// The placements of the formula parts found under root, from the start of
// the walk's modes.
int read_placements(std::vector<placement_rec>& placements, const xml_element* root, compose_state& state,
                    fcmini_ctx& ctx, const mondai_array& problems, const varno_style* print_style,
                    std::string& msg, const xml_outline* stamps, formula_parts_memo* memo) {
    ctx.ptheader_mode = 0;
    ctx.header_count = 0;
    placements.clear();
    return read_frame_info(placements, root, ctx.temp_root, state, msg, problems, ctx, print_style, stamps, memo);
}

}  // namespace

int compose_read_placements(std::vector<placement_rec>& placements, const parsed_document& parsed,
                            compose_state& state, fcmini_ctx& ctx, const mondai_array& problems,
                            const varno_style* print_style, std::string& msg) {
    return read_placements(placements, parsed.doc.root, state, ctx, problems, print_style, msg, nullptr, nullptr);
}

int compose_read_placements(std::vector<placement_rec>& placements, document_parse& cache,
                            compose_state& state, fcmini_ctx& ctx, const mondai_array& problems,
                            const varno_style* print_style, std::string& msg) {
    cache.parts.files.trust_held = ctx.placements_unchanged != 0;
    const int r = read_placements(placements, cache.parsed.doc.root, state, ctx, problems, print_style, msg,
                                  &cache.outline, &cache.parts);
    cache.parts.files.trust_held = false;
    return r;
}

int page_text_widths(const page_style& ps, int32_t& column_width, int32_t& gap, int32_t& body) {
    // The print style's lengths are the teacher's numbers: a page its
    // margins leave no body on is not composed.
    for (int32_t m : {ps.margin_left, ps.margin_right})
        if (!fits_page(m, ps.width)) return -1;
    for (int32_t m : {ps.margin_top, ps.margin_bottom})
        if (!fits_page(m, ps.height)) return -1;
    body = ps.width - ps.margin_left - ps.margin_right;
    if (body <= 0 || ps.height - ps.margin_top - ps.margin_bottom <= 0) return -1;
    // Nor a font size or line gap taller than the paper.
    for (int32_t v : {ps.body.font.size, ps.body.line_gap, ps.mondai.line_gap, ps.kaito.line_gap})
        if (!fits_page(v, ps.height)) return -1;
    // A style without a sensible column count composes one column.
    int32_t n = ps.body.columns;
    if (n <= 1) {
        gap = 0;
        column_width = body;
    } else {
        const float g = ps.body.column_gap * float(ps.body.font.size);
        // A gap that leaves the columns no width is not composed.
        if (!(g >= 0 && g < float(body))) return -1;
        gap = static_cast<int32_t>(g);
        column_width = (body + gap) / n - gap;
        if (column_width <= 0) return -1;
    }
    return 0;
}

int style_text_widths(const varno_style* print_style, int32_t& column_width, int32_t& body) {
    fcmini_ctx ctx;
    ctx.doc_mode = 2;
    page_style ps;
    std::string msg;
    int32_t gap = 0;
    if (read_page_style(ps, print_style, ctx, 2, msg) < 0) return -1;
    return page_text_widths(ps, column_width, gap, body);
}

int fix_page_geometry(page_style& ps, fcmini_ctx& ctx, int32_t body_width) {
    int32_t column_width, gap, body;
    if (body_width == 0) {
        if (page_text_widths(ps, column_width, gap, body) < 0) return -1;
    } else {
        column_width = body = body_width;
        gap = 0;
        if (ctx.doc_mode != 1) {
            ps.width = body_width + 8504;
            ps.height = 127585;
        } else if (body_width > 51037) {
            ps.width = body_width + 8504;
        }
    }
    ps.body.column_width = column_width;
    ps.body.column_gap_width = gap;
    ps.body.body_width = body;
    ctx.page_width = ps.width;
    ctx.page_height = ps.height;
    return 0;
}

void mark_source_items(page_style& ps, const varno_style* s) {
    ps.source_line_shown = 0;
    ps.ismondaitext = 0;
    if (!s) return;
    for (int32_t flag :
         {s->src_book, s->src_page, s->src_class, s->src_mno, s->src_univ, s->src_pref, s->src_point})
        if (flag == 1) ps.source_line_shown = 1;
    ps.ismondaitext = s->ismondaitext;
}
