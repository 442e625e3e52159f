// Editing an own problem in the worksheet view (work mode 7). 編集 in the
// problem view shows the own problem chosen in the management screen alone
// as a print, editable, in one column at the line width of box 1772, with
// every sheet shown; the teacher's style and display switches wait aside
// until the edit ends. 登録 registers the edited problem again; キャンセル, 編集
// in the print view and the main window's close and exit end the edit,
// asking before changes are dropped.
#include <QComboBox>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/control_rules.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/document/compose_width.h"
#include "main/search/records/mydb_quest.h"
#include "main/view/ui/dummy_view.h"
#include "main/view/view_parts.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnBook = "80000000";

// The entry fields of a problem that takes the print alone: at its head, in
// view, with every sub-question in order.
void put_alone_in_print(Mondai& m, int32_t sub_count) {
    m.print_position = m.doc_value_a = 0;
    m.tree_order = 0;
    m.print_header_index = -1;
    m.shown = 1;
    m.sub_count = std::clamp<int32_t>(sub_count, 0, kMaxSubProblems);
    for (std::size_t k = 0; k < m.subs.size(); ++k) {
        mondai_sub& s = m.subs[k];
        const bool in = int32_t(k) < m.sub_count;
        s.order = s.committed_order = in ? int32_t(k) : -1;
        s.shown = in ? 1 : 0;
        s.ticked = s.tick_state = 0;
    }
    // The next build reads the problem again.
    FreeMondaiBuffers(m);
    FreeSubProblemBuffers(m);
}

void leave_print(Mondai& m) {
    m.print_position = m.doc_value_a = -1;
    m.shown = 0;
    for (mondai_sub& s : m.subs) {
        s.order = s.committed_order = -1;
        s.shown = 0;
        s.ticked = s.tick_state = 0;
    }
}

}  // namespace

int DummyView::IsMyDbEditState() const {
    return work_mode == WORK_MODE_MYDB && display_state() == 2 ? 1 : 0;
}

int32_t DummyView::mydb_line_width() const {
    const std::vector<width_layout>& l = width_layouts();
    const int index = m_pComboPair ? m_pComboPair->line_index() : 4;
    return l[std::size_t(std::clamp(index, 1, int(l.size())) - 1)].width;
}

void DummyView::renew_working_parts(const std::string& id) {
    if (!is_own_problem_id(id)) return;
    const fs::path process = process_work_folder(m_host.work_root);
    for (const char* copy : {"Parts", "Parts2"}) DeleteFolderTree(process / kOwnBook / copy / (id + "_D"));
    // A failed copy is not told: the next part access finds what is there.
    std::string ignored;
    prepare_user_parts(m_host.data_root, process, kOwnBook, id, ignored);
}

void DummyView::OnUserProblemEdit() {
    if (busy) return;
    if (display_state() != 1) {
        end_edit_and_rebuild();
        return;
    }
    m_nEditedProblem = -1;
    std::string id;
    int32_t sub_count = 0;
    const bool chosen = m_host.mydb.chosen && m_host.mydb.chosen(id, sub_count) && is_own_problem_id(id);
    if (chosen) {
        renew_working_parts(id);
        // The entry the management screen previews; else the first of the
        // id. Any other entry of the id (a preview before, an entry that was
        // replaced) leaves the print with the rest, so that the problem
        // shows once.
        const int32_t previewed = current_problem_item >= 0 ? current_problem_item / 1000 : -1;
        if (previewed >= 0 && std::size_t(previewed) < m_problems.entries.size() &&
            m_problems.entries[std::size_t(previewed)].id == id)
            m_nEditedProblem = previewed;
        else
            m_nEditedProblem = find_mondai(m_problems, id);
        for (std::size_t i = 0; i < m_problems.entries.size() && m_nEditedProblem >= 0; ++i) {
            Mondai& m = m_problems.entries[i];
            if (int32_t(i) == m_nEditedProblem) put_alone_in_print(m, sub_count);
            else leave_print(m);
        }
    }
    if (m_nEditedProblem < 0) {
        ShowMessage(426);
        return;
    }
    m_host.settings->CurrentView = 2;
    full_width = 1;
    if (m_host.show_search_column && m_host.search_columns && m_host.search_columns() > 1)
        m_host.show_search_column(false);
    m_bEditEnabled = 1;
    m_nPaintedState = 2;
    PrepareFormulaControl();

    // The teacher's style and display switches wait aside; the problem is
    // shown in one column with every sheet.
    VarnoSettings& settings = *m_host.settings;
    m_editEntry.style = m_style;
    m_editEntry.saved = m_savedStyle;
    m_editEntry.kotae_view = settings.KotaeViewFlg;
    m_editEntry.answer_view = settings.AnswerViewFlg;
    m_editEntry.taken = true;
    m_style.dansu = 1;
    m_style.dankan = 2.0f;
    m_style.margin_top = m_style.margin_right = m_style.margin_bottom = m_style.margin_left = 15.0f;
    m_style.dankan_kei = 0;
    m_style.order = ALTERNATE;
    m_style.alternate_shomon = 0;
    m_style.show_mondai = m_style.show_kotae = m_style.show_kaisetsu = 1;
    m_savedStyle.show_mondai = m_savedStyle.show_kotae = m_savedStyle.show_kaisetsu = 1;
    m_savedStyle.alternate_shomon = 0;
    m_bAnswersHidden = m_bExplanationsHidden = 0;
    settings.KotaeViewFlg = settings.AnswerViewFlg = 1;
    if (m_host.check_menu) {
        m_host.check_menu(CMD_VIEW_ANSWERS, true);
        m_host.check_menu(CMD_VIEW_EXPLANATIONS, true);
    }

    m_bDocumentOpened = 1;
    settings.MydbGuide = m_pComboPair->CheckSubCombo();
    if (m_host.mydb.clear_undo) m_host.mydb.clear_undo();
    work_mode = WORK_MODE_MYDB;
    search_link_state = 2;
    // The problem view's document is no print: nothing of it is harvested.
    suppress_header_refresh = 1;
    m_ctx.full_recompose = 1;
    // Another problem lays out anew: its too-wide element is told again.
    if (id != m_lastEditedId) {
        m_ctx.cell_error = m_ctx.cell_error_seg = m_ctx.cell_error_shown = 0;
        m_ctx.column_width = 0;
        m_widthDecided = 0;
        m_lastEditedId = id;
    }
    RebuildPrint("", "", 2, m_style);
    if (!m_bSelectorOk) {
        end_edit_and_rebuild();
        return;
    }
    worksheet_held = 1;
    if (m_host.mydb.edit_begun) m_host.mydb.edit_begun();
    search_link_state = 2;
    work_mode = WORK_MODE_MYDB;
    // Typing goes through the input method in Japanese.
    if (m_host.mydb.input_method) m_host.mydb.input_method(true);
    m_ctx.full_recompose = 1;
    update();
}

int32_t DummyView::widest_element_at(int32_t width) {
    const int32_t kept_error = m_ctx.cell_error, kept_needed = m_ctx.cell_error_seg;
    m_ctx.cell_error = m_ctx.cell_error_seg = 0;
    m_ctx.full_recompose = 1;
    int32_t widest = 0;
    if (compose_current(1, m_style, width) < 0) {
        // The composer names the width of the element it could not place.
        if (m_ctx.cell_error != 0) widest = m_ctx.cell_error_seg;
    } else {
        // A table keeps the widths the teacher gave it.
        for (int i = 1; i < m_ctx.seg_count; ++i) {
            const fseg& g = m_ctx.segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) == FSEG_TABLE) widest = std::max(widest, g.width);
        }
        if (widest <= width) widest = 0;
    }
    m_ctx.cell_error = kept_error;
    m_ctx.cell_error_seg = kept_needed;
    // The view shows its own composition again.
    m_ctx.full_recompose = 1;
    if (compose_current(2, m_style) == 0) RefreshView();
    return widest;
}

int DummyView::compose_own_problem_wider(const varno_style& style) {
    // Each round ends in a composition that succeeded or in one more trial;
    // a failure at 420 mm is not tried again at 420 mm, and a bound keeps
    // the rounds few whatever the composer reports.
    constexpr int kMaxRounds = 4;
    const auto compose_at = [&](int32_t width) {
        m_ctx.full_recompose = 1;
        return compose_current(2, style, width);
    };
    for (int round = 0; round < kMaxRounds; ++round) {
        // The trial at the widest width: when it holds the element, the
        // retry goes on from the widths before it.
        const int32_t success = m_ctx.column_width, attempt = m_ctx.column_width_last;
        if (compose_at(kWidth420mm) == 0) {
            m_ctx.column_width = success;
            m_ctx.column_width_last = attempt;
        }
        // No width holds an element wider than 420 mm: nothing to tell.
        if (m_ctx.cell_error_seg > kWidth420mm) m_ctx.cell_error_shown = 1;
        if (m_ctx.cell_error != 0 && m_ctx.cell_error_shown == 0) {
            m_ctx.cell_error_shown = 1;
            ShowMessage(442, MSG_OK, {overflow_element_name(m_ctx.cell_error)});
        }
        const int32_t width = PickFittingWidth(m_ctx.cell_error_seg, mydb_line_width(), m_ctx.column_width,
                                               m_ctx.column_width_last, m_widthDecided, false);
        if (width <= m_ctx.column_width_last && m_ctx.column_width_last >= kWidth420mm) return -1;
        if (compose_at(width) != 0) continue;
        // Box 1772 shows the width that composed.
        m_widthDecided = 0;
        const int32_t shown = m_ctx.column_width;
        m_host.settings->MydbLineWidth = m_pComboPair ? m_pComboPair->SelectLineWidth(shown) : line_width_index(shown);
        return 0;
    }
    return -1;
}

void DummyView::OnUserProblemRegister() {
    if (busy || !IsMyDbEditState()) return;
    if (ShowMessage(425, MSG_YES_NO) != ANSWER_YES) return;
    // The wide-element flag keeps the message to once for the layout.
    const int32_t told = m_ctx.cell_error_shown;
    m_ctx.cell_error_shown = 1;
    const int32_t widest = widest_element_at(kWidth180mm);
    m_ctx.cell_error_shown = told;
    if (widest > kWidth180mm && told == 0) {
        ShowMessage(441, MSG_OK, {""});
        m_ctx.cell_error_shown = 1;
    }
    const int r = m_host.mydb.register_edit ? m_host.mydb.register_edit() : -1;
    if (r != 0) {
        ShowMessage(412);
        return;
    }
    if (m_host.mydb.clear_undo) m_host.mydb.clear_undo();
    EndProblemEdit();
    m_ctx.full_recompose = 1;
    m_bRebuildNeeded = 1;
    update();
}

void DummyView::OnUserProblemCancel() {
    if (busy || !IsMyDbEditState()) return;
    end_edit_and_rebuild();
}

void DummyView::end_edit_and_rebuild() {
    if (EndProblemEdit() != 1) return;
    m_ctx.full_recompose = 1;
    m_bRebuildNeeded = 1;
    update();
}

int DummyView::EndProblemEdit() {
    bool dropped = false;
    if (m_host.mydb.has_undo && m_host.mydb.has_undo()) {
        if (ShowMessage(424, MSG_YES_NO) != ANSWER_YES) return 0;
        dropped = true;
    }
    VarnoSettings& settings = *m_host.settings;
    settings.CurrentView = 1;
    // The search column comes back.
    if (m_host.show_search_column) {
        if (m_host.search_columns && m_host.search_columns() > 1) m_host.show_search_column(false);
        m_host.show_search_column(true);
    }
    // The problem view is not edited: no caret, no typing.
    m_ctx.caret_rec = caret_pos();
    m_ctx.anchor_rec = caret_pos();
    m_bEditEnabled = 0;
    full_width = 0;
    if (m_editEntry.taken) {
        m_style = m_editEntry.style;
        m_savedStyle = m_editEntry.saved;
        settings.AnswerViewFlg = m_editEntry.answer_view;
        settings.KotaeViewFlg = m_editEntry.kotae_view;
        m_editEntry.taken = false;
    }
    // Each toggle flips into the state its setting asks for, menu marks with it.
    m_bExplanationsHidden = settings.AnswerViewFlg ? 1 : 0;
    m_bAnswersHidden = settings.KotaeViewFlg ? 1 : 0;
    OnToggleExplanation();
    OnToggleAnswer();
    if (m_host.mydb.input_method) m_host.mydb.input_method(false);
    m_bRebuildNeeded = 1;
    std::string id;
    if (m_nEditedProblem >= 0 && std::size_t(m_nEditedProblem) < m_problems.entries.size()) {
        Mondai& m = m_problems.entries[std::size_t(m_nEditedProblem)];
        id = m.id;
        FreeMondaiBuffers(m);
        FreeSubProblemBuffers(m);
        m.frames_loaded = 0;
        m.print_position = m.doc_value_a = 0;
        m.shown = 1;
    }
    if (dropped) renew_working_parts(id);
    current_problem_item = m_nEditedProblem >= 0 ? m_nEditedProblem * 1000 : -1;
    if (m_host.mydb.edit_ended) m_host.mydb.edit_ended(m_nEditedProblem);
    update();
    return 1;
}

void DummyView::OnLineWidthSelected() {
    const int32_t before = std::max(1, m_host.settings->MydbLineWidth);
    m_host.settings->MydbLineWidth = m_pComboPair->line_index();
    m_ctx.full_recompose = 1;
    if (!IsMyDbEditState() || !m_xmlText) {
        m_bRebuildNeeded = 1;
        update();
        return;
    }
    // The edited text stays as it is (and its undo history with it): only
    // its lines are composed anew at the width, wider when an element
    // needs it. A width no layout can show the problem in is refused and
    // the one before it comes back.
    if (compose_current(2, m_style) != 0) {
        ShowMessage(115, MSG_OK, {}, -1, true);
        m_host.settings->MydbLineWidth = before;
        m_pComboPair->line_width()->setCurrentIndex(before - 1);
        m_ctx.full_recompose = 1;
        compose_current(2, m_style);
    }
    RefreshView();
}

void DummyView::OnGuideSelected() {
    m_host.settings->MydbGuide = m_pComboPair->CheckSubCombo();
    update();
}
