// `CPrintDoc::Recompose`, the compose entry of every edit: the text is
// brought into the form the composer takes (number marks, escapes of stray
// "<", the degree sign), converted to the internal form and composed; the
// block index is marked for rebuilding and the segment links are made to
// agree; the single-problem view may compose again at a wider width.
#include <new>
#include <stdexcept>

#include "main/compose/compose_driver.h"
#include "main/document/compose_width.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/editengine/internal_form.h"
#include "main/editengine/markup_tags.h"
#include "main/search/records/mondai.h"
#include "main/text/messages.h"
#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"

namespace {

// The degree sign is composed as the kana handakuten's code, which the
// composer's fonts draw as a degree.
constexpr std::string_view kDegreeUtf8 = "\u00B0";
constexpr std::string_view kDegreeComposedUtf8 = "\u309C";

// The print whose answer print the composer reads: the view's selected
// print when the table holds it, else the first print.
int32_t selected_print_id(const PrintTable* prints, int32_t selected) {
    if (!prints || prints->count <= 0) return selected;
    const int32_t count = std::min<int32_t>(prints->count, static_cast<int32_t>(prints->records.size()));
    for (int32_t i = 0; i < count; ++i)
        if (prints->records[static_cast<std::size_t>(i)].print_id == selected) return selected;
    return prints->records[0].print_id;
}

bool shows_questions(const varno_style& style) {
    if (style.show_mondai == 0 || style.show_mondai == 1) return style.show_mondai == 1;
    return style.order != KAITOONLY;
}

}  // namespace

int CPrintDoc::Recompose(int mode, const varno_style& given, int32_t width) {
    // A kept bulk line spacing stands in for the style's of its side.
    varno_style kept;
    const bool keeps = env.kept_spacing && env.kept_spacing->any() && m_retryDepth == 0;
    if (keeps) {
        std::string msg;
        copy_varno_style(kept, given, msg);
        env.kept_spacing->apply(kept);
    }
    const varno_style& style = keeps ? kept : given;
    const varno_style* outer_style = m_retryStyle;
    m_retryStyle = &style;
    ++m_retryDepth;
    int result = -1;
    try {
        result = recompose_body(mode, style, width);
    } catch (const std::bad_alloc&) {
        show(std::string(message_text(8)));
        result = -1;
    } catch (const std::exception& e) {
        show(e.what());
        result = -1;
    }
    --m_retryDepth;
    m_retryStyle = outer_style;
    return result;
}

int CPrintDoc::recompose_body(int mode, const varno_style& style, int32_t width) {
    if (!env.ctx || !env.problems || !m_xmlText) return -1;
    fcmini_ctx& ctx = *env.ctx;
    worksheet_view_state no_view;
    worksheet_view_state& view = env.view ? *env.view : no_view;
    std::string& text = *m_xmlText;

    // The first composition after an undo reset seeds the main window's copy
    // of the worksheet text.
    if (view.work_mode == WORK_MODE_PRINT_EDIT || view.display_state == 2) {
        if (m_textSnapshotTaken == 0) {
            if (env.worksheet_text_copy) *env.worksheet_text_copy = utf8_to_ucs2(text).value_or(u"");
            m_textSnapshotTaken = 1;
        }
        if (m_firstComposePending == 1 && env.print_start_flag) *env.print_start_flag = 0;
    }

    PrepareNumberMarks(text, *this);
    note_text_rewritten();

    // Stray and unknown "<" become escapes; the degree sign its composed
    // code. Both work on the UTF-8 text itself, which is rewritten only when
    // something changed.
    {
        std::string prepared;
        bool changed = EscapeUnknownTags(text, prepared) > 0;
        const std::string& escaped = changed ? prepared : text;
        if (escaped.find(kDegreeUtf8) != std::string::npos) {
            prepared = replace_str_all(escaped, kDegreeUtf8, kDegreeComposedUtf8);
            changed = true;
        }
        if (changed) {
            if (prepared.size() > kDocumentTextLimit) {
                show(std::string(message_text(179)));
                return -1;
            }
            text = std::move(prepared);
            note_text_rewritten();
        }
    }

    // The internal form.
    std::string msg;
    m_internalXml.clear();
    forget_internal_change();
    if (fcmini_int_xml(text, m_internalXml, 9 * text.size() + 1, msg, &m_internalFrames) != 0) {
        show(message_for_display(msg));
        return -1;
    }

    // The view's switches and print.
    ctx.show_answers = view.show_answers != 0 ? 1 : 0;
    ctx.show_explanation = view.show_explanations != 0 ? 1 : 0;
    ctx.answer_print_no = selected_print_id(env.prints, view.current_print);
    ctx.doc_mode = mode;
    m_questionDisplay = shows_questions(style) ? 1 : 0;

    ChooseComposeWidth(width, ctx, *this, mode);

    // The segment array gets its whole capacity before it is filled a slot
    // at a time: growing by doubling would copy the segments behind into new
    // memory and touch them again. Pages of it no segment reaches stay untouched.
    reserve_segments(ctx.segs, kSegmentCapacity);
    int result = fcmini_make_fsegs(ctx, &style, kSegmentCapacity, kKeyCopyCapacity, kFontCopyCapacity,
                                   m_internalXml, mode, width, msg, *env.problems, 0);
    m_composeMessage = result == FSEGS_FAILED ? msg : std::string();

    StripEditFlags(m_internalXml);
    m_blockIndexDirty = 1;
    m_blockOrder.clear();
    m_blockMap = {};
    FixupSegmentLinks(ctx);

    if (result == FSEGS_CUT) {
        id_set_adjust(m_workingState.ids, view.current_id, -1);
        view.current_id_count -= 1;
    }
    RetryComposeAfterOverflow(ctx, result, *this, mode);
    return result;
}
