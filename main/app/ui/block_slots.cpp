#include "main/app/ui/block_slots.h"

#include <QAction>
#include <QComboBox>

#include <memory>
#include <optional>

#include "main/app/app_folders.h"
#include "main/app/block_move_commands.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/sheet_head_duplication.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/blocks/answer_prints.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_table.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/text/messages.h"
#include "main/view/caret_format.h"
#include "main/view/view_state.h"
#include "main/view/ui/dummy_view.h"
#include "platform/text/encoding.h"

namespace {

// A question with OK and Cancel whose "@" is the name (M0267's print).
bool ask_with_name(int number, const std::u16string& name) {
    std::string text(message_text(number));
    const std::string n = ucs2_to_utf8(name);
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + n.size()))
        text.replace(at, 1, n);
    return ShowMessageText(text, MSG_OK_CANCEL, number, MSG_ICON_QUESTION) == ANSWER_OK;
}

CQuestProblem* problem_page(CMainFrame& frame) {
    auto* pane = qobject_cast<CSearchMain*>(frame.search_window());
    return pane && pane->quest_page() ? pane->quest_page()->problem_page() : nullptr;
}

// The search window selects the moved problem after the rebuild.
void select_problem(CMainFrame& frame, int32_t problem) {
    CQuestProblem* page = problem_page(frame);
    if (!page || problem <= 0) return;
    char id[16];
    std::snprintf(id, sizeof id, "%08d", int(problem));
    const int32_t entry = find_mondai(frame.problems(), id);
    if (entry < 0) return;
    const tree_handle item = page->model().FindItemByData(entry * 1000);
    if (item != kTreeNone) page->tree()->select_handle(item);
}

void apply_plan(CMainFrame& frame, const block_list_plan& plan, std::optional<search_select_request>& select) {
    DummyView& v = *frame.view();
    mondai_array& problems = frame.problems();
    for (const auto& [entry, index] : plan.print_starts)
        if (entry >= 0 && std::size_t(entry) < problems.entries.size())
            problems.entries[std::size_t(entry)].print_header_index = index;
    PrintTable* prints = v.host().prints;
    if (prints && plan.add_print) {
        print_table_env env;
        env.work_folder = process_work_folder(v.host().work_root);
        env.document_style = &v.document_style();
        env.show_message = [](const std::string& text) { ShowMessageText(text); };
        AddPrint(*plan.add_print, *prints, true, true, true, env);
    }
    if (prints) {
        for (int32_t id : plan.answer_prints) MarkAnswerPrintItem(*prints, id);
        // The marked answer sheets are built anew when they are next shown.
        RebuildAnswerPrintItems(*prints, v.document_style(), nullptr);
    }
    select = plan.select;
}

}  // namespace

block_command_host BlockCommandHost(CMainFrame& frame) {
    DummyView& v = *frame.view();
    edit_wiring& e = frame.edit();
    block_command_host h;
    h.commands = &e.commands();
    h.ctx = &v.context();
    h.sync = e.host().sync;
    block_env& env = h.env;
    env.doc = &e.document();
    env.style = &v.document_style();
    env.view = e.commands().env().view;
    env.answers_hidden = v.m_bAnswersHidden;
    env.explanations_hidden = v.m_bExplanationsHidden;
    env.problems = &frame.problems();
    env.search_window = problem_page(frame) != nullptr;
    env.prints = v.host().prints;
    env.work_folder = process_work_folder(v.host().work_root);
    env.mid_file = v.host().work_root / "mid.xml";
    env.fin_file = v.host().work_root / "fin.xml";
    env.show = [](int n) { ShowMessage(n); };
    env.ask_ok = ask_with_name;
    auto select = std::make_shared<std::optional<search_select_request>>();
    h.apply_plan = [&frame, select](const block_list_plan& plan) { apply_plan(frame, plan, *select); };
    h.rebuild_print = [&frame, &v, select] {
        // The worksheet rebuilt from the problems in their new order, the
        // tree from the print starts, and the result filed as one undo step.
        v.m_bTreeDirty = 1;
        v.m_undoBaselineRequest = 1;
        // The places built now are the ones the next paint compares with:
        // it must not build the worksheet a second time.
        for (Mondai& m : v.problems().entries) m.doc_value_a = m.print_position;
        v.RebuildPrint("", "", v.display_state(), v.document_style());
        v.m_bRebuildNeeded = 0;
        if (*select) select_problem(frame, (*select)->moved_problem);
    };
    h.redraw = [&v] { v.RefreshView(); };
    h.repaint = [&v] { v.update(); };
    h.busy = &DummyView::busy;
    return h;
}

void RegisterBlockCommands(CMainFrame& frame) {
    command_table& t = frame.commands();
    auto usable = [&frame] {
        DummyView* v = frame.view();
        return v && v->m_bEditEnabled && v->display_state() == DISPLAY_PRINT;
    };
    for (const bool down : {false, true}) {
        const int id = down ? CMD_BLOCK_DOWN : CMD_BLOCK_UP;
        t.add(
            id, ROUTE_FRAME,
            [&frame, usable, down](int) {
                if (!usable()) return;
                block_command_host h = BlockCommandHost(frame);
                down ? OnMoveProblemDown(h) : OnMoveProblemUp(h);
            },
            [&frame, usable, down, id](int, command_state& s) {
                s.enabled = false;
                if (!usable()) return;
                block_command_host h = BlockCommandHost(frame);
                const move_command_state m = OnUpdateMoveProblem(h, down);
                s.enabled = m.enabled;
                if (QAction* a = frame.action(id); a && !m.text.empty()) a->setText(QString::fromStdString(m.text));
            });
    }
    t.add(CMD_DUPLICATE_SHEET_HEAD, ROUTE_FRAME, [&frame](int) {
        DummyView* v = frame.view();
        if (!v) return;
        edit_wiring& e = frame.edit();
        if (e.host().sync) e.host().sync();
        fcmini_ctx& ctx = v->context();
        head_duplication_host h;
        h.doc = &e.document();
        h.commands = &e.commands();
        h.headers = &v->print_headers();
        h.prints = v->host().prints;
        h.process_folder = process_work_folder(v->host().work_root);
        h.work_mode = v->work_mode;
        h.doc_kind = ctx.doc_mode;
        CaretInfo info;
        CaretContextFlags flags;
        GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags);
        h.caret_frame = info.frame_id;
        if (QComboBox* combo = v->print_name_combo(); combo && combo->currentIndex() >= 0)
            h.selected_print = combo->currentData().toInt();
        h.modified = &e.flags().modified;
        h.confirm = [] { return ShowMessage(391, MSG_YES_NO) == ANSWER_YES; };
        h.print_at_caret = [&e](int32_t& index) { return FindPrintAtCaret(e.document(), index); };
        h.recompose = [&e] { return e.commands().Compose(); };
        h.full_recompose = [&ctx] { ctx.full_recompose = 1; };
        h.after_sheet_head = [v, &e] {
            v->RefreshView();
            v->m_bTreeDirty = 1;
            v->m_collectTitles = 1;
            v->m_bRebuildNeeded = 1;
            if (v->work_mode == WORK_MODE_ANSWER_SHEET) {
                // The sheet is built again from its print now rather than at
                // the next paint, and its rebuilt text stays the command's
                // undo step (else the history would start again from it).
                v->RebuildPrint("", "", DISPLAY_ANSWER_SHEET, v->answer_style());
                v->m_bRebuildNeeded = 0;
                e.adopt_rebuild();
            }
            v->update();
        };
        h.rebuild_with_heading = [v] {
            v->m_undoBaselineRequest = 1;
            v->m_headersCurrent = 1;
            v->RebuildPrint("", "", v->display_state(), v->document_style());
            v->m_bRebuildNeeded = 0;
            v->RebuildPageBitmaps();
        };
        OnDuplicateSheetHead(h);
    });
}
