// The view's services for the file and print commands: the save form of the
// worksheet built with the view's builder state, the answer sheets, a page
// drawn on a printer, and an opened worksheet shown.
#include <QPainter>

#include "main/builder/answer_sheet.h"
#include "main/builder/print_header_harvest.h"
#include "main/builder/worksheet_builder.h"
#include "main/view/page_draw.h"
#include "main/view/ui/dummy_view.h"
#include "platform/gdi/qt/qt_dc.h"

int DummyView::BuildWorksheetText(std::string& out, varno_style& style, std::string& msg) {
    // An answer sheet on screen is kept in its print; the worksheet's
    // headers were harvested when it was last shown; so were they when a
    // single problem is on screen.
    if (m_xmlText && m_shownKind == 3) {
        if (m_host.prints) SyncComboSelection(*m_xmlText, *m_host.prints, m_builderView, selected_print_id());
    } else if (m_xmlText && m_shownKind != 1) {
        harvest_env harvest{*m_env, m_problems, m_style};
        harvest.show_message = [](const std::string&) {};
        BuildPrintHeaders(*m_xmlText, m_style, harvest, 0);
    }
    m_builderView.work_mode = work_mode;
    m_builderView.display_state = 2;
    out.clear();
    const int r = mndb_make_print_xml("", "", out, style, m_problems, m_ids, msg, m_ctx, *m_env);
    m_builderView.loaded_document = 0;
    return r;
}

int DummyView::BuildAnswerSheetText(std::string& out, int32_t print_id, const varno_style& style, std::string& msg) {
    if (!m_host.prints) return 1;
    worksheet_doc_fields fields;
    answer_sheet_env a{m_builderView, m_headers, fields, 10.5f, nullptr, &m_headers.titles};
    return make_answer_sheet_xml(out, *m_host.prints, style, print_id, a, msg) == ANSWER_SHEET_DONE ? 0 : 1;
}

int DummyView::DrawPrinterPage(QPainter& painter, int n, float scale, int32_t line_unit, int32_t origin_x,
                               int32_t origin_y) {
    const float zoom = m_ctx.zoom;
    m_ctx.zoom = scale;
    page_view view = make_page_view(n);
    view.zoom = scale;
    view.line_unit = line_unit;
    view.page_top = 0;
    view.display_shift = 0;
    FCAccess access(&m_ctx, &view.paths);
    const int first = access.GetPageStartIndex(n);
    if (first >= 0) {
        gdi_qt_dc dc(painter, gdi_qt_device_caps(*painter.device()), &m_fonts);
        DrawPage(dc, access, view, first, {origin_x, origin_y}, 1, 0, 0, 0, 0, 0);
    }
    m_ctx.zoom = zoom;
    // The printer's drawing left its own places in the page's segments (no
    // page top, the printer's origin): the screen's come back for the hit
    // tests and the caret.
    if (first >= 0 && n <= m_PageStates.count()) place_page(n);
    return first >= 0 ? 0 : -1;
}

int DummyView::TryOpenedDocument(const std::string& text, const varno_style& style, mondai_array& opened) {
    // A view that shows nothing yet has nothing to keep: the opening's own
    // composition decides.
    if (!m_xmlText) return 0;
    std::string msg;
    varno_style kept;
    copy_varno_style(kept, m_style, msg);
    int32_t* shown = m_host.settings ? &m_host.settings->CurrentView : nullptr;
    const int32_t shown_before = shown ? *shown : 0;
    const std::string before = *m_xmlText;
    copy_varno_style(m_style, style, msg);
    if (shown) *shown = DISPLAY_PRINT;
    m_trying = true;
    m_ctx.full_recompose = 1;
    // The parts of the opened worksheet are found through its problems.
    std::swap(m_problems, opened);
    const int r = store_document(text, false);
    std::swap(m_problems, opened);
    copy_varno_style(m_style, kept, msg);
    if (shown) *shown = shown_before;
    // The shown worksheet composed again (a failed store did that itself).
    if (r == 0) {
        m_ctx.full_recompose = 1;
        store_document(before, false);
    }
    m_trying = false;
    return r == 0 ? 0 : -1;
}

int DummyView::ShowOpenedDocument(const std::string& text, const varno_style& style) {
    std::string msg;
    copy_varno_style(m_style, style, msg);
    copy_varno_style(m_savedStyle, style, msg);
    copy_varno_style(m_editedStyle, style, msg);
    if (m_host.settings) m_host.settings->CurrentView = DISPLAY_PRINT;
    work_mode = WORK_MODE_PRINT_EDIT;
    m_bEditEnabled = 1;
    m_bDocumentOpened = 1;
    // The opened document is what the problems build: no rebuild at the
    // next paint.
    for (Mondai& m : m_problems.entries) m.doc_value_a = m.print_position;
    m_bRebuildNeeded = 0;
    m_ctx.full_recompose = 1;  // an opened worksheet is composed whole
    if (StoreDocument(text) != 0) return -1;
    RefreshView();
    return 0;
}
