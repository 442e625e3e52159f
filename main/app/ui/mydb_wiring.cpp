#include "main/app/ui/mydb_wiring.h"

#include <QCoreApplication>
#include <QPointer>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "main/app/answer_sheet_rules.h"
#include "main/app/clipboard_commands.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/ui/edit_wiring.h"
#include "main/compose/caret_stops.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/navi_space.h"
#include "main/document/print_doc.h"
#include "main/document/problem_lookups.h"
#include "main/compose/part_paths.h"
#include "main/mydb/last_values.h"
#include "main/mydb/manage_list.h"
#include "main/mydb/package_format.h"
#include "main/mydb/quest_replace.h"
#include "main/mydb/ui/manage_window.h"
#include "main/mydb/ui/property_sheet.h"
#include "main/search/quest_main.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/view/ui/dummy_view.h"
#include "main/view/view_parts.h"
#include "main/app/app_folders.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// The problem id of the frame that owns segment n, or -1.
int32_t problem_of_segment(const fcmini_ctx& ctx, int n) {
    const int f = FindOwnerFrameSegment(ctx, n);
    if (f < 0 || f >= ctx.seg_count || std::size_t(f) >= ctx.segs.size()) return -1;
    return ctx.segs[std::size_t(f)].frame.mondai_id;
}

}  // namespace

int IsSelectionAcrossProblems(const fcmini_ctx& ctx) {
    if (!caret_has_selection(ctx)) return 0;
    const int32_t a = problem_of_segment(ctx, ctx.anchor_rec.seg), b = problem_of_segment(ctx, ctx.caret_rec.seg);
    return a >= 0 && b >= 0 && a != b ? 1 : 0;
}

mydb_wiring::mydb_wiring(CMainFrame& frame) : QObject(&frame), frame_(frame) {
    app_session& s = frame_.session();
    LoadLastMydbQuest(s.mydb.last, s.settings);
}

void mydb_wiring::attach(command_table& t) {
    t.add(CMD_REGISTER_MYDB, ROUTE_FRAME, [this](int) { OnRegisterToMydb(); },
          [this](int, command_state& s) { s.enabled = register_enabled(); });
    t.add(CMD_MYDB_MANAGE, ROUTE_FRAME, [this](int) { OnMydbManage(); },
          [this](int, command_state& s) { s.enabled = manage_enabled(); });
    frame_.navi().env.work_mode_changed = [this] { follow_work_mode(); };
    attach_edit_hooks();
}

void mydb_wiring::attach_edit_hooks() {
    mydb_edit_hooks& h = frame_.view()->host().mydb;
    h.chosen = [this](std::string& id, int32_t& sub_count) {
        const mydb_registration& m = frame_.session().mydb;
        if (!m.current || m.current->QuestID.empty()) return false;
        id = m.current->QuestID;
        sub_count = m.current->MinorQuestNum;
        return true;
    };
    h.has_undo = [this] { return frame_.edit().commands().CanUndo(); };
    h.clear_undo = [this] { frame_.edit().commands().ClearUndo(); };
    h.register_edit = [this] { return register_edit(); };
    h.input_method = [this](bool native) { frame_.navi().SetInputMethodMode(native); };
    h.edit_begun = [this] {
        auto* pane = qobject_cast<CSearchMain*>(frame_.search_window());
        const std::optional<std::string>& shown = frame_.view()->document_text();
        if (!pane) return;
        if (shown) pane->quest_page()->problem_page()->RebuildFromDocument(*shown);
        pane->update();
    };
    h.edit_ended = [this](int32_t entry) {
        if (auto* pane = qobject_cast<CSearchMain*>(frame_.search_window())) {
            CQuestProblem* page = pane->quest_page()->problem_page();
            page->model().DeleteAllItems();
            page->RestoreTreeState();
        }
        // The problem view shows the problem as its file holds it now.
        ReloadMydbQuestFrames(frame_.problems(), entry, frame_.session().data_root);
    };
}

int mydb_wiring::register_edit() {
    // The sheet is not shown: its object runs the update alone.
    CMydbQuestProperty sheet(sheet_env(1), &frame_);
    return sheet.UpdateEditedQuest();
}

bool mydb_wiring::register_enabled() const {
    const DummyView* v = frame_.view();
    if (!v || v->display_state() != 2 || v->work_mode == WORK_MODE_MYDB) return false;
    const fcmini_ctx& ctx = frame_.context();
    if (ctx.seg_count <= 0) return false;
    // Problem blocks only: not the print title, a text block or a break.
    switch (CaretFrameType(ctx)) {
        case 0:
        case 4:
        case 19:
        case 20: return false;
        default: break;
    }
    return problem_of_segment(ctx, ctx.caret_rec.seg) >= 0 && IsSelectionAcrossProblems(ctx) == 0;
}

bool mydb_wiring::manage_enabled() const {
    const DummyView* v = frame_.view();
    if (v && v->work_mode == WORK_MODE_MYDB && v->display_state() == 2) return false;
    // Another instance of the program runs (the count says only whether).
    if (frame_.session().running_instances() != 0) return false;
    auto* pane = qobject_cast<CSearchMain*>(frame_.search_window());
    if (!pane) return true;
    // A worksheet with problems: the tree's root has a print with a child.
    const worksheet_tree& tree = pane->quest_page()->problem_page()->model();
    const tree_handle root = tree.GetRootItem();
    for (tree_handle p = root == kTreeNone ? kTreeNone : tree.GetChildItem(root); p != kTreeNone;
         p = tree.GetNextSiblingItem(p))
        if (tree.GetChildItem(p) != kTreeNone) return false;
    return true;
}

mydb_sheet_env mydb_wiring::sheet_env(int32_t mode) {
    app_session& s = frame_.session();
    s.mydb.mode = mode;
    DummyView& view = *frame_.view();
    auto* pane = qobject_cast<CSearchMain*>(frame_.search_window());
    mydb_sheet_env env;
    env.session = &s.mydb;
    env.options_file = s.program_folder / "style" / "options.lst";
    env.save.data_root = s.data_root;
    env.save.work = process_work_folder(s.work_root);
    env.save.problems = &frame_.problems();
    env.save.prints = &s.m_PrintTable;
    env.save.ctx = &frame_.context();
    // The builder works on a copy of the style: the teacher's output
    // switches stay as they are.
    env.save.build = [&view](const output_settings& o, std::string& document, std::string& msg) {
        varno_style style = view.document_style();
        style.show_mondai = o.show_mondai;
        style.show_kotae = o.show_kotae;
        style.show_kaisetsu = o.show_kaisetsu;
        style.order = o.order;
        return view.BuildWorksheetText(document, style, msg);
    };
    if (pane) env.tree = &pane->quest_page()->problem_page()->model();
    env.problems = &frame_.problems();
    env.order = view.document_style().order;
    // The view's working copy of the edited problem's parts.
    env.problem_parts_folder = [this](std::string_view id) {
        part_path_view paths;
        paths.work_mode = WORK_MODE_MYDB;
        paths.problems = &frame_.problems();
        paths.mydb_edit = 1;
        return MakeProblemPartsFolderPath(frame_.context(), paths, digits_number(id));
    };
    if (mode == 2)
        env.registered = [this](quest_register& reg) {
            StoreLastMydbQuest(frame_.session().mydb.last, frame_.session().settings);
            put_into_worksheet(reg);
        };
    else
        // The edited texts also go into the problem's entry, which the
        // preview and a later registration read.
        env.registered = [this](quest_register&) {
            app_session& s = frame_.session();
            if (!s.mydb.current) return;
            const int32_t index = find_mondai(frame_.problems(), s.mydb.current->QuestID);
            if (index >= 0) CopyMydbQuestInfo(frame_.problems().entries[std::size_t(index)].mydb, *s.mydb.current);
        };
    return env;
}

void mydb_wiring::OnRegisterToMydb() {
    DummyView& view = *frame_.view();
    // The block at the caret, where the caret goes back after the
    // registration rewrote the worksheet.
    const fcmini_ctx& ctx = frame_.context();
    const int32_t at = ctx.caret_rec.seg;
    registered_block_ = at >= 0 && at < ctx.seg_count ? ctx.segs[std::size_t(at)].owner_frame : 0;
    block_placement_due_ = false;
    worksheet_took_problem_ = false;
    CMydbQuestProperty sheet(sheet_env(2), &frame_);
    sheet_ = &sheet;
    const QPointer<DummyView> shown(&view);
    sheet.exec();
    sheet_ = nullptr;
    if (!shown) return;
    // Cancelled, or refused before the worksheet took the problem: the
    // worksheet is as it was, and is not built again from its problems,
    // which would start its undo history anew.
    if (!worksheet_took_problem_) return;
    // The registered problem's frames carry their new ids, which the caret's
    // own restoration cannot find: the rebuild puts it into the block again.
    if (block_placement_due_) {
        view.restore_state.placement_block = registered_block_;
        view.restore_state.placement_pending = 1;
        block_placement_due_ = false;
    }
    view.m_bRebuildNeeded = 1;
    view.update();
}

void mydb_wiring::put_into_worksheet(quest_register& reg) {
    app_session& s = frame_.session();
    auto* pane = qobject_cast<CSearchMain*>(frame_.search_window());
    CQuestProblem* page = pane ? pane->quest_page()->problem_page() : nullptr;
    tagFcminiMydbQuestInfo& record = s.mydb.current_record();
    quest_replace_env env;
    env.data_root = s.data_root;
    env.problems = &frame_.problems();
    env.tree = page ? &page->model() : nullptr;
    env.search = pane ? &pane->state() : nullptr;
    env.process_folder = process_work_folder(s.work_root);
    const int32_t index =
        ReplaceWorksheetProblem(env, reg.sheet.written.source_number, reg.sheet.written.new_number, record);
    if (index >= 0) CopyMydbQuestInfo(frame_.problems().entries[std::size_t(index)].mydb, record);
    // The worksheet as it is, the registered problem's ids and the names of
    // its parts rewritten, is the document: the new problem stands in the
    // old one's place and nothing else changes (the breaks and sources the
    // problem file left out stay in the worksheet, its prints and other
    // problems included).
    edit_wiring& edit = frame_.edit();
    std::string document = edit.document().m_xmlText ? *edit.document().m_xmlText
                                                      : ucs2_to_utf8(reg.sheet.written.document);
    if (edit.document().m_xmlText) {
        char from[16], to[16];
        std::snprintf(from, sizeof from, "%08d", reg.sheet.written.source_number);
        std::snprintf(to, sizeof to, "%08d", reg.sheet.written.new_number);
        RenameProblemId(document, from, to);
    }
    edit.commands().ApplyEdit(document, 0);
    if (page) {
        page->UpdateItemLabels();
        page->UpdateProblemTree(1);
        edit.document().m_workingState.tree.LoadFromTree(page->model(), frame_.problems());
    }
    // A fresh history starting from the worksheet with the own problem.
    edit.commands().ClearUndo();
    frame_.view()->OnShowPrintView();
    block_placement_due_ = registered_block_ > 0;
    worksheet_took_problem_ = true;
}

void mydb_wiring::OnMydbManage() {
    frame_.session().mydb.mode = 1;
    CNaviSpace& navi = frame_.navi();
    navi.SwitchToUserProblemMode();
    navi.buttons.check_only(CMD_MODE_MYDB);
    navi.ShowButtons();
}

QWidget* mydb_wiring::make_pane(QWidget* parent) {
    app_session& s = frame_.session();
    auto* pane = qobject_cast<CSearchMain*>(frame_.search_window());
    mydb_manage_env env;
    env.session = &s.mydb;
    env.data_root = s.data_root;
    env.process = process_work_folder(s.work_root);
    env.problems = &frame_.problems();
    env.search = pane ? &pane->state() : nullptr;
    // The status bar's progress runs from 0 to 100; the window paints
    // meanwhile and the teacher's input waits.
    auto position = std::make_shared<int>(0);
    env.progress.set = [this, position](int p) {
        if (p == 0) {
            frame_.SetProgressRange(100);
            frame_.StepProgress(-100);
            *position = 0;
        }
        frame_.StepProgress(p - *position);
        *position = p;
    };
    env.progress.step = [this, position](int d) {
        frame_.StepProgress(d);
        *position += d;
    };
    env.progress.pump = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    env.preview = [this](int32_t index) { preview(index); };
    env.rebuild_view = [this] {
        DummyView& v = *frame_.view();
        v.current_problem_item = -1;
        v.m_bRebuildNeeded = 1;
        v.update();
    };
    env.sheet_env = [this] { return sheet_env(1); };
    env.edit = [this] { frame_.view()->OnUserProblemEdit(); };
    env.alt_ctrl_held = [this] {
        if (alt_ctrl_held) return alt_ctrl_held();
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        return (m & Qt::AltModifier) && (m & Qt::ControlModifier);
    };
    env.choose_export_path = [this] {
        if (choose_export_path) return choose_export_path();
        return QFileDialog::getSaveFileName(&frame_, QString(), QDir::homePath(), QString::fromUtf8(kPackageFilter));
    };
    env.choose_import_path = [this] {
        if (choose_import_path) return choose_import_path();
        return QFileDialog::getOpenFileName(&frame_, QString(), QDir::homePath(), QString::fromUtf8(kPackageFilter));
    };
    manage_ = new CMydbQuestManage(env, parent);
    return manage_;
}

void mydb_wiring::pane_returned(QWidget* pane) {
    if (auto* m = qobject_cast<CMydbQuestManage*>(pane)) m->ResetMydbManage();
}

void mydb_wiring::follow_work_mode() {
    auto* pane = qobject_cast<CSearchMain*>(frame_.search_window());
    if (!pane || !frame_.view()) return;
    pane->ShowMydbPane(frame_.view()->work_mode == WORK_MODE_MYDB);
}

void mydb_wiring::preview(int32_t index) {
    DummyView& v = *frame_.view();
    v.current_problem_item = index < 0 ? -1 : index * 1000;
    if (index < 0) return;
    // The problem's parts into the work folder first: a later session's
    // work folder has none of them, and a formula or figure without its
    // part cannot be composed.
    const mondai_array& problems = frame_.problems();
    if (std::size_t(index) < problems.entries.size()) {
        std::string msg;
        if (prepare_user_parts(frame_.session().data_root, process_work_folder(frame_.session().work_root),
                               std::string(kOwnBookId), problems.entries[std::size_t(index)].id, msg) < 0)
            ShowMessageText(msg);
    }
    frame_.session().settings.CurrentView = 1;
    v.m_bRebuildNeeded = 1;
    v.update();
}
