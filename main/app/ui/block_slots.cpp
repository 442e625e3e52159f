/*
 * Connects the block, problem, print-break and answer-field commands of a main window to the
 * functions that carry them out. Registration puts a body, often with an enable rule, into the
 * frame's command table; many of both build a fresh block_command_host, which gathers the view,
 * the edit document, the problem array and the search window as pointers, copied flags and
 * callbacks. A change to the problem order goes through apply_plan first and rebuild_print after
 * it, the two sharing the row to select. Searching for an insertion switches editing off with link
 * state 5, and the pane's insertion_ended signal switches it on again.
 */
#include "main/app/ui/block_slots.h"

#include <QAction>
#include <QComboBox>

#include <memory>
#include <optional>

#include "main/app/app_folders.h"
#include "main/app/block_commands.h"
#include "main/app/block_move_commands.h"
#include "main/app/object_commands.h"
#include "main/commands/problem_search.h"
#include "main/document/edit_blocks.h"
#include "main/search/similar_search.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/sheet_head_duplication.h"
#include "main/app/ui/edit_wiring.h"
#include "main/blocks/sub_frames.h"
#include "main/blocks/ui/add_new_daimon.h"
#include "main/settings/ui/shomon_frame_number.h"
#include "main/table/table_commands.h"
#include "main/table/ui/table_wiring.h"
#include "main/builder/problem_parts.h"
#include "main/commands/answer_field.h"
#include "main/document/records/print_style.h"
#include "main/app/ui/main_frame.h"
#include "main/blocks/answer_prints.h"
#include "main/blocks/object_ids.h"
#include "main/commands/ui/system_clipboard.h"
#include "main/document/files/copy_info.h"
#include "main/document/problem_lookups.h"
#include "main/search/paste_issue.h"
#include "main/search/problem_frames.h"
#include "main/search/result_tree.h"
#include "main/search/ui/quest_pages.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_table.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/property_dialog.h"
#include "main/settings/print_properties.h"
#include "main/settings/ui/print_props_dialog.h"
#include "main/app/settings_message_ui.h"
#include "main/app/ui/print_settings_wiring.h"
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
    // The search goes on behind the inserted name, so an "@" inside the name itself is not
    // replaced again. With the name "A@B" put at position 0 the next look starts at 3; with an
    // empty name it starts at the same place, now holding the character that followed.
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + n.size()))
        text.replace(at, 1, n);
    return ShowMessageText(text, MSG_OK_CANCEL, number, MSG_ICON_QUESTION) == ANSWER_OK;
}

// Null when the frame has no search pane or the pane has no quest page yet. Callers take null to
// mean that there is no search window and skip the tree work.
CQuestProblem* problem_page(CMainFrame& frame) {
    auto* pane = qobject_cast<CSearchMain*>(frame.search_window());
    return pane && pane->quest_page() ? pane->quest_page()->problem_page() : nullptr;
}

// The search window selects the moved problem after the rebuild.
void select_problem(CMainFrame& frame, int32_t problem) {
    // Goes from the problem number to the tree row in two lookups: the number padded to eight
    // digits finds the entry in the problem array, and the entry finds the row. Problem 3 is
    // looked up as "00000003". A missing page, a number of zero or below, an unknown id or a
    // missing row leaves the selection as it was.
    CQuestProblem* page = problem_page(frame);
    if (!page || problem <= 0) return;
    char id[16];
    std::snprintf(id, sizeof id, "%08d", int(problem));
    const int32_t entry = find_mondai(frame.problems(), id);
    if (entry < 0) return;
    // Tree rows of large problems are keyed by array index times 1000, so entry 12 is found under
    // 12000. The key follows the array position, not the problem number, and must be worked out
    // again after the array changes order.
    const tree_handle item = page->model().FindItemByData(entry * 1000);
    if (item != kTreeNone) page->tree()->select_handle(item);
}

// Carries a finished plan into the problem array and the print table without composing anything.
// The row to select is handed out through the reference, because the tree is brought up to date by
// the later rebuild.
void apply_plan(CMainFrame& frame, const block_list_plan& plan, std::optional<search_select_request>& select) {
    DummyView& v = *frame.view();
    mondai_array& problems = frame.problems();
    // Print starts naming an entry outside the array are passed over, so a plan may hold -1 for a
    // problem that was not found.
    for (const auto& [entry, index] : plan.print_starts)
        if (entry >= 0 && std::size_t(entry) < problems.entries.size())
            problems.entries[std::size_t(entry)].print_header_index = index;
    // The print table may be absent. The starts above and the selection below are still taken over
    // then; the new print and the answer sheets are skipped.
    PrintTable* prints = v.host().prints;
    if (prints && plan.add_print) {
        print_table_env env;
        env.work_folder = process_work_folder(v.host().work_root);
        env.document_style = &v.document_style();
        env.show_message = [](const std::string& text) { ShowMessageText(text); };
        AddPrint(*plan.add_print, *prints, true, true, true, env);
    }
    if (prints) {
        // The new print has been added by now, so the table already has its final records when
        // answer sheets are marked. Marking goes through the whole list before the single rebuild
        // call.
        for (int32_t id : plan.answer_prints) MarkAnswerPrintItem(*prints, id);
        // The marked answer sheets are built anew when they are next shown.
        RebuildAnswerPrintItems(*prints, v.document_style(), nullptr);
    }
    select = plan.select;
}

// What a block paste changes in the search window, kept to put back.
struct paste_snapshot {
    // Filled by the snapshot hook and read by the restore hook. The problem array, the two record
    // lists and the two trees belong together, since tree keys are built from array positions;
    // keep or put back all of them or none.
    mondai_array problems;
    std::vector<QuestSelectStyType> records, id_records;
    worksheet_tree result, worksheet;
};

// The search window's side of a block paste.
paste_search_hooks paste_hooks(CMainFrame& frame) {
    // Without a search pane or quest page the hooks go back empty, so whoever calls them has to
    // test each one first. The filled hooks hold the pane by plain pointer and fetch its page anew
    // at each call.
    paste_search_hooks h;
    auto* pane = qobject_cast<CSearchMain*>(frame.search_window());
    if (!pane || !pane->quest_page()) return h;
    // Shared by the snapshot and restore hooks, which outlive this function. It starts out empty,
    // so snapshot has to run before restore; the other way round, restore would replace the
    // problems and trees with empty ones.
    auto kept = std::make_shared<paste_snapshot>();
    h.snapshot = [&frame, pane, kept] {
        CQuestMain* page = pane->quest_page();
        kept->problems = frame.problems();
        kept->records = pane->state().records;
        kept->id_records = pane->state().id_records;
        kept->result = page->result_page()->model();
        kept->worksheet = page->problem_page()->model();
    };
    // The data goes back first and the two views are refreshed last, since they are drawn from the
    // models just put back.
    h.restore = [&frame, pane, kept] {
        CQuestMain* page = pane->quest_page();
        frame.problems() = kept->problems;
        pane->state().records = kept->records;
        pane->state().id_records = kept->id_records;
        page->result_page()->model() = kept->result;
        page->problem_page()->model() = kept->worksheet;
        page->result_page()->FillResultTree();
        page->problem_page()->RestoreTreeState();
    };
    h.register_problems = [&frame, pane](const paste_registration& reg) {
        CQuestMain* page = pane->quest_page();
        // The environment is put together at each registration, so it sees the prints and the
        // worksheet tree as they are at the paste and not as they were when the hooks were made.
        issue_env e;
        e.process_folder = process_work_folder(frame.view()->host().work_root);
        e.worksheet = &page->problem_page()->model();
        const PrintTable& t = *frame.view()->host().prints;
        // Print names are stored in Shift_JIS and are turned into UTF-8 and then UTF-16 here. A
        // name that does not convert is passed as an empty string, with its print id kept.
        for (int32_t i = 0; i < t.count; ++i)
            e.prints.emplace_back(t.records[std::size_t(i)].print_id,
                                  utf8_to_ucs2(sjis_to_utf8(t.records[std::size_t(i)].print_name)).value_or(u""));
        RegisterPastedProblems(pane->state(), page->result_page()->model(), page->problem_page()->model(), reg.entries,
                               reg.keys, e);
        // The trees are redrawn after the registration has changed their models; the earlier order
        // would show the worksheet without the pasted problems.
        page->problem_page()->UpdateProblemTree(1);
        page->problem_page()->RefreshChecks();
        page->result_page()->FillResultTree();
    };
    return h;
}

// `OpenProblemSearchAtSelection`: the caret's problem and its range
// recorded, the search started (the similar problems, or the current
// conditions again), the search window shown beside the worksheet for an
// insertion at that problem.
void OpenProblemSearchAtSelection(CMainFrame& frame, bool similar) {
    DummyView& v = *frame.view();
    auto* pane = qobject_cast<CSearchMain*>(frame.search_window());
    if (!pane || !pane->quest_page()) return;
    ProblemSearchTarget target;
    // The target is worked out into a local before any state is touched. A caret outside a
    // problem, such as in the print head, therefore ends in the message alone, with the recorded
    // target, the marks and the edit state unchanged.
    if (FindProblemSearchTarget(v.context(), v.document_style(), target) != 0) {
        ShowMessageText(kChooseAProblemText);
        return;
    }
    CPrintDoc& doc = frame.edit().document();
    // The block index is marked out of date before the print is looked up, and the print index
    // found goes into the target before the target is stored in the view.
    doc.m_blockIndexDirty = 1;
    FindPrintAtCaret(doc, target.printIndex);
    v.problem_search_target = target;
    CQuestMain* quest = pane->quest_page();
    quest_state& q = pane->state();
    MarkWorksheetProblems(q, quest->problem_page()->model());
    char id[16];
    std::snprintf(id, sizeof id, "%08d", int(target.mondaiId));
    // The similar search is the one branch that can still stop the command. A result of 0 clears
    // the marks, shows a message if a number was set, and returns before the insertion begins, so
    // the view stays in editing. Without the flag the existing search records are shown again as
    // they are.
    if (similar) {
        int message = 0;
        if (SearchSimilarById(q, quest->problem_page()->model(), id, message) == 0) {
            ClearMarks(q);
            if (message) ShowMessage(message);
            return;
        }
    }
    quest->result_page()->FillResultTree();
    quest->lower_tabs()->setCurrentWidget(quest->result_page());
    pane->BeginInsertion(id, target.printIndex);
    // The screen goes from editing to searching.
    v.search_link_state = 5;
    // Editing stays off as long as the link state is 5; the insertion_ended handler in
    // RegisterBlockCommands is the counterpart that restores it. The view is redrawn here only if
    // editing was really on.
    if (v.m_bEditEnabled) {
        v.m_bEditEnabled = 0;
        v.OnShowPrintView();
    }
    if (frame.splitter()) frame.splitter()->ShowColumn();
}

// 大問解答欄を追加: the dialog with what its 作成 checks the rows against,
// then the field at the selection from the merged print style, and the
// worksheet (or the answer sheet) built again with the edit as the
// command's undo step.
// Both ends of the selection (the caret alone without one) stand on text:
// characters, lines, formula or figure parts.
bool selection_on_text(const fcmini_ctx& ctx) {
    // The selection is normalized first, so the result does not depend on the direction in which
    // it was dragged. A caret alone has a negative last index and is judged by its first segment;
    // an index at or beyond seg_count counts as not on text.
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    auto text_at = [&ctx](int i) {
        if (i < 0 || i >= ctx.seg_count) return false;
        const int32_t k = fseg_base_kind(ctx.segs[std::size_t(i)].kind);
        return k == FSEG_CHAR || k == FSEG_LINE || k == FSEG_FORMULA || k == FSEG_FIGURE;
    };
    return text_at(r.first_index) && (r.last_index < 0 || text_at(r.last_index));
}

// The merged print style: the page settings of the print chosen in the
// print list (the document's own when there is none) with the document's
// style and its saved copy.
bool chosen_print_style(DummyView& v, varno_style& merged) {
    // Tries the chosen print's page settings first and falls back to the document's style when no
    // print matches or the merge does not return 1. False means that both ways failed, and merged
    // must not be used then. The message text of the copy functions is dropped.
    std::string msg;
    bool styled = false;
    if (PrintTable* prints = v.host().prints)
        for (int32_t i = 0; i < prints->count; ++i) {
            const PrintRecord& r = prints->records[std::size_t(i)];
            // The test for a positive id keeps a selection of 0, meaning no print chosen, from
            // matching a record whose id is 0 as well.
            if (r.print_id == v.selected_print_id() && r.print_id > 0)
                styled = copy_varno_style_with_page(merged, r.print_style, v.document_style(), v.saved_style(),
                                                    msg) == 1;
        }
    return styled || copy_varno_style(merged, v.document_style(), msg) == 1;
}

// The column a new row of sub-question frames must fit: the document's
// style's in a print, the chosen print's merged style's on an answer sheet.
double frame_column_width(DummyView& v) {
    varno_style merged;
    // The merged style is filled only on an answer sheet, through the short circuit. If the merge
    // fails there, sheet is false too and the document's style gives the width, so an unfilled
    // merged is not read.
    const bool sheet = v.display_state() == DISPLAY_ANSWER_SHEET && chosen_print_style(v, merged);
    worksheet_doc_fields fields;
    return get_column_width_pt(fields, sheet ? merged : v.document_style());
}

// Runs in three stages: check the caret and merge the style, let the dialog collect the rows, then
// edit the document and build the view again. Nothing is changed before the dialog is accepted, so
// leaving at any earlier point needs no undo.
void add_answer_field(CMainFrame& frame) {
    DummyView& v = *frame.view();
    if (!v.m_bEditEnabled) return;
    edit_wiring& e = frame.edit();
    // The sync comes before the caret and the segments are read, because it may still change the
    // text they point into.
    if (e.host().sync) e.host().sync();
    const fcmini_ctx& ctx = v.context();
    CaretInfo info;
    CaretContextFlags flags;
    // This field goes into running text, so a caret inside a table cell is refused. The sub-frame
    // commands below ask for the opposite.
    if (GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags) != 0 || flags.in_cell) return;
    varno_style merged;
    if (!chosen_print_style(v, merged)) return;
    CAddNewDaimon dialog(&frame);
    // The dialog calls this for its own checks. It captures merged by reference, which holds
    // because the dialog ends within this function. False tells the dialog that the selection does
    // not start on a segment.
    dialog.measure = [&v, &merged](double& char_size, double& number_box, double& column_width) {
        const fcmini_ctx& c = v.context();
        const selection_range r = NormalizeSelection(c.anchor_rec, c.caret_rec, c);
        if (r.first_index < 0 || r.first_index >= c.seg_count) return false;
        const fseg& s = c.segs[std::size_t(r.first_index)];
        // Segment font sizes are in hundredths, so 1050 gives 10.5. A selection starting on
        // something other than a character reports 0, which stands for no size known.
        char_size = fseg_base_kind(s.kind) == FSEG_CHAR ? s.chr.font_size / 100.0 : 0.0;
        number_box = NumberBoxWidth(v.document_style().shomon_size);
        worksheet_doc_fields fields;
        column_width = get_column_width_pt(fields, v.display_state() == DISPLAY_ANSWER_SHEET ? merged
                                                                                                  : v.document_style());
        return true;
    };
    if (dialog.exec() != QDialog::Accepted) return;
    answer_field_request request;
    request.rows = dialog.AnswerRowCounts;
    // Any dialog layout other than ROWS_VERTICAL becomes the horizontal one.
    request.layout = dialog.AnswerLayoutType == ROWS_VERTICAL ? ANSWER_VERTICAL : ANSWER_HORIZONTAL;
    request.saved_shomon_size = v.saved_style().shomon_size;
    request.display_state = v.display_state();
    answer_field_env env;
    env.doc = &e.document();
    env.commands = &e.commands();
    env.style = &merged;
    env.show = [](int n) { ShowMessage(n); };
    if (AddDaimonAnswerField(env, request) != 1) return;
    // An answer sheet is rebuilt with the answer style, a worksheet with the document's style; the
    // display state and the style have to be chosen together.
    const bool sheet = v.work_mode == WORK_MODE_ANSWER_SHEET;
    v.RebuildPrint("", "", sheet ? DISPLAY_ANSWER_SHEET : v.display_state(),
                   sheet ? v.answer_style() : v.document_style());
    // The flag is cleared after the rebuild, or the next paint would build the print a second
    // time. adopt_rebuild then makes the rebuilt text part of this command's undo step.
    v.m_bRebuildNeeded = 0;
    e.adopt_rebuild();
    v.update();
}

// 小問枠を上に追加, 小問枠を下に追加, 小問枠を分割して挿入, 小問枠を分割: the
// count asked in 小問枠数指定, the caret's table loaded and changed, and the
// table command ending (stored, filed for undo, composed; the command's
// message and the table as it was when the composition fails).
void run_sub_frame_command(CMainFrame& frame, int mode) {
    // One body serves all four sub-frame commands; the mode picks the dialog's checks, the table
    // change and the failure message. The change is made on a separate TableModel, so a refusal
    // leaves the document as it was. It works only with the caret inside a cell.
    DummyView& v = *frame.view();
    if (!v.m_bEditEnabled) return;
    edit_wiring& e = frame.edit();
    if (e.host().sync) e.host().sync();
    const fcmini_ctx& ctx = v.context();
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags) != 0 || !flags.in_cell) return;
    // Works out the start of the selection at each call instead of keeping an index, since both
    // the dialog's measuring and the cell lookup after it need the current one.
    auto first_segment = [&v] {
        const fcmini_ctx& c = v.context();
        return NormalizeSelection(c.anchor_rec, c.caret_rec, c).first_index;
    };
    CShomonFrameNumber dialog(&frame);
    dialog.mode = mode;
    dialog.shomon_size = v.document_style().shomon_size;
    dialog.measure = [&](sub_frame_room& room) {
        if (!MeasureSubFrameCell(v.context(), first_segment(), room)) return false;
        // Only the two commands that add a row need the full column width to fit into. For the
        // splits room.column stays as the cell measurement left it.
        if (mode == SUBFRAME_ADD_ABOVE || mode == SUBFRAME_ADD_BELOW) room.column = frame_column_width(v);
        return true;
    };
    if (dialog.exec() != QDialog::Accepted) return;

    TableCommands& tables = frame.tables().frame_commands();
    // Taken before the model is built, because the model's starting font is read from env.cells
    // just below.
    tables.TakeNewCellFont();
    const table_commands_env& env = tables.env();
    TableModel model(env.cells ? &env.cells->font : nullptr);
    if (tables.LoadTableAtSelection(model) != 0) return;
    const int cell = tables.FindCaretCell(first_segment());
    // The caret cell is checked against the current segment count before it is used as an index;
    // with no cell found the command ends without a message.
    if (cell < 0 || cell >= ctx.seg_count) return;
    const fseg& c = ctx.segs[std::size_t(cell)];
    sub_frame_request r;
    // Cells count rows and columns from 1, the request from 0: the cell in row 3, column 1 is
    // passed as row 2, column 0.
    r.row = c.cell.row_no - 1;
    r.column = c.cell.col_no - 1;
    r.count = dialog.SubFrameCount;
    r.number_width_pt = dialog.SubFrameNumberWidth;
    r.left_is_cell = dialog.SubFrameLeftIsCell;
    r.left_width_mm = dialog.SubFrameLeftWidth;
    r.shomon_size = v.document_style().shomon_size;
    const varno_style& st = v.document_style();
    r.number_font = ucs2_to_utf8(st.daimon_jfont);
    // A style with no positive size set falls back to 10.5, so the number is not written with size
    // 0.
    r.number_size = st.daimon_size > 0 ? st.daimon_size : 10.5;
    if (env.cells) {
        r.answer_font = env.cells->font.name;
        r.answer_size = env.cells->font.size;
    }
    // The result decides the ending: 0 means the model was changed and goes on to
    // FinishTableCommand, a positive value is the number of the message to show, and a negative
    // one ends silently.
    int refused = -1, failure = 0;
    switch (mode) {
        case SUBFRAME_ADD_ABOVE: refused = AddSubQuestionFrameAbove(model, r), failure = 335; break;
        case SUBFRAME_ADD_BELOW: refused = AddSubQuestionFrameBelow(model, r), failure = 336; break;
        // The failure numbers do not run in the order of the cases: split and insert uses 338, the
        // plain split 337. The number is used only if finishing the table fails.
        case SUBFRAME_SPLIT_INSERT: refused = SplitInsertSubQuestionFrame(model, r), failure = 338; break;
        case SUBFRAME_SPLIT: refused = SplitSubQuestionFrame(model, r), failure = 337; break;
        default: return;
    }
    if (refused > 0) ShowMessage(refused);
    if (refused != 0) return;
    tables.FinishTableCommand(model, failure);
}

}  // namespace

// Builds the host for a single command. Modes, hidden flags and the select-all state are copied as
// they stand now, so a host kept for a later command would work with old values. The view is used
// without a test; the command handlers check it through usable() or editing() before they call
// this.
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
    // The two hidden flags are copied too, so a command that changes them in the view does not see
    // the change in its own env.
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
    // Carries the row to select from apply_plan to rebuild_print. It belongs to this host alone,
    // so a selection left by one command cannot turn up in the next.
    auto select = std::make_shared<std::optional<search_select_request>>();
    h.apply_plan = [&frame, select](const block_list_plan& plan) { apply_plan(frame, plan, *select); };
    h.rebuild_print = [&frame, &v, select] {
        // The worksheet rebuilt from the problems in their new order, the
        // tree from the print starts, and the result filed as one undo step.
        v.m_bTreeDirty = 1;
        // Has to be set before RebuildPrint, which is to take the rebuilt text as the undo
        // baseline.
        v.m_undoBaselineRequest = 1;
        // The places built now are the ones the next paint compares with:
        // it must not build the worksheet a second time.
        for (Mondai& m : v.problems().entries) m.doc_value_a = m.print_position;
        v.RebuildPrint("", "", v.display_state(), v.document_style());
        v.m_bRebuildNeeded = 0;
        // Comes after the rebuild, when the moved problem has its final place in the tree. A
        // command that applied no plan, or a plan without a selection, leaves the tree's selection
        // alone.
        if (*select) select_problem(frame, (*select)->moved_problem);
    };
    h.redraw = [&v] { v.RefreshView(); };
    h.repaint = [&v] { v.update(); };
    h.busy = &DummyView::busy;

    // Block commands II.
    // Every running program's work root lies in the data root's temporary
    // folder; a pasted block's source is one of their folders.
    env.work_root = v.host().work_root.parent_path();
    env.builder = &v.builder();
    // Without a search window the worksheet tree, the frame loader and the paste-failed callback
    // stay unset, and the paste hooks are empty; block commands have to work without them.
    if (CQuestProblem* page = problem_page(frame)) env.worksheet = &page->model();
    env.reset_format_toolbar = [&frame] { frame.ResetFormatToolbar(); };
    env.problem_number = [&e](int32_t id) { return QueryProblemInt(id, e.document()); };
    if (auto* pane = qobject_cast<CSearchMain*>(frame.search_window())) {
        quest_state* q = &pane->state();
        env.load_problem_frames = [q](const std::string& id) {
            problem_frames_env f{q->env.data_root, q->env.problems, false};
            std::string msg;
            LoadProblemFrames(f, id, msg);
        };
        // Undoes what a failed paste shows in the search window: the mark is taken off each
        // record, and the result tree is filled again to match.
        h.paste_failed = [pane] {
            for (QuestSelectStyType& r : pane->state().records) r.mark = 0;
            if (pane->quest_page()) pane->quest_page()->result_page()->FillResultTree();
        };
    }
    env.paste = paste_hooks(frame);
    h.write_copy_info = [](const std::string& list) {
        std::string msg;
        if (WriteCopyInfo(list, msg) != 1) ShowMessageText(msg);
    };
    h.problem_number = env.problem_number;
    // Only leaves a request: the block is noted and the pending flag raised. The caret itself is
    // placed later, when the view calls place_in_block, by which time a rebuild may have renewed
    // the segments.
    h.request_caret = [&v](int32_t block) {
        v.restore_state.placement_block = block;
        v.restore_state.placement_pending = 1;
    };
    h.rebuild_bitmaps = [&v] { v.RebuildPageBitmaps(); };
    h.scroll_caret = [&v] { v.ScrollCaretIntoView(); };
    h.number_runs_as_text = v.builder_runs().numbers_as_text;
    h.source_runs_as_text = v.builder_runs().sources_as_text;
    h.work_mode = v.work_mode;
    h.display_state = v.display_state();
    h.select_all = e.flags().select_all;
    // What is pending goes first; the text itself as typed at once (a line
    // feed is the Enter key's, which the pending buffer holds only so).
    h.type_now = [&v](const std::u16string& text) {
        v.FlushTypedText();
        if (v.apply_typed_text) v.apply_typed_text(ucs2_to_utf8(text));
        v.update();
    };
    h.add_first_print = [&v] {
        if (!v.host().prints) return;
        print_table_env pe;
        pe.work_folder = process_work_folder(v.host().work_root);
        pe.document_style = &v.document_style();
        pe.show_message = [](const std::string& text) { ShowMessageText(text); };
        AddPrint(u"", *v.host().prints, true, true, false, pe);
    };

    // The print breaks.
    h.document_style = &v.document_style();
    h.headers = &v.print_headers();
    // Fills choice only when the dialog is accepted. Cancelling returns false and leaves choice
    // untouched, so the caller can drop the print break with nothing to put back.
    h.ask_new_print = [&frame, &v](new_print_choice& choice) {
        print_props_env pe;
        pe.table = v.host().prints;
        pe.headers = &v.print_headers();
        pe.runs = v.builder_runs();
        pe.document_style = &v.document_style();
        CPrintPropsDialog dialog(pe, program_settings_ui(), &frame);
        // Set before Open, so that the dialog already knows it is asking for a new print when it
        // fills its fields.
        dialog.state().new_print = true;
        dialog.Open();
        if (dialog.exec() != QDialog::Accepted) return false;
        choice.name = TrimPrintName(dialog.state().name);
        choice.reset_daimon = dialog.state().reset_daimon;
        choice.reset_page = dialog.state().reset_page;
        return true;
    };
    h.keep_titles = [&v] { v.m_headersCurrent = 1; };
    h.show_print_name = [&e, &v] { ShowPrintNameAtCaret(v, e.document()); };
    // A print break at p touches the print at p and the one before it, so both answer sheets are
    // marked and then rebuilt in one go. Indexes outside the table are skipped: with p = 0 only
    // print 0 is marked, and with p = 2 in a table of two prints only print 1.
    h.rebuild_answer_prints = [&frame, &v](int32_t p) {
        PrintTable* prints = v.host().prints;
        if (!prints) return;
        for (const int32_t index : {p, p - 1})
            if (index >= 0 && index < prints->count)
                frame.print_settings().MarkAnswerPrintItem(prints->records[std::size_t(index)].print_id);
        frame.print_settings().RebuildAnswerPrintItems();
    };
    // Message 375 names two prints, the released one and the one before it; the other messages
    // take just the one before.
    h.ask_release = [](int number, const std::u16string& name, const std::u16string& before) {
        return number == 375 ? AskWithPrintNames(375, {name, before}) : AskWithPrintNames(number, {before});
    };
    return h;
}

// The handlers capture the frame by reference, so it has to live as long as its command table.
// Hosts are built inside the handlers and not here, which lets each call see the view's state of
// that moment.
void RegisterBlockCommands(CMainFrame& frame) {
    command_table& t = frame.commands();
    // Stricter than editing() further down: moving a problem also needs the worksheet display, so
    // it is off on an answer sheet even while that is being edited.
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
                // The menu text changes only when the rule supplies one; with an empty text the
                // last label stays.
                if (QAction* a = frame.action(id); a && !m.text.empty()) a->setText(QString::fromStdString(m.text));
            });
    }
    // The view's caret-placement request puts the caret into a block.
    if (DummyView* v = frame.view())
        v->host().place_in_block = [&frame](int32_t block) {
            // The operations object keeps a pointer to h.env, so the host must stay alive until
            // the caret has been placed.
            block_command_host h = BlockCommandHost(frame);
            h.env.doc = &frame.edit().document();
            CBlockOperations ops(&h.env);
            ops.PlaceCaretInFrame(block);
        };
    // The block menu's other commands, also on the view's block menu (265).
    auto editing = [&frame] {
        DummyView* v = frame.view();
        return v && v->m_bEditEnabled;
    };
    // Collected anew at each state query, because the current category and the ticked books change
    // while the user works in the search window. Without a search pane both keep their default
    // values.
    auto rule_inputs = [&frame] {
        block_rule_inputs in;
        in.category = [&frame](std::string_view id) { return GetProblemCategory(frame.problems(), id); };
        if (auto* pane = qobject_cast<CSearchMain*>(frame.search_window())) {
            in.current_category = pane->state().CurrentBookCategory;
            in.ticked_books = pane->state().SelectedBookList;
        }
        return in;
    };
    using body = int (*)(block_command_host&);
    // The jump entries can stand beside plain functions because lambdas without captures convert
    // to function pointers. One that captured something would not fit this table.
    const std::pair<int, body> bodies[] = {
        {CMD_BLOCK_COPY, OnCopyBlock},          {CMD_BLOCK_PASTE, OnPasteBlock},
        {CMD_BLOCK_DELETE, OnDeleteBlock},      {CMD_BLOCK_ADD_HEADER, OnAddHeader},
        {CMD_BLOCK_ADD_FOOTER, OnAddFooter},    {CMD_MERGE_BIG_PROBLEMS, OnMergeLargeProblems},
        {CMD_JUMP_PROBLEM, [](block_command_host& h) { return OnJump(h, JUMP_PROBLEM); }},
        {CMD_JUMP_EXPLANATION, [](block_command_host& h) { return OnJump(h, JUMP_EXPLANATION); }},
        {CMD_JUMP_ANSWER, [](block_command_host& h) { return OnJump(h, JUMP_ANSWER); }},
    };
    for (const auto& [id, run] : bodies)
        t.add(
            id, ROUTE_FRAME,
            [&frame, editing, run](int) {
                if (!editing()) return;
                // The host only points at the clipboard, so the clipboard is a local of the same
                // handler and has to outlast the call to run.
                SystemClipboard clipboard;
                block_command_host h = BlockCommandHost(frame);
                h.clipboard = &clipboard;
                run(h);
            },
            [&frame, editing, rule_inputs, id](int, command_state& s) {
                s.enabled = false;
                if (!editing()) return;
                SystemClipboard clipboard;
                block_command_host h = BlockCommandHost(frame);
                h.clipboard = &clipboard;
                s.enabled = OnUpdateBlockCommand(h, id, rule_inputs());
            });
    // 削除 of the image menu: the picture the view marked at the click.
    t.add(CMD_DELETE_ANCHORED_IMAGE, ROUTE_FRAME, [&frame, editing](int) {
        DummyView* v = frame.view();
        // The view stores the clicked picture counted from 1, with 0 for none: a value of 1
        // deletes picture 0. The mark is cleared only after a successful delete. Testing editing()
        // first also makes sure that v is not null.
        if (!editing() || v->anchored_image_click <= 0) return;
        block_command_host h = BlockCommandHost(frame);
        if (OnDeleteAnchoredImage(h, v->anchored_image_click - 1)) v->anchored_image_click = 0;
    });
    // The steps of the keys: Ctrl+Down/Up by block, Alt+Shift+Down/Up by
    // problem.
    const std::tuple<int, bool, bool> steps[] = {{CMD_NEXT_BLOCK, false, true}, {CMD_PREV_BLOCK, false, false},
                                                 {CMD_NEXT_PROBLEM, true, true}, {CMD_PREV_PROBLEM, true, false}};
    for (const auto& [id, by_problem, down] : steps)
        t.add(id, ROUTE_FRAME, [&frame, editing, by_problem, down](int) {
            if (!editing()) return;
            block_command_host h = BlockCommandHost(frame);
            OnBlockStep(h, by_problem, down);
        });
    // 類題検索 (its body runs the search window) and 問題プロパティ: the
    // property dialog of the caret's problem.
    auto rule = [&frame, editing, rule_inputs](int id, command_state& s) {
        s.enabled = false;
        if (!editing()) return;
        block_command_host h = BlockCommandHost(frame);
        s.enabled = OnUpdateBlockCommand(h, id, rule_inputs());
    };
    // Both menu entries ask the rule under CMD_SIMILAR_SEARCH, whichever of them is queried, so
    // they are always enabled or disabled together.
    for (const int id : {int(CMD_SIMILAR_SEARCH), int(CMD_SIMILAR_SEARCH_BLOCK_MENU)})
        t.add(
            id, ROUTE_FRAME,
            [&frame, editing](int) {
                if (editing()) OpenProblemSearchAtSelection(frame, true);
            },
            [rule](int, command_state& s) { rule(CMD_SIMILAR_SEARCH, s); });
    // 問題を検索して挿入: the search at the caret's problem; offered where the
    // caret's frame takes an insertion.
    t.add(
        CMD_SEARCH_AND_INSERT, ROUTE_FRAME,
        [&frame, editing](int) {
            if (editing()) OpenProblemSearchAtSelection(frame, false);
        },
        [&frame, editing](int, command_state& s) {
            DummyView* v = frame.view();
            s.enabled = false;
            // Off in the MYDB mode while the worksheet is shown. The short circuit matters here: v
            // may be null when editing() is false.
            if (!editing() || (v->work_mode == WORK_MODE_MYDB && v->display_state() == DISPLAY_PRINT)) return;
            CPrintDoc& doc = frame.edit().document();
            // The block index has to be fresh before the lookup below reads it, or the caret's
            // frame could be judged by blocks from before the last composition.
            RefreshBlockIndexIfRecomposed(doc);
            s.enabled = CheckCaretFrameForInsert(v->context(), DocumentBlockLookup(doc), frame.problems(),
                                                 v->work_mode) == 0;
        });
    // The insertion state ends (閉じる, or an insert or replace done): the
    // view edits again.
    if (auto* pane = qobject_cast<CSearchMain*>(frame.search_window()))
        QObject::connect(pane, &CSearchMain::insertion_ended, frame.view(), [&frame] {
            DummyView* v = frame.view();
            // The signal counts only while an insertion is open. In any other state it is ignored,
            // so it cannot switch editing on in a view that was read-only for another reason.
            if (v->search_link_state != 5) return;
            v->search_link_state = 2;
            v->m_bEditEnabled = 1;
            v->OnShowPrintView();
        });
    t.add(
        CMD_PROBLEM_PROPERTIES, ROUTE_FRAME,
        [&frame, editing](int) {
            auto* pane = qobject_cast<CSearchMain*>(frame.search_window());
            DummyView* v = frame.view();
            if (!editing() || !pane) return;
            const fcmini_ctx& ctx = v->context();
            const fseg* at = ctx.caret_rec.seg >= 0 && ctx.caret_rec.seg < ctx.seg_count
                                 ? &ctx.segs[std::size_t(ctx.caret_rec.seg)]
                                 : nullptr;
            // The caret may stand on no segment at all, and its frame may belong to no problem (an
            // id of zero or below); in both cases the command does nothing. Otherwise the dialog
            // is opened with the same index-times-1000 key that the tree uses.
            if (!at) return;
            const fseg block = frame.edit().document().GetBlockSegment(at->owner_frame);
            if (block.frame.mondai_id <= 0) return;
            char id[16];
            std::snprintf(id, sizeof id, "%08d", int(block.frame.mondai_id));
            const int32_t entry = find_mondai(frame.problems(), id);
            if (entry >= 0) OpenQuestPropertyDialog(pane->state(), entry * 1000, &frame);
        },
        rule);

    // 大問ブロックを挿入 and テキストブロックを挿入.
    for (const bool text_block : {false, true})
        t.add(
            text_block ? CMD_INSERT_TEXT_BLOCK : CMD_INSERT_BIG_BLOCK, ROUTE_FRAME,
            [&frame, editing, text_block](int) {
                if (!editing()) return;
                block_command_host h = BlockCommandHost(frame);
                text_block ? OnInsertTextBlock(h) : OnInsertLargeProblemBlock(h);
            },
            [&frame, editing, text_block](int, command_state& s) {
                if (!editing()) {
                    s.enabled = false;
                    return;
                }
                block_command_host h = BlockCommandHost(frame);
                const insert_state r = text_block ? OnUpdateInsertTextBlock(h) : OnUpdateInsertLargeProblemBlock(h);
                // The rule has three answers. With unchanged, s.enabled keeps the value it came in
                // with, so it must not be preset to false here as the block commands above do.
                if (r != insert_state::unchanged) s.enabled = r == insert_state::enable;
            });

    // 小問ブロックを挿入.
    t.add(
        CMD_INSERT_SMALL_BLOCK, ROUTE_FRAME,
        [&frame, editing](int) {
            if (!editing()) return;
            block_command_host h = BlockCommandHost(frame);
            OnInsertSmallProblemBlock(h);
        },
        [&frame, editing](int, command_state& s) {
            if (!editing()) {
                s.enabled = false;
                return;
            }
            block_command_host h = BlockCommandHost(frame);
            const insert_state r = OnUpdateInsertSmallProblemBlock(h);
            if (r != insert_state::unchanged) s.enabled = r == insert_state::enable;
        });

    // プリント区切り and プリント区切りを解除する.
    t.add(
        CMD_INSERT_PRINT_BREAK, ROUTE_FRAME,
        [&frame, editing](int) {
            if (!editing()) return;
            block_command_host h = BlockCommandHost(frame);
            OnInsertPrintBreak(h);
        },
        [&frame, editing](int, command_state& s) {
            if (!editing()) {
                s.enabled = false;
                return;
            }
            block_command_host h = BlockCommandHost(frame);
            const insert_state r = OnUpdateInsertPrintBreak(h);
            if (r != insert_state::unchanged) s.enabled = r == insert_state::enable;
        });
    t.add(
        CMD_RELEASE_PRINT_BREAK, ROUTE_FRAME,
        [&frame, editing](int) {
            if (!editing()) return;
            block_command_host h = BlockCommandHost(frame);
            OnReleasePrintBreak(h);
        },
        [&frame, editing](int, command_state& s) {
            if (!editing()) {
                s.enabled = false;
                return;
            }
            block_command_host h = BlockCommandHost(frame);
            const insert_state r = OnUpdateReleasePrintBreak(h);
            if (r != insert_state::unchanged) s.enabled = r == insert_state::enable;
        });

    // プリントのプロパティ of the print head's menu: the properties of the
    // print that holds the caret; not on an answer sheet, and only with the
    // selection on text (characters, lines, formula and figure parts).
    t.add(
        CMD_PRINT_PROPERTIES, ROUTE_FRAME,
        [&frame, editing](int) {
            if (!editing()) return;
            edit_wiring& e = frame.edit();
            if (e.host().sync) e.host().sync();
            PrintTable* prints = frame.view()->host().prints;
            int32_t index = -1;
            // The index found is checked against the table before use, since the document's print
            // heads and the print table are separate lists. The dialog is then opened by print id,
            // not by position.
            if (!prints || !FindPrintAtCaret(e.document(), index) || index < 0 || index >= prints->count) return;
            frame.print_settings().OpenTreePrintProperties(prints->records[std::size_t(index)].print_id);
        },
        [&frame, editing](int, command_state& s) {
            DummyView* v = frame.view();
            // The order of the tests matters: editing() proves that there is a view before its
            // mode and context are read.
            s.enabled = editing() && v->work_mode != WORK_MODE_ANSWER_SHEET && selection_on_text(v->context());
        });

    // 段区切り and ページ区切り.
    for (const int kind : {int(BREAK_COLUMN), int(BREAK_PAGE)})
        t.add(
            kind == BREAK_COLUMN ? CMD_INSERT_COLUMN_BREAK : CMD_INSERT_PAGE_BREAK, ROUTE_FRAME,
            [&frame, editing, kind](int) {
                if (!editing()) return;
                block_command_host h = BlockCommandHost(frame);
                OnInsertBreak(h, kind);
            },
            [&frame, editing, kind](int, command_state& s) {
                if (!editing()) {
                    s.enabled = false;
                    return;
                }
                block_command_host h = BlockCommandHost(frame);
                const insert_state r = OnUpdateInsertBreak(h, kind);
                if (r != insert_state::unchanged) s.enabled = r == insert_state::enable;
            });

    // 大問解答欄を追加: the frame's answer-field rules decide its state, so
    // its body sits a level below them.
    t.add(CMD_ANSWER_ADD_BIG, ROUTE_APP, [&frame](int) {
        // The remaining checks, such as editing being on and the caret standing outside a cell,
        // are made inside add_answer_field.
        if (frame.view()) add_answer_field(frame);
    });
    for (const auto& [id, mode] : {std::pair{CMD_ANSWER_ADD_ABOVE, SUBFRAME_ADD_ABOVE},
                                   {CMD_ANSWER_ADD_BELOW, SUBFRAME_ADD_BELOW},
                                   {CMD_ANSWER_SPLIT_INSERT, SUBFRAME_SPLIT_INSERT}, {CMD_ANSWER_SPLIT, SUBFRAME_SPLIT}})
        t.add(id, ROUTE_APP, [&frame, m = mode](int) {
            if (frame.view()) run_sub_frame_command(frame, m);
        });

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
        // With no row chosen in the print list, selected_print keeps the host's default instead of
        // taking the number of an empty entry.
        if (QComboBox* combo = v->print_name_combo(); combo && combo->currentIndex() >= 0)
            h.selected_print = combo->currentData().toInt();
        h.confirm = [] { return ShowMessage(391, MSG_YES_NO) == ANSWER_YES; };
        h.print_at_caret = [&e](int32_t& index) { return FindPrintAtCaret(e.document(), index); };
        h.recompose = [&e] { return e.commands().Compose(); };
        // Only raises the flag; the composing itself is done by the recompose callback above.
        h.full_recompose = [&ctx] { ctx.full_recompose = 1; };
        h.after_sheet_head = [v, &e] {
            v->RefreshView();
            v->m_bTreeDirty = 1;
            v->m_collectTitles = 1;
            // Leaves the rebuild to the next paint. The answer sheet branch below does it at once
            // and clears the flag again, so the sheet is not built twice.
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
            // Both flags are requests to the rebuild that follows and have to be set before it.
            // The page bitmaps come last, as they are drawn from the rebuilt pages.
            v->m_undoBaselineRequest = 1;
            v->m_headersCurrent = 1;
            v->RebuildPrint("", "", v->display_state(), v->document_style());
            v->m_bRebuildNeeded = 0;
            v->RebuildPageBitmaps();
        };
        OnDuplicateSheetHead(h);
    });
}
