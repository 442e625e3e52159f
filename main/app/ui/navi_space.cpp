#include "main/app/ui/navi_space.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QToolBar>

#include "main/app/answer_sheet_rules.h"
#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/print_settings_wiring.h"
#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_doc.h"
#include "main/settings/ui/setting_tab.h"
#include "main/search/issue.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/view/selection_lookups.h"
#include "main/view/ui/dummy_view.h"
#include "platform/instance/instance_registry.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kNoConversionHints = Qt::ImhPreferLatin | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText;

}  // namespace

CNaviSpace::CNaviSpace(CMainFrame& frame) : frame_(frame) {
    env.textbook_selected = [this] {
        auto* pane = qobject_cast<CSearchMain*>(frame_.search_window());
        return pane && pane->book_page() && !pane->book_page()->engine().CollectCheckedBooks().empty();
    };
    // Problems the search window only loaded have entries too: the problems
    // of the worksheet tree (a problem under a print) count, and those
    // placed on the built worksheet.
    env.problems_set = [this] {
        if (auto* pane = qobject_cast<CSearchMain*>(frame_.search_window())) {
            int32_t large = 0;
            worksheet_snapshot(pane->quest_page()->problem_page()->model(), large);
            if (large > 0) return true;
        }
        return HasProblemsInWorksheet(frame_.problems()) == 1;
    };
    // The number of live instances, this one included (the session's own
    // count only says whether others run).
    env.running_instances = [this] {
        const auto& folder = frame_.session().runtime_folder;
        return folder.empty() ? 1 : std::max(1, int(list_running_instances(folder).size()));
    };
    env.shift_held = [] { return (QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0; };
    buttons.check_only(CMD_MODE_PROBLEM_SELECTION);
}

void CNaviSpace::clear_undo() {
    frame_.edit().commands().ClearUndo();
}

// The caret goes and typing stops; the view redraws without it.
void CNaviSpace::hide_caret() {
    DummyView& v = *frame_.view();
    v.m_bEditEnabled = 0;
    v.context().caret_rec = caret_pos();
    v.context().anchor_rec = caret_pos();
    v.update();
}

void CNaviSpace::SetInputMethodMode(bool native) {
    DummyView& v = *frame_.view();
    v.setInputMethodHints(native ? Qt::ImhNone : Qt::InputMethodHints(kNoConversionHints));
    if (QWidget* w = QApplication::focusWidget(); w == &v) QGuiApplication::inputMethod()->update(Qt::ImHints);
}

void CNaviSpace::ShowSearchPane() {
    DummyView& v = *frame_.view();
    splitex* s = frame_.splitter();
    if (!s) return;
    if (v.full_width) {
        if (s->column_count() > 1) s->HideColumn();
        return;
    }
    if (s->column_count() > 1) s->HideColumn();
    s->ShowColumn();
}

void CNaviSpace::ShowButtons() {
    const std::filesystem::path folder = frame_.session().program_folder / "image" / "ui";
    for (int bar : {515, 523})
        if (QToolBar* b = frame_.bar(bar))
            for (QAction* a : b->actions()) {
                const int id = a->data().toInt();
                if (std::find(mode_buttons().begin(), mode_buttons().end(), id) == mode_buttons().end()) continue;
                const bool on = buttons.is_checked(id);
                const std::string image = mode_button_image(id, on);
                a->setCheckable(true);
                a->setChecked(on);
                if (a->property("image").toString().toStdString() != image) {
                    a->setProperty("image", QString::fromStdString(image));
                    const QString file = QString::fromStdString((folder / image).string());
                    const QString plain = QString::fromStdString((folder / mode_button_image(id, false)).string());
                    if (QFile::exists(file)) a->setIcon(QIcon(file));
                    else if (QFile::exists(plain)) a->setIcon(QIcon(plain));
                }
            }
}

// --- The switches.

int CNaviSpace::EnterProblemSelection() {
    DummyView& v = *frame_.view();
    VarnoSettings& s = frame_.session().settings;
    if (v.display_state() == 2 || v.display_state() == 3) v.UpdateStatusBar(u"");
    if (s.CurrentView == 3) s.CurrentView = 2;
    clear_undo();
    if (v.work_mode == WORK_MODE_ANSWER_SHEET || (v.work_mode != WORK_MODE_PROBLEM_SELECTION && v.m_bEditEnabled))
        v.full_width = 0;
    if (DummyView::busy) return 0;
    if (v.work_mode == WORK_MODE_PROBLEM_SELECTION && v.search_link_state == 1) return 0;
    switch (v.work_mode) {
        case WORK_MODE_PRINT_EDIT:
        case WORK_MODE_ANSWER_SHEET:
            hide_caret();
            v.m_bRebuildNeeded = 1;
            break;
        case WORK_MODE_PRINT_SETTINGS:
            if (!LeavePrintSettings()) return 0;
            v.RebuildWorksheetTree();
            break;
        default: break;
    }
    ShowSearchPane();
    v.work_mode = WORK_MODE_PROBLEM_SELECTION;
    v.search_link_state = 2;
    v.update();
    frame_.print_settings().FillStyleSelector();
    SetInputMethodMode(false);
    return 1;
}

int CNaviSpace::EnterPrintEdit() {
    DummyView& v = *frame_.view();
    if (DummyView::busy) return 0;
    if (!v.m_bDocumentOpened && !(env.textbook_selected && env.textbook_selected())) {
        if (!quiet_) ShowMessage(178);
        return 0;
    }
    bool from_sheet = false;
    if (v.work_mode == WORK_MODE_PRINT_SETTINGS) {
        if (!LeavePrintSettings()) return 0;
        frame_.print_settings().FillStyleSelector();
    } else {
        if (v.work_mode == WORK_MODE_PRINT_EDIT) return 0;
        if (v.display_state() == 1) {
            ShowMessage(64);
            return 0;
        }
        VarnoSettings& s = frame_.session().settings;
        from_sheet = s.CurrentView == 3 || v.work_mode == WORK_MODE_ANSWER_SHEET;
        if (s.CurrentView == 3) s.CurrentView = 2;
    }
    clear_undo();
    v.full_width = 1;
    v.m_bEditEnabled = 1;
    ShowSearchPane();
    v.search_link_state = 2;
    v.work_mode = WORK_MODE_PRINT_EDIT;
    v.m_bRebuildNeeded = 1;
    if (from_sheet) RestoreCaretAfterAnswerSheet();
    v.update();
    SetInputMethodMode(true);
    v.PrepareFormulaControl();
    return 1;
}

int CNaviSpace::EnterPrintSettings() {
    DummyView& v = *frame_.view();
    VarnoSettings& s = frame_.session().settings;
    const bool from_sheet = s.CurrentView == 3;
    if (from_sheet) s.CurrentView = 2;
    clear_undo();
    if (DummyView::busy) return 0;
    const int r = BeginPrintSettings();
    if (!r && from_sheet) s.CurrentView = 3;
    if (r) v.UpdateStatusBar(u"");
    return r;
}

int CNaviSpace::BeginPrintSettings() {
    DummyView& v = *frame_.view();
    if (v.work_mode == WORK_MODE_PRINT_EDIT && ShowMessage(76, MSG_OK_CANCEL) != ANSWER_OK) return 0;
    if (v.work_mode == WORK_MODE_ANSWER_SHEET) {
        ShowMessage(283);
        return 0;
    }
    if (v.work_mode == WORK_MODE_PRINT_EDIT || v.work_mode == WORK_MODE_PRINT_SETTINGS) hide_caret();
    v.full_width = 0;
    ShowSearchPane();
    if (v.work_mode != WORK_MODE_PRINT_SETTINGS) {
        frame_.session().settings.CurrentView = 2;
        v.work_mode = WORK_MODE_PRINT_SETTINGS;
        v.m_bRebuildNeeded = 1;
    }
    std::string msg;
    copy_varno_style(v.edited_style(), v.document_style(), msg);
    copy_varno_style(v.saved_style(), v.document_style(), msg);
    print_settings_wiring& ps = frame_.print_settings();
    ps.ShowSettingPane(true);
    if (SettingTab* tab = ps.tab()) {
        // The view shows answers and explanations exactly when the edited
        // style prints them.
        style_pages_env& e = ps.style_env();
        if (e.show_answers) e.show_answers(v.edited_style().show_kotae == 1);
        if (e.show_explanations) e.show_explanations(v.edited_style().show_kaisetsu == 1);
        tab->FillStyleList(v.edited_style().name);
        tab->ShowStyles();
    }
    v.update();
    return 1;
}

int CNaviSpace::LeavePrintSettings() {
    DummyView& v = *frame_.view();
    print_settings_wiring& ps = frame_.print_settings();
    // A margin field that holds no number keeps the teacher in the pane.
    if (SettingTab* tab = ps.tab(); tab && !tab->basic()->ValidateMargins()) return 0;
    clear_undo();
    if (compare_varno_style(v.edited_style(), v.document_style()) != 0) {
        const int answer = ShowMessage(18, MSG_YES_NO_CANCEL);
        if (answer == ANSWER_CANCEL) return 0;
        if (answer == ANSWER_YES) {
            ApplyStyleSettings();
            v.RebuildPrint("", "", v.display_state(), v.document_style());
            ps.ShowSettingPane(false);
            return 1;
        }
        std::string msg;
        copy_varno_style(v.edited_style(), v.document_style(), msg);
        copy_varno_style(v.saved_style(), v.document_style(), msg);
        if (SettingTab* tab = ps.tab()) tab->ShowStyles();
        // The worksheet was composed with the discarded style.
        v.m_bRebuildNeeded = 1;
    }
    v.pending_start().pending = 0;
    ps.ShowSettingPane(false);
    return 1;
}

void CNaviSpace::ApplyStyleSettings() {
    DummyView& v = *frame_.view();
    std::string msg;
    copy_varno_style(v.document_style(), v.edited_style(), msg);
    copy_varno_style(v.saved_style(), v.edited_style(), msg);
    frame_.session().m_bStyleDirty = 0;
    v.pending_start().pending = 0;
    // Every answer print follows the new style; the sheets the teacher
    // edited stay as they are.
    print_settings_wiring& ps = frame_.print_settings();
    const PrintTable& table = frame_.session().m_PrintTable;
    for (int32_t i = 0; i < table.count; ++i) ps.MarkAnswerPrintItem(table.records[std::size_t(i)].print_id);
    ps.RebuildAnswerPrintItems();
}

int CNaviSpace::ApplyChangedStyle() {
    DummyView& v = *frame_.view();
    if (compare_varno_style(v.document_style(), v.edited_style()) == 0) return 1;
    const int answer = ShowMessage(18, MSG_YES_NO_CANCEL);
    if (answer == ANSWER_CANCEL) return 0;
    if (answer == ANSWER_YES) {
        ApplyStyleSettings();
        v.RebuildPrint("", "", v.display_state(), v.document_style());
    }
    return 1;
}

int CNaviSpace::EnterAnswerSheetEdit() {
    DummyView& v = *frame_.view();
    if (v.display_state() == 1) {
        ShowMessage(438);
        return 0;
    }
    if (!v.document_text() || v.document_text()->empty() || !(env.problems_set && env.problems_set())) {
        ShowMessage(369);
        return 0;
    }
    if (DummyView::busy) return 0;
    if (v.work_mode == WORK_MODE_ANSWER_SHEET) return 0;
    // The print that holds the caret (else the first), its answer heads
    // remembered for the way back, the print selector and the bar.
    print_settings_wiring& ps = frame_.print_settings();
    PrintTable& table = frame_.session().m_PrintTable;
    if (table.count == 0) {
        print_table_env env;
        env.document_style = &v.document_style();
        env.work_folder = process_work_folder(frame_.session().work_root);
        AddPrint(u"", table, true, true, false, env);
    }
    int32_t index = 0;
    if (v.m_bEditEnabled && !FindPrintAtCaret(frame_.edit().document(), index)) index = 0;
    RememberAnswerPrintHeads();
    ps.FillPrintSelector(index);
    ps.LoadPrintIntoBar(index);
    ps.ApplySelectedPrintStyle();
    if (index < table.count) v.UpdateStatusBar(SjisToWideString(table.records[std::size_t(index)].print_name));
    if (v.work_mode == WORK_MODE_PRINT_SETTINGS) {
        if (!LeavePrintSettings()) return 0;
        v.RebuildWorksheetTree();
    }
    if (v.work_mode == WORK_MODE_PRINT_EDIT) hide_caret();
    v.m_bEditEnabled = 1;
    clear_undo();
    v.full_width = 1;
    ShowSearchPane();
    v.m_bRebuildNeeded = 1;
    v.work_mode = WORK_MODE_ANSWER_SHEET;
    frame_.session().settings.CurrentView = 3;
    v.update();
    SetInputMethodMode(false);
    v.PrepareFormulaControl();
    return 1;
}

int CNaviSpace::EnterUserProblemManagement() {
    if (env.running_instances && env.running_instances() > 1) {
        ShowMessage(394);
        return 0;
    }
    if (env.problems_set && env.problems_set()) {
        ShowMessage(393);
        return 0;
    }
    SwitchToUserProblemMode();
    return 1;
}

void CNaviSpace::SwitchToUserProblemMode() {
    DummyView& v = *frame_.view();
    if (v.work_mode == WORK_MODE_MYDB) return;
    if (v.full_width) {
        v.full_width = 0;
        hide_caret();
    }
    frame_.session().settings.CurrentView = 1;
    v.m_bRebuildNeeded = 1;
    v.work_mode = WORK_MODE_MYDB;
    frame_.ApplyRecentFilesRule();
    SetInputMethodMode(false);
    ShowSearchPane();
    if (env.work_mode_changed) env.work_mode_changed();
    v.update();
}

int CNaviSpace::OpenDatabaseManagement() {
    if (env.running_instances && env.running_instances() > 1) {
        ShowMessage(248);
        return 0;
    }
    if ((env.textbook_selected && env.textbook_selected()) || (env.problems_set && env.problems_set())) {
        ShowMessage(163);
        return 0;
    }
    return env.open_database_management ? env.open_database_management() : 0;
}

int CNaviSpace::ShowHelp() {
    if (DummyView::busy || (env.shift_held && env.shift_held())) return 0;
    frame_.OnHelpIndex();
    return 1;
}

// --- The answer-print arrays: per print the head the caret goes back to
// after answer-sheet editing.

void CNaviSpace::RememberAnswerPrintHeads() {
    DummyView& v = *frame_.view();
    const fcmini_ctx& ctx = v.context();
    answer_heads_.assign(std::size_t(frame_.session().m_PrintTable.count), answer_print_head{});
    std::size_t print = 0;
    // The frame number of the caret's frame.
    const int32_t caret_frame = ctx.caret_rec.seg > 0 && ctx.caret_rec.seg < ctx.seg_count
                                    ? ctx.segs[std::size_t(ctx.caret_rec.seg)].owner_frame
                                    : -1;
    // The all-answers heading behind a print's head (its questions, then
    // their answers) belongs to that print; one without a head before it
    // heads a print of its own.
    bool after_head = false;
    for (int i = 1; i < ctx.seg_count && print < answer_heads_.size(); ++i) {
        const fseg& g = ctx.segs[std::size_t(i)];
        if (g.kind != FSEG_FRAME) continue;
        if (g.frame.frame_type != FRAME_PTHEADER && g.frame.frame_type != FRAME_ZENKAITO) continue;
        if (g.frame.continued) continue;
        const bool heading = g.frame.frame_type == FRAME_ZENKAITO;
        if (heading && after_head) {
            after_head = false;
            continue;
        }
        after_head = !heading;
        answer_print_head& h = answer_heads_[print++];
        h.frame_id = g.frame.frame_no;
        h.segment = i;
        h.caret_inside = caret_frame > 0 && caret_frame == g.frame.frame_no;
        if (h.caret_inside) h.caret = ctx.caret_rec;
    }
}

void CNaviSpace::RestoreCaretAfterAnswerSheet() {
    DummyView& v = *frame_.view();
    const int32_t index = [&] {
        const PrintTable& t = frame_.session().m_PrintTable;
        for (int32_t i = 0; i < t.count; ++i)
            if (t.records[std::size_t(i)].print_id == v.selected_print_id()) return i;
        return 0;
    }();
    // The worksheet composed again as it was, then the caret at the head
    // of the print the teacher was editing the answer sheet of.
    v.RebuildPrint("", "", 2, v.document_style());
    v.m_bRebuildNeeded = 0;
    if (std::size_t(index) >= answer_heads_.size()) return;
    const answer_print_head& h = answer_heads_[std::size_t(index)];
    fcmini_ctx& ctx = v.context();
    if (h.segment <= 0 || h.segment >= ctx.seg_count) return;
    if (h.caret_inside) ctx.caret_rec = h.caret;
    else caret_place(ctx.caret_rec, ctx, h.segment + 1, 1);
    ctx.anchor_rec = caret_pos();
}

// --- The commands.

bool CNaviSpace::refused_in_own_problems() {
    DummyView& v = *frame_.view();
    if (v.work_mode == WORK_MODE_MYDB && v.display_state() == 2) {
        ShowMessage(423);
        return true;
    }
    return false;
}

void CNaviSpace::momentary(int id, const std::function<int()>& body) {
    const int noted = buttons.noted(id);
    buttons.check_only(id);
    ShowButtons();
    if (body) body();
    buttons.release(id);
    if (noted) buttons.check_only(noted);
    ShowButtons();
}

void CNaviSpace::OnModeCommand(int id) {
    DummyView& v = *frame_.view();
    if (id == CMD_MODE_HELP) {
        momentary(id, [this] { return ShowHelp(); });
        return;
    }
    // The recent files follow the mode before and after the switch.
    frame_.ApplyRecentFilesRule();
    struct after {
        CMainFrame& f;
        ~after() { f.ApplyRecentFilesRule(); }
    } recent{frame_};
    if (refused_in_own_problems()) return;
    if (id == CMD_MODE_DATABASE) {
        momentary(id, [this] { return OpenDatabaseManagement(); });
        return;
    }
    v.context().full_recompose = 1;
    int done = 0;
    switch (id) {
        case CMD_MODE_PROBLEM_SELECTION: done = EnterProblemSelection(); break;
        case CMD_MODE_PRINT_EDIT:
            if (v.work_mode == WORK_MODE_MYDB) {
                ShowMessage(428);
                return;
            }
            if (frame_.session().m_bStartInPrintEdit) v.OnShowPrintView();
            done = v.work_mode == WORK_MODE_PRINT_EDIT ? 1 : EnterPrintEdit();
            break;
        case CMD_MODE_PRINT_SETTINGS:
            if (v.m_bRebuildNeeded) return;
            done = v.work_mode == WORK_MODE_PRINT_SETTINGS ? 1 : EnterPrintSettings();
            break;
        case CMD_MODE_ANSWER_SHEET:
            if (v.work_mode == WORK_MODE_MYDB) {
                ShowMessage(428);
                return;
            }
            done = v.work_mode == WORK_MODE_ANSWER_SHEET ? 1 : EnterAnswerSheetEdit();
            break;
        case CMD_MODE_PRINT:
            if (v.work_mode == WORK_MODE_MYDB) {
                ShowMessage(428);
                return;
            }
            momentary(id, [this] {
                return DummyView::busy || !env.print_worksheet ? 0 : env.print_worksheet();
            });
            return;
        case CMD_MODE_MYDB: done = EnterUserProblemManagement(); break;
        default: return;
    }
    if (env.work_mode_changed) env.work_mode_changed();
    if (!done) return;
    buttons.check_only(id);
    ShowButtons();
}

void CNaviSpace::ShowViewInSearch(int32_t display) {
    DummyView& v = *frame_.view();
    if (DummyView::busy) return;
    v.m_bEditEnabled = 0;
    frame_.session().settings.CurrentView = display;
    v.m_bRebuildNeeded = 1;
    v.update();
}

void CNaviSpace::StartInPrintEdit() {
    quiet_ = 1;
    OnModeCommand(CMD_MODE_PRINT_EDIT);
    quiet_ = 0;
}

void CNaviSpace::attach() {
    command_table& t = frame_.commands();
    for (int id : mode_buttons()) t.add(id, ROUTE_FRAME, [this](int i) { OnModeCommand(i); });
    t.add(CMD_FILE_PRINT_SETUP, ROUTE_FRAME, [this](int) { OnModeCommand(CMD_MODE_PRINT_SETTINGS); });
    // The View menu's bar toggles: each inverts its visibility flag, shows
    // or hides its bar and checks its item; the answer-field settings bar
    // only in answer-sheet editing.
    struct toggle {
        int command, bar;
        int32_t VarnoSettings::*flag;
    };
    static const toggle toggles[] = {
        {CMD_VIEW_TOOLBAR_FONT, 193, &VarnoSettings::ToolFontViewFlg},
        {CMD_VIEW_TOOLBAR_PARAGRAPH, 225, &VarnoSettings::ToolLayoutViewFlg},
        {CMD_VIEW_TOOLBAR_TABLE, 649, &VarnoSettings::ToolTableViewFlg},
        {CMD_VIEW_TOOLBAR_ANSWER, 631, &VarnoSettings::ToolAnswerViewFlg},
        {CMD_VIEW_TOOLBAR_ANSWER_SETTINGS, 646, &VarnoSettings::ToolAnswercolumn},
        {CMD_VIEW_TOOLBAR_STANDARD, 703, &VarnoSettings::ToolStandardViewFlg},
        {CMD_VIEW_TOOLBAR_EDIT, 705, &VarnoSettings::ToolInsertViewFlg},
    };
    for (const toggle& g : toggles) {
        t.add(
            g.command, ROUTE_FRAME,
            [this, g](int) {
                int32_t& flag = frame_.session().settings.*g.flag;
                flag = flag == 1 ? 0 : 1;
                frame_.set_bar_visible(g.bar, flag == 1);
            },
            [this, g](int id, command_state& s) {
                s.check = frame_.session().settings.*g.flag == 1 ? 1 : 0;
                s.enabled = id != CMD_VIEW_TOOLBAR_ANSWER_SETTINGS || frame_.view()->work_mode == WORK_MODE_ANSWER_SHEET;
            });
    }
    // The view switches of a problem search for insertion.
    t.add(CMD_SEARCH_SHOW_PROBLEM, ROUTE_FRAME, [this](int) { ShowViewInSearch(1); });
    t.add(CMD_SEARCH_SHOW_EDIT, ROUTE_FRAME, [this](int) { ShowViewInSearch(2); });
    t.add(CMD_SEARCH_BACK_TO_EDIT, ROUTE_FRAME, [this](int) {
        if (env.end_insert_search) env.end_insert_search();
    });
    // The answer-field commands and the paragraph properties: their enable
    // rules (their bodies come with the block operations and the
    // formatting dialogs).
    for (int id : {33257, 33258, 33259, 33260, 33261, 33081})
        t.add(id, ROUTE_FRAME, {}, [this](int i, command_state& s) {
            DummyView& v = *frame_.view();
            answer_rule_input in;
            in.editing = v.m_bEditEnabled != 0;
            in.display_state = v.display_state();
            in.flags = &v.caret_flags;
            s.enabled = AnswerCommandEnabled(i, in, v.context());
        });
    ShowButtons();
    SetInputMethodMode(false);
}
