// The page cache and the paint of the worksheet view.
#include <QComboBox>
#include <QInputMethod>
#include <QPainter>
#include <QToolButton>

#include "main/app/command_ids.h"
#include "main/app/main_menu.h"
#include "main/compose/layout_access.h"
#include "main/view/page_draw.h"
#include "main/view/ui/doc_space.h"
#include "main/view/ui/dummy_view.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/text/encoding.h"

page_view DummyView::make_page_view(int n) const {
    page_view view;
    view.paths.work_mode = work_mode;
    view.paths.problems = &m_problems;
    view.editing = m_bEditEnabled;
    view.hide_explanations = m_bExplanationsHidden;
    view.hide_answers = m_bAnswersHidden;
    view.display_state = display_state();
    view.edit_marks = m_host.settings ? m_host.settings->EditStringDisplayFlg : 0;
    view.display_shift = m_nPageTopOffset;
    view.page_top = page_column_top(n, m_pageHeight);
    view.column_count = std::max(1, int(m_shownKind == 3 ? m_answerStyle.dansu : m_style.dansu));
    view.problems_output = m_style.show_mondai != 0;
    view.zoom = m_ctx.zoom;
    return view;
}

void DummyView::draw_page(int n, gdi_bitmap& bitmap, bool white) {
    page_view view = make_page_view(n);
    FCAccess access(&m_ctx, &view.paths);
    const int first = access.GetPageStartIndex(n);
    if (first < 0) return;
    gdi_qt_dc dc(bitmap, &m_fonts);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), white ? 0xFFFFFFFFu : 0xFFE6E6E6u);
    dc.set_viewport_org(0, m_nPageTopOffset);
    DrawPage(dc, access, view, first, {0, 0}, 0, 0, n, 0, 0, 0);
    ++pages_drawn;
}

void DummyView::draw_held_page(int n) {
    const int w = pt100_to_pixel(m_pageWidth, m_ctx.zoom), h = pt100_to_pixel(m_pageHeight, m_ctx.zoom);
    gdi_bitmap& b = m_PageBitmaps[size_t(n - 1)];
    if (b.width != std::max(w, 1) || b.height != std::max(h, 1)) b = gdi_bitmap(std::max(w, 1), std::max(h, 1));
    draw_page(n, b, true);
    m_PageStates.set_cached(n, true);
}

void DummyView::place_page(int n) {
    page_view view = make_page_view(n);
    FCAccess access(&m_ctx, &view.paths);
    const int first = access.GetPageStartIndex(n);
    if (first < 0) return;
    PlacePage(access, view, first, {0, 0}, n);
    ++pages_placed;
}

void DummyView::PlacePages() {
    // The page starts and the page count in one walk over the segments.
    const std::vector<int> starts = FCAccess(&m_ctx).PageStartIndices();
    for (int n = 1; n <= std::min(m_PageStates.count(), int(starts.size())); ++n) {
        page_view view = make_page_view(n);
        view.page_count = int32_t(starts.size());
        FCAccess paths_access(&m_ctx, &view.paths);
        PlacePage(paths_access, view, starts[size_t(n - 1)], {0, 0}, n);
        ++pages_placed;
    }
}

int DummyView::RenderPageBitmaps() {
    FCAccess access(&m_ctx);
    access.GetPageSize(m_pageWidth, m_pageHeight);
    m_nPageTopOffset = page_display_shift(display_state(), m_ctx.zoom);
    const int pages = m_ctx.seg_count > 0 ? std::min(access.CountPages(), kMaxRenderedPages) : 0;
    m_PageStates.reset(pages);
    const int limit = page_cache_limit(m_ctx.zoom);
    if (m_host.step_progress) m_host.step_progress(1);
    // The places of every page now (the hit tests, the caret, the selection
    // and the input method read them on any page); the pictures of the held
    // pages when they are shown or asked for. Bitmaps of the right size are
    // kept for drawing over.
    PlacePages();
    for (int n = 1; n <= kMaxRenderedPages; ++n) {
        if (n <= std::min(pages, limit)) m_PageStates.set_stale(n);
        else m_PageBitmaps[size_t(n - 1)] = gdi_bitmap();
    }
    return pages;
}

const gdi_bitmap* DummyView::page_bitmap(int n) {
    if (!m_PageStates.cached(n)) return nullptr;
    if (!m_PageStates.current(n)) draw_held_page(n);
    return &m_PageBitmaps[size_t(n - 1)];
}

int DummyView::EnsurePageBitmap(int n) {
    if (m_PageStates.current(n)) return 1;
    if (n < 1 || n > m_PageStates.count()) return 0;
    if (m_PageStates.cached(n)) draw_held_page(n);
    else RenderPageOnDemand(n);
    return m_PageStates.current(n) ? 1 : 0;
}

void DummyView::RenderPageOnDemand(int n) {
    FCAccess access(&m_ctx);
    access.GetPageSize(m_pageWidth, m_pageHeight);
    m_nPageTopOffset = page_display_shift(display_state(), m_ctx.zoom);
    const page_demand_plan plan = m_PageStates.plan_on_demand(n);
    for (int p : plan.drop) {
        m_PageBitmaps[size_t(p - 1)] = gdi_bitmap();
        m_PageStates.set_cached(p, false);
    }
    m_PageStates.set_cached(n, false);
    for (int k = plan.first; k <= plan.last; ++k) draw_held_page(k);
}

void DummyView::UpdateDisplay() {
    m_nPageCount = std::max(0, RenderPageBitmaps());
    // The view's state the restoration reads; it clears the key flags.
    restore_state.editing = m_bEditEnabled;
    restore_state.search_link = search_link_state;
    restore_state.explanations_hidden = m_bExplanationsHidden;
    restore_state.answers_hidden = m_bAnswersHidden;
    restore_state.backspace = m_bBackspace;
    restore_state.forward_delete = m_bForwardDelete;
    restore_state.selecting = m_bSelecting;
    caret_restore_hooks hooks;
    hooks.can_edit_in_print = [this] { return CanEditInPrint(); };
    const int r = RestoreCaretAfterRedraw(m_ctx, restore_state, hooks);
    m_bBackspace = restore_state.backspace;
    m_bForwardDelete = restore_state.forward_delete;
    m_bSelecting = restore_state.selecting;
    if (r & RESTORE_RERENDER) m_nPageCount = std::max(0, RenderPageBitmaps());
    // A caret put home (print editing entered, a worksheet shown) shows its
    // format on the bars, as a click there does.
    if ((r & RESTORE_SYNC_TOOLBAR) && m_host.sync_format_toolbar) m_host.sync_format_toolbar();
}

void DummyView::RefreshView() {
    UpdateDisplay();
    update();
}

void DummyView::RenderPagesAndRepaint() {
    m_nPageCount = std::max(0, RenderPageBitmaps());
    update();
}

void DummyView::RebuildPageBitmaps() {
    RenderPagesAndRepaint();
}

void DummyView::RebuildPageBitmapsNoRedraw() {
    m_nPageCount = std::max(0, RenderPageBitmaps());
}

void DummyView::apply_work_mode_menus() {
    if (!m_host.enable_top_menu) return;
    const VarnoSettings& s = *m_host.settings;
    const bool editing = work_mode == WORK_MODE_PRINT_EDIT || (work_mode == WORK_MODE_MYDB && display_state() == 2);
    const bool sheet = work_mode == WORK_MODE_ANSWER_SHEET;
    auto bars = [&](bool on, bool settings_bar) {
        if (!m_host.show_bar) return;
        m_host.show_bar(193, on && s.ToolFontViewFlg == 1);
        m_host.show_bar(225, on && s.ToolLayoutViewFlg == 1);
        m_host.show_bar(631, on && s.ToolAnswerViewFlg == 1);
        m_host.show_bar(646, settings_bar && s.ToolAnswercolumn == 1);
        m_host.show_bar(649, on && s.ToolTableViewFlg == 1);
        m_host.show_bar(703, on && s.ToolStandardViewFlg == 1);
        m_host.show_bar(705, on && s.ToolInsertViewFlg == 1);
    };
    const bool in_cell = caret_flags.in_cell != 0;
    if (editing) {
        bars(true, false);
        const bool searching = search_link_state == 5;
        for (int m : {MENU_EDIT, MENU_INSERT, MENU_FORMAT, MENU_FORMULA, MENU_ANSWER, MENU_BLOCK})
            m_host.enable_top_menu(m, !searching);
        m_host.enable_top_menu(MENU_TABLE, !searching && in_cell);
    } else if (sheet) {
        bars(true, true);
        for (int m : {MENU_EDIT, MENU_INSERT, MENU_FORMAT, MENU_FORMULA, MENU_ANSWER}) m_host.enable_top_menu(m, true);
        m_host.enable_top_menu(MENU_BLOCK, false);
        m_host.enable_top_menu(MENU_TABLE, in_cell);
    } else {
        bars(false, false);
        for (int m : {MENU_EDIT, MENU_INSERT, MENU_FORMAT, MENU_TABLE, MENU_FORMULA, MENU_ANSWER, MENU_BLOCK})
            m_host.enable_top_menu(m, false);
    }
}

void DummyView::first_paint_setup() {
    m_optionsMissingCreate = 0;
    std::error_code ec;
    if (!std::filesystem::exists(m_host.program_style_folder / "options.lst", ec)) m_optionsMissingPaint = 1;
    const std::string name = m_host.settings->SetName;
    if (name.empty() || name == "高校" || name == "中学" || name == "大学入試") LoadSchoolDefaultStyle();
    else LoadNamedStyle(utf8_to_ucs2(name).value_or(u""));
    m_bFirstPaint = 0;
}

void DummyView::rebuild_if_needed() {
    if (work_mode == WORK_MODE_PRINT_SETTINGS) {
        if (m_bRebuildNeeded || compare_varno_style(m_editedStyle, m_savedStyle) != 0)
            RebuildPrint("", "", display_state(), m_editedStyle);
        m_bRebuildNeeded = 0;
        std::string msg;
        copy_varno_style(m_savedStyle, m_editedStyle, msg);
        m_printName->hide();
        return;
    }
    if (work_mode == WORK_MODE_ANSWER_SHEET) {
        if (m_bRebuildNeeded) RebuildPrint("", "", 3, m_answerStyle);
        m_bRebuildNeeded = 0;
        return;
    }
    const int state = display_state();
    if (state == 1) {
        if (m_bRebuildNeeded || zoom_changed) RebuildPrint("", "", 1, m_style);
    } else if (state == 2) {
        bool changed = m_bRebuildNeeded != 0;
        for (Mondai& m : m_problems.entries) {
            if (m.print_position != m.doc_value_a) changed = true;
            m.doc_value_a = m.print_position;
        }
        if (changed) RebuildPrint("", "", 2, m_style);
    }
    m_bRebuildNeeded = 0;
    zoom_changed = 0;
}

void DummyView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (busy) return;
    // What lies at the caret, for the menus and the bars.
    caret_info = CaretInfo();
    caret_flags = CaretContextFlags();
    if (m_ctx.seg_count > 0) GetCaretInfo(m_ctx, m_ctx.caret_rec, m_ctx.anchor_rec, caret_info, caret_flags);
    apply_work_mode_menus();
    if (m_bFirstPaint) first_paint_setup();
    if (display_state() == 0) m_host.settings->CurrentView = 1;
    if (QWidget* b = button(CMD_VIEW_SHOW_PROBLEM)) b->setEnabled(work_mode != WORK_MODE_PRINT_SETTINGS);
    rebuild_if_needed();
    const QRect caret_before = m_rcCaret;
    m_space->Layout(p, rect());
    m_nPaintedState = display_state();
    // The input method's candidate window follows the caret.
    if (m_rcCaret != caret_before) caret_moved();
    emit painted();
}
