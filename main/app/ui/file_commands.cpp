#include "main/app/ui/file_commands.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <charconv>
#include <functional>
#include <set>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QUrl>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/docx_export.h"
#include "main/app/file_paths.h"
#include "main/app/issue_history.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/qt_translations.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/print_job.h"
#include "main/app/ui/window_title.h"
#include "main/builder/worksheet_repair.h"
#include "main/compose/fonts.h"
#include "main/compose/layout_access.h"
#include "main/document/package_files.h"
#include "main/document/print_doc.h"
#include "main/pdf/output_pdf.h"
#include "main/search/issue.h"
#include "main/text/messages.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/search_pane.h"
#include "main/search/worksheet_tree_view.h"
#include "main/view/page_fonts.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_font_engine.h"
#include "main/view/print_paths.h"
#include "main/view/ui/dummy_view.h"
#include "platform/files/file_io.h"
#include "platform/instance/instance_registry.h"
#include "platform/instance/program_start.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

// A converter that ended with another code than 0: the teacher learns that
// no docx file was made.
constexpr const char* kDocxConverterFailedText =
    "docX変換ツールがエラーで終了しました。docXファイルは作成されていません。（終了コード %d）";
constexpr const char* kDocxWaitText = "docXファイルを作成しています…";

namespace {

// "VARNOファイル(*.vnus)|*.vnus|…|" as a Qt filter list.
QString qt_filter(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) out << parts[i];
    return out.join(";;");
}

std::string ask_open(const std::string& filter) {
    if (FileDialogHooks().open_file) return FileDialogHooks().open_file(filter);
    QFileDialog dlg(nullptr, {}, file_dialog_start_folder(), qt_filter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // The automatic backups are hidden files (".name.vnbk"): the dialog is
    // the program's own, so that the backup filter can list hidden files.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    const QDir::Filters plain = dlg.filter() & ~QDir::Hidden;
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, plain](const QString& chosen) {
        dlg.setFilter(chosen.contains("*.vnbk") ? plain | QDir::Hidden : plain);
    });
    QString path;
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) path = dlg.selectedFiles().front();
    remember_file_dialog_choice(path);
    return path.toStdString();
}

// The save and export dialogs start in the worksheet's folder with its own
// name (a backup's name without its leading "."); a worksheet without a file
// starts as 無題 where the last dialog was.
std::string ask_save(const std::string& filter, const std::string& suffix, const fs::path& worksheet) {
    std::string path;
    if (FileDialogHooks().save_file) {
        path = FileDialogHooks().save_file(filter, suffix);
    } else {
        QString folder = file_dialog_start_folder();
        QString name = "無題";
        if (!worksheet.empty() && path_kind_nofollow(worksheet.parent_path()) == PATH_FOLDER) {
            folder = QString::fromStdString(worksheet.parent_path().string());
            std::string title = WorksheetTitle(worksheet);
            if (IsBackupPath(worksheet) && title.starts_with('.')) title.erase(0, 1);
            if (!title.empty()) name = QString::fromStdString(title);
        }
        QFileDialog dlg(nullptr, {}, folder, qt_filter(filter));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QString::fromStdString(suffix));
        dlg.selectFile(name);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            path = dlg.selectedFiles().front().toStdString();
            remember_file_dialog_choice(dlg.selectedFiles().front());
        }
    }
    if (!path.empty() && fs::path(path).extension().empty()) path += "." + suffix;
    return path;
}

// The book selection's ticks on the books of the opened worksheet.
void tick_worksheet_books(CSearchMain* pane, const CPrintDoc& doc) {
    if (!pane || !pane->book_page()) return;
    // The book list: book numbers separated by ",".
    std::set<int32_t> books;
    const std::string list = ucs2_to_utf8(doc.m_bookList);
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        int32_t code = 0;
        const auto [p, ec] = std::from_chars(list.data() + at, list.data() + end, code);
        if (ec == std::errc() && p == list.data() + end && code > 0) books.insert(code);
        at = end + 1;
    }
    if (books.empty()) return;
    CBookSel* page = pane->book_page();
    book_selector& engine = page->engine();
    // No books shown yet: those of the current category, as an opening
    // without ticks has them.
    if (engine.tree.GetRootItem() == kTreeNone && !page->TickFirstBook()) return;
    // A book is ticked when the worksheet uses it; a group or subgroup when
    // one of its books is.
    // Books of another category than the one shown leave the ticks as they
    // are.
    bool apply = false;
    std::function<bool(tree_handle)> tick = [&](tree_handle item) {
        bool on = false;
        if (const BookTreeKey* key = engine.key_of(item)) on = books.count((*key)[0]) > 0;
        for (tree_handle c = engine.tree.GetChildItem(item); c != kTreeNone; c = engine.tree.GetNextSiblingItem(c))
            on = tick(c) || on;
        if (apply) engine.tree.SetCheck(item, on ? 1 : 0);
        return on;
    };
    const auto each_top = [&] {
        bool any = false;
        for (tree_handle t = engine.tree.GetRootItem(); t != kTreeNone; t = engine.tree.GetNextSiblingItem(t))
            any = tick(t) || any;
        return any;
    };
    if (!each_top()) return;
    apply = true;
    each_top();
    page->RefreshBookTree();
}

}  // namespace

file_dialog_hooks& FileDialogHooks() {
    static file_dialog_hooks hooks;
    return hooks;
}

start_instance_fn& StartInstanceHook() {
    static start_instance_fn hook;
    return hook;
}

struct file_commands::saved_style {
    varno_style style;
};

file_commands::file_commands(CMainFrame& frame) : QObject(nullptr), frame_(frame), saved_(std::make_unique<saved_style>()) {
    connect(&backup_, &QTimer::timeout, this, &file_commands::BackupTick);
    prepare_document_env();
}

file_commands::~file_commands() = default;

CPrintDoc& file_commands::document() {
    return frame_.edit().document();
}

CSearchMain* file_commands::search() const {
    return qobject_cast<CSearchMain*>(frame_.search_window());
}

void file_commands::prepare_document_env() {
    CPrintDoc& doc = document();
    DummyView* view = frame_.view();
    app_session& s = frame_.session();
    doc.env.work_folder = process_work_folder(s.work_root);
    package_services& p = doc.env.package;
    if (CSearchMain* pane = search(); pane && pane->quest_page())
        p.tree = &pane->quest_page()->problem_page()->model();
    p.data_folder = data_folder(s.data_root);
    p.make_print_xml = [view](std::string& out, varno_style& style, std::string& msg) {
        return view->BuildWorksheetText(out, style, msg);
    };
    p.make_answer_sheet_xml = [view](std::string& out, int32_t id, const varno_style& style, std::string& msg) {
        return view->BuildAnswerSheetText(out, id, style, msg);
    };
    p.prepare_opened = PrepareOpenedText;
    p.try_opened = [view](const std::string& text, const varno_style& style, mondai_array& opened) {
        return view->TryOpenedDocument(text, style, opened);
    };
    p.set_progress_range = [this](int32_t high) { frame_.SetProgressRange(high); };
    p.set_progress = [this](int32_t at) { frame_.SetProgressPos(at); };
    doc.env.add_recent_file = [this](const std::u16string& path, const std::u16string& name) {
        frame_.AddRecentFile(ucs2_to_utf8(path), ucs2_to_utf8(name));
    };
}

void file_commands::attach(command_table& t) {
    auto file_rule = [this](int, command_state& st) { st.enabled = frame_.view()->work_mode != WORK_MODE_MYDB; };
    t.add(CMD_FILE_OPEN, ROUTE_FRAME, [this](int) { OnFileOpen(); }, file_rule);
    t.add(CMD_BAR_OPEN, ROUTE_FRAME, [this](int) { OnFileOpen(); }, file_rule);
    auto save = [this](int) {
        if (SaveWorksheet() == 1) RecordIssueHistory(ISSUE_SAVED);
    };
    t.add(CMD_FILE_SAVE, ROUTE_FRAME, save, file_rule);
    t.add(CMD_BAR_SAVE, ROUTE_FRAME, save, file_rule);
    t.add(CMD_FILE_SAVE_AS, ROUTE_FRAME, [this](int) {
        if (SaveWorksheetAs() == 1) RecordIssueHistory(ISSUE_SAVED);
    }, file_rule);
    t.add(CMD_FILE_EXPORT_PDF, ROUTE_FRAME, [this](int) {
        if (ExportPdf() == 1) RecordIssueHistory(ISSUE_PDF);
    }, file_rule);
    // The converter is waited for after the menu's event has returned.
    t.add(CMD_FILE_EXPORT_DOCX, ROUTE_FRAME, [this](int) {
        QTimer::singleShot(0, this, [this] {
            if (ExportDocx() == 1) RecordIssueHistory(ISSUE_DOCX);
        });
    }, [this](int, command_state& st) {
        st.enabled = frame_.view()->work_mode != WORK_MODE_MYDB && DocxConverterPresent(frame_.session().program_folder);
    });
    t.add(CMD_FORMULA_SHORTCUTS, ROUTE_FRAME, [this](int) { OnShowShortcutList(); });
    t.add(CMD_FILE_CLOSE, ROUTE_FRAME, [this](int) { frame_.close(); });
    t.add(CMD_APP_EXIT, ROUTE_FRAME, [this](int) { OnAppExit(); });
}

bool file_commands::holds_worksheet() const {
    const CPrintDoc& doc = const_cast<file_commands*>(this)->document();
    if (!doc.m_packagePath.empty()) return true;
    for (const Mondai& m : frame_.view()->problems().entries)
        if (m.print_position >= 0) return true;
    return false;
}

bool file_commands::worksheet_modified() const {
    auto* self = const_cast<file_commands*>(this);
    return self->document().m_modified != 0 || frame_.edit().flags().modified != 0;
}

// --- Open.

bool file_commands::textbook_ticked() {
    // A worksheet is opened with a textbook ticked, so that print editing
    // can show it: without one the first textbook is ticked for the teacher
    // (the ticks are not kept from one run to the next, so a refusal would
    // meet every first opening); with no textbook at all M0178 says why
    // nothing opens.
    if (holds_worksheet() || frame_.session().cmd.file_argument) return true;
    CSearchMain* pane = search();
    if (!pane || !pane->book_page()) return true;
    CBookSel* books = pane->book_page();
    books->RefreshBookTree();
    if (books->engine().checked_count > 0 || books->TickFirstBook()) return true;
    ShowMessage(178);
    return false;
}

void file_commands::OnFileOpen() {
    if (DummyView::busy) return;
    if (!textbook_ticked()) return;
    const std::string path =
        ask_open("VARNOファイル(*.vnus)|*.vnus|VARNO-バックアップファイル(*.vnbk)|*.vnbk|");
    if (path.empty()) return;
    open_path(path);
}

void file_commands::OpenWorksheetFiles(const std::vector<std::string>& paths) {
    if (DummyView::busy) return;
    for (const std::string& path : paths) {
        const open_result r = open_path(path);
        if (r == OPEN_DONE) continue;
        // Started for a worksheet that another program holds (one started
        // for it a moment earlier), this program has nothing to show: once
        // the teacher has read M0087 it ends.
        if (r == OPEN_HELD_ELSEWHERE && !holds_worksheet()) QTimer::singleShot(0, this, [this] { frame_.close(); });
        return;
    }
}

bool file_commands::OpenWorksheet(const fs::path& path) {
    if (DummyView::busy) return false;
    return open_path(path) == OPEN_DONE;
}

file_commands::open_result file_commands::open_path(const fs::path& path) {
    // A file that is not there is named as missing; its attributes stay.
    if (path_kind_nofollow(path) != PATH_FILE) {
        ShowMessage(78);
        return OPEN_REFUSED;
    }
    if (!holds_worksheet()) return open_here(path);
    // This instance keeps its worksheet: the package opens in an instance
    // of its own, unless another program holds it already.
    std::string msg;
    if (ProbePackageAlone(path, msg) != 0) {
        ShowMessage(87);
        return OPEN_HELD_ELSEWHERE;
    }
    int pid = 0;
    const int r = StartInstanceHook() ? StartInstanceHook()(path, msg)
                                      : start_program(running_program_path(), {path.string()}, pid, msg);
    if (r < 0) ShowMessageText(msg);
    return OPEN_DONE;
}

file_commands::open_result file_commands::open_here(const fs::path& path) {
    // A worksheet another window holds stays with that window.
    std::string why;
    if (ProbePackageAlone(path, why) == 1) {
        ShowMessage(87);
        return OPEN_HELD_ELSEWHERE;
    }
    // A backup written after the package holds work the package does not
    // (its program ended before a save): the teacher is told and chooses
    // which opens (M0444). A backup another window holds is that window's.
    fs::path chosen = path;
    backup_stamp kept = LaterBackupOf(path);
    if (!kept.empty() && ProbePackageAlone(kept.path, why) == 0 &&
        ShowMessage(444, MSG_YES_NO, {BackupWrittenText(kept)}, MSG_ICON_QUESTION) == ANSWER_YES) {
        chosen = kept.path;
        kept = {};
    }
    prepare_document_env();
    CPrintDoc& doc = document();
    DummyView& view = *frame_.view();
    const int timer = KillAutoBackupTimer();
    // The readers' own texts of a damaged package carry no number: the
    // teacher is shown the numbered message with the reader's text below it.
    // What the opening has to say waits until it has ended: a box shown in
    // the middle of it runs the event loop over a worksheet half taken over
    // (a repaired or converted worksheet is announced over the worksheet
    // itself, which the view then shows).
    const auto show = doc.env.show_message;
    std::vector<std::string> told;
    doc.env.show_message = [&told](const std::string& text) { told.push_back(text); };
    // Each text is told once: a worksheet whose problems all fail one lookup
    // alike (no problem database yet) would otherwise ask the teacher to
    // close the same box once a problem.
    auto tell = [&] {
        std::vector<std::string> shown;
        for (const std::string& text : told) {
            if (std::find(shown.begin(), shown.end(), text) != shown.end()) continue;
            shown.push_back(text);
            if (!text.starts_with("[M")) ShowMessageText(std::string(message_text(249)) + "\n" + text, MSG_OK, 249);
            else if (show) show(text);
        }
        told.clear();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int opened = doc.Open(chosen);
    QApplication::restoreOverrideCursor();
    doc.env.show_message = show;
    if (!opened) {
        tell();
        if (timer == 0) SetAutoBackupTimer();
        return OPEN_REFUSED;
    }
    // The search window's worksheet tree takes the tree the package carried;
    // the records shown point into the problem array the package replaced.
    if (CSearchMain* pane = search(); pane && pane->quest_page()) {
        RelinkSearchRecords(pane->state());
        ReadOpenedProblemRecords(pane->state());
        bool pending = doc.m_treeRefreshPending != 0;
        tree_fill_env fill{view.problems()};
        SyncWorksheetTree(pane->state(), pending, doc.m_workingState.tree, fill,
                          pane->quest_page()->problem_page()->model());
        doc.m_treeRefreshPending = pending ? 1 : 0;
        pane->quest_page()->problem_page()->UpdateProblemTree();
    }
    // The opened style carries the name of the style in use (設定名称), and
    // the book selection ticks the worksheet's books.
    const std::u16string style_name = utf8_to_ucs2(frame_.session().settings.SetName).value_or(u"");
    doc.m_storedState.style.name = doc.m_workingState.style.name = style_name;
    tick_worksheet_books(search(), doc);
    // A document that does not compose is damaged: the view keeps what it
    // showed.
    if (view.ShowOpenedDocument(doc.m_xmlText.value_or(std::string()), doc.m_workingState.style) != 0) {
        ShowMessage(249);
        view.m_bDocumentOpened = 0;
        if (timer == 0) SetAutoBackupTimer();
        return OPEN_REFUSED;
    }
    view.worksheet_held = 1;
    frame_.worksheet_path = chosen.string();
    doc.m_keptBackup = kept;
    frame_.edit().flags().modified = 0;
    doc.m_modified = 0;
    // Print editing is entered as from problem selection: the full width,
    // the search column hidden, the input method on. The opened document is
    // what its problems build: it is not built again at the next paint.
    view.work_mode = WORK_MODE_PROBLEM_SELECTION;
    if (view.host().enter_print_edit && view.host().enter_print_edit() == 0) view.work_mode = WORK_MODE_PRINT_EDIT;
    view.m_bRebuildNeeded = 0;
    // Nor is it composed again whole at the first key: the mode command's
    // request to compose every frame anew is the opening's own composition.
    view.context().full_recompose = 0;
    // The results shown take the marks of the opened worksheet.
    if (CSearchMain* pane = search(); pane && pane->quest_page()) pane->quest_page()->result_page()->FillResultTree();
    SetAutoBackupTimer();
    UpdateWindowTitle(frame_);
    tell();
    return OPEN_DONE;
}

// --- Save.

int file_commands::prepare_save_form(bool keep_alternate, std::string& kept_text, bool alternate_text) {
    DummyView& view = *frame_.view();
    CPrintDoc& doc = document();
    if (frame_.edit().host().sync) frame_.edit().host().sync();
    const std::optional<std::string>& shown = view.document_text();
    kept_text = shown ? *shown : doc.m_xmlText.value_or(std::string());
    std::string msg;
    copy_varno_style(saved_->style, view.document_style(), msg);
    varno_style form;
    copy_varno_style(form, view.document_style(), msg);
    const int32_t display = view.display_state();
    // The text shown is the save form only when it already holds every sheet
    // in the saved order; a questions-only or answers-only print lacks sheets.
    const bool regenerate = !(form.show_mondai && form.show_kotae && form.show_kaisetsu && display != DISPLAY_PROBLEM &&
                              display != DISPLAY_ANSWER_SHEET && form.order == MONDAITHENKAITO);
    form.show_mondai = form.show_kotae = form.show_kaisetsu = 1;
    doc.ReleaseSaveXmlText();
    // A worksheet printed with each problem's answers behind it keeps that
    // order as its package's second text, answers and explanations only.
    if (alternate_text && form.order == ALTERNATE) {
        varno_style answers;
        copy_varno_style(answers, form, msg);
        answers.show_mondai = 0;
        std::string out;
        const int r = view.BuildWorksheetText(out, answers, msg);
        if ((r != 0 && r != 2) || !doc.SetSaveXmlText(out)) return 0;
    }
    if (form.order != MONDAITHENKAITO && !(form.order == ALTERNATE && !keep_alternate)) form.order = MONDAITHENKAITO;
    if (regenerate) {
        std::string out;
        const int r = view.BuildWorksheetText(out, form, msg);
        if ((r != 0 && r != 2) || !doc.SetXmlText(out)) return 0;
    } else if (!doc.SetXmlText(kept_text)) {
        return 0;
    }
    copy_varno_style(doc.m_workingState.style, form, msg);
    return 1;
}

void file_commands::restore_after_save(std::string kept_text) {
    CPrintDoc& doc = document();
    std::string msg;
    copy_varno_style(doc.m_workingState.style, saved_->style, msg);
    doc.ReleaseSaveXmlText();
    doc.SetXmlText(kept_text);
}

int file_commands::write_package(const fs::path& target, bool alternate_text) {
    prepare_document_env();
    std::string kept;
    if (!prepare_save_form(true, kept, alternate_text)) {
        restore_after_save(kept);
        return 0;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r = document().SavePackage(target, false);
    QApplication::restoreOverrideCursor();
    restore_after_save(std::move(kept));
    if (r == 1) {
        // The package holds the latest save: what killed saves left beside
        // it is older.
        SettleWorksheetLeftovers(target);
        frame_.worksheet_path = target.string();
        frame_.edit().flags().modified = 0;
        frame_.view()->worksheet_held = 1;
        UpdateWindowTitle(frame_);
    }
    return r == 1 ? 1 : 0;
}

bool file_commands::offer_changed_style() {
    // In print settings the style being edited is offered to the worksheet
    // first (M0018); Cancel saves nothing.
    return frame_.view()->work_mode != WORK_MODE_PRINT_SETTINGS || frame_.navi().ApplyChangedStyle() != 0;
}

int file_commands::SaveWorksheet() {
    if (DummyView::busy || !frame_.view()->document_text()) return 0;
    CPrintDoc& doc = document();
    if (doc.m_packagePath.empty()) return SaveWorksheetAs();
    if (!offer_changed_style()) return 0;
    const int r = write_package(ucs2_to_utf8(doc.m_packagePath));
    restart_backup_timer();
    return r;
}

int file_commands::SaveWorksheetAs() {
    if (DummyView::busy || !frame_.view()->document_text()) return 0;
    if (!offer_changed_style()) return 0;
    CPrintDoc& doc = document();
    const fs::path previous = ucs2_to_utf8(doc.m_packagePath);
    const int timer = KillAutoBackupTimer();
    auto give_up = [&] {
        if (timer == 0) SetAutoBackupTimer();
        return 0;
    };
    app_session& s = frame_.session();
    s.accelerators_suppressed = 1;
    const std::string chosen = ask_save("VARNOファイル(*.vnus)|*.vnus||", "vnus", previous);
    s.accelerators_suppressed = 0;
    if (chosen.empty()) return give_up();
    const fs::path path = chosen;
    std::string msg;
    // Another program holding the chosen package keeps it.
    if (path != previous && path_kind_nofollow(path) == PATH_FILE && ProbePackageAlone(path, msg) != 0) {
        ShowMessage(87);
        return give_up();
    }
    if (CheckWorksheetTitleLength(process_work_folder(s.work_root), WorksheetTitle(path), msg) != 0) {
        ShowMessageText(msg, MSG_OK, 246);
        return give_up();
    }
    if (write_package(path, true) != 1) return give_up();
    if (previous != path && !doc.KeepsBackup(BackupPathOf(previous))) DeleteBackupFile(previous);
    if (timer == 0 || s.settings.AutomaticSaveFlg == 1) SetAutoBackupTimer();
    return 1;
}

int file_commands::SaveWithIssueRecord() {
    if (SaveWorksheet() != 1) return 0;
    RecordIssueHistory(ISSUE_SAVED);
    return 1;
}

// --- Issue history.

void file_commands::RecordIssueHistory(int kind) {
    CSearchMain* pane = search();
    const int r = WriteIssueHistory(kind, frame_.view()->problems(), data_folder(frame_.session().data_root),
                                    [pane](const std::string& id) {
                                        if (!pane) return;
                                        for (QuestSelectStyType& rec : pane->state().records)
                                            if (rec.problem_id == id) {
                                                rec.flags |= QUEST_ISSUED;
                                                break;
                                            }
                                    });
    if (r == ISSUE_NO_DATABASE) ShowMessage(216);
    else if (r == ISSUE_FAILED) ShowMessage(199);
    else if (r == 0 && pane && pane->quest_page() && frame_.view()->display_state() != DISPLAY_ANSWER_SHEET)
        pane->quest_page()->result_page()->FillResultTree();
}

// --- PDF.

int file_commands::ExportPdf() {
    DummyView& view = *frame_.view();
    // The style being edited, not yet the worksheet's, is the one written.
    if (view.work_mode == WORK_MODE_PRINT_SETTINGS && compare_varno_style(view.edited_style(), view.document_style()) != 0 &&
        ShowMessage(69, MSG_OK_CANCEL, {}, MSG_ICON_QUESTION) != ANSWER_OK)
        return 0;
    if (view.display_state() == DISPLAY_PROBLEM) {
        ShowMessage(70);
        return 0;
    }
    if (CheckPrintedAnswerSheet(frame_) != 1) return 0;
    const std::string chosen = ask_save("PDFファイル(*.pdf)|*.pdf||", "pdf", ucs2_to_utf8(document().m_packagePath));
    if (chosen.empty()) return 0;
    // The target must take a file: tried without emptying one that is there.
    const bool existed = path_kind_nofollow(chosen) != PATH_MISSING;
    const int fd = ::open(chosen.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        ShowMessage(366);
        return 0;
    }
    ::close(fd);
    if (!existed) ::unlink(chosen.c_str());
    part_path_view paths;
    paths.work_mode = view.work_mode;
    paths.problems = &view.problems();
    SetPrintPaths(paths, view.host().prints, 1, view.selected_print_id());
    FCAccess access(&frame_.context(), &paths);
    // The frames the page shows: the view's switches, as printing draws them.
    page_view shown;
    shown.hide_explanations = view.m_bExplanationsHidden;
    shown.hide_answers = view.m_bAnswersHidden;
    shown.display_state = view.display_state();
    shown.problems_output = view.document_style().show_mondai != 0;
    // The answer sheet has its own columns: the rules between them are those
    // the screen shows.
    shown.column_count =
        std::max(1, int(view.shown_kind() == 3 ? view.answer_style().dansu : view.document_style().dansu));
    pdf_export_settings settings = pdf_settings_of_view(shown);
    settings.font_folder =
        get_fonts_folder().empty() ? frame_.session().program_folder / "fonts" : get_fonts_folder();
    settings.log_folder = process_work_folder(frame_.session().work_root);
    // Pictures the PDF cannot carry as drawings are placed as the page
    // draws them.
    page_face_resolver faces(frame_.context());
    gdi_qt_font_engine fonts(&faces);
    settings.draw_picture = [&fonts](const emf_file& file, gdi_bitmap& onto, const gdi_device_caps& caps) {
        gdi_qt_dc dc(onto, caps, &fonts);
        std::string ignored;
        emf_play(file, dc, {0, 0, onto.width, onto.height}, ignored);
    };
    COutputPdf pdf;
    int overflow = 1;
    std::string msg;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int ok = pdf.OutputPdf(overflow, access, chosen, settings, msg);
    QApplication::restoreOverrideCursor();
    if (!msg.empty()) ShowMessageText(message_for_display(msg));
    return ok ? 1 : 0;
}

// --- docx.

int file_commands::ExportDocx() {
    DummyView& view = *frame_.view();
    if (view.display_state() == DISPLAY_PROBLEM) {
        ShowMessage(427);
        return 0;
    }
    if (DummyView::busy || !view.document_text() || converting_) return 0;
    if (!offer_changed_style()) return 0;
    const fs::path program = DocxConverterPath(frame_.session().program_folder);
    const int timer = KillAutoBackupTimer();
    auto restart = [&] {
        if (timer == 0) SetAutoBackupTimer();
    };
    const std::string chosen = ask_save("docXファイル(*.docx)|*.docx||", "docx", ucs2_to_utf8(document().m_packagePath));
    if (chosen.empty()) {
        restart();
        return 0;
    }
    prepare_document_env();
    std::string kept;
    const fs::path work = process_work_folder(frame_.session().work_root);
    int result = 0;
    if (prepare_save_form(false, kept) && document().WritePackageTree(false) == 1) {
        child_process child;
        std::string msg;
        if (child.start(program, DocxArguments(work, chosen), msg) != 0) {
            ShowMessage(392);
        } else {
            // The wait keeps the window painted and sleeps until the
            // converter ends; its Cancel ends the converter.
            converting_ = true;
            cancel_conversion_ = false;
            const QPointer<CMainFrame> alive(&frame_);
            QProgressDialog wait(QString::fromUtf8(kDocxWaitText), "キャンセル", 0, 0, &frame_);
            wait.setWindowModality(Qt::WindowModal);
            wait.setMinimumDuration(500);
            child_end_wait ended(child);
            conversion_wait_ = &ended;
            connect(&wait, &QProgressDialog::canceled, &ended, [&ended] { ended.quit(); });
            int code = -1;
            if (ended.run(code) != 1) {
                if (child.running()) child.cancel();
                code = -1;
            }
            if (!alive) return 0;
            conversion_wait_ = nullptr;
            converting_ = false;
            const bool cancelled = wait.wasCanceled() || cancel_conversion_;
            wait.close();
            if (!cancelled && code != 0)
            {
                std::string text = kDocxConverterFailedText;
                text.replace(text.find("%d"), 2, std::to_string(code));
                ShowMessageText(text);
            }
            result = !cancelled && code == 0 ? 1 : 0;
        }
    }
    DeleteFolderTree(work / "vnxml");
    restore_after_save(std::move(kept));
    restart();
    return result;
}

void file_commands::OnShowShortcutList() {
    const fs::path guide = frame_.session().program_folder / "zentrel-guide.pdf";
    if (path_kind_nofollow(guide) != PATH_FILE ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(guide.string()))))
        ShowMessage(385);
}

// --- Exit and the close question.

bool file_commands::AskSaveBeforeClose() {
    if (!worksheet_modified()) return true;
    const int a = ShowMessage(98, MSG_YES_NO_CANCEL);
    if (a == ANSWER_CANCEL) return false;
    if (a == ANSWER_YES) return SaveWithIssueRecord() == 1;
    return true;
}

void file_commands::OnAppExit(bool broadcast) {
    if (DummyView::busy || exit_question_) return;
    frame_.raise();
    // An own problem's edit ends first (the teacher may keep editing).
    if (frame_.view()->IsMyDbEditState() && frame_.view()->EndProblemEdit() == 0) return;
    exit_question_ = 1;
    const bool go = AskSaveBeforeClose();
    if (!go) {
        exit_question_ = 0;
        return;
    }
    if (broadcast) {
        // Every other registered instance of this user exits, asking about
        // its own worksheet.
        const fs::path folder = frame_.session().runtime_folder;
        for (int pid : list_running_instances(folder)) {
            if (pid == int(::getpid())) continue;
            std::string answer, msg;
            send_instance_request(folder, pid, kExitRequest, answer, msg, 2000);
        }
    }
    frame_.exiting = 1;
    frame_.close();
    exit_question_ = 0;
}

// --- Requests of other instances.

std::string file_commands::OnInstanceRequest(std::string_view request) {
    if (request == kExitRequest) {
        QTimer::singleShot(0, this, [this] { OnAppExit(false); });
        return kSentPathOpened;
    }
    if (!request.starts_with(kOpenRequest)) return kSentPathRefused;
    fs::path path;
    std::string msg;
    if (ReadSentWorksheetPath(request.substr(kOpenRequest.size()), path, msg) != 0) return kSentPathRefused;
    // The worksheet shown is not given up unsaved.
    if (worksheet_modified()) {
        const int a = ShowMessage(98, MSG_YES_NO_CANCEL);
        if (a == ANSWER_CANCEL || (a == ANSWER_YES && SaveWithIssueRecord() != 1)) return kSentPathRefused;
    }
    if (load_startup_tables && load_startup_tables() == 0) return kSentPathRefused;
    frame_.repaint();
    return open_here(path) == OPEN_DONE ? kSentPathOpened : kSentPathRefused;
}

// --- The backup timer.

void file_commands::SetAutoBackupTimer() {
    const VarnoSettings& s = frame_.session().settings;
    if (s.AutomaticSaveFlg == 1 && s.AutomaticSaveInterval > 0) {
        backup_.start(int(std::min<int64_t>(int64_t(s.AutomaticSaveInterval) * 60000, INT32_MAX)));
        backup_timer_set_ = 1;
    } else {
        backup_.stop();
    }
}

int file_commands::KillAutoBackupTimer() {
    const bool was = backup_.isActive();
    backup_.stop();
    return was ? 0 : 1;
}

void file_commands::restart_backup_timer() {
    if (KillAutoBackupTimer() == 0 || frame_.session().settings.AutomaticSaveFlg == 1) SetAutoBackupTimer();
}

void file_commands::BackupTick() {
    CPrintDoc& doc = document();
    if (doc.m_packagePath.empty() || DummyView::busy || !frame_.view()->document_text()) return;
    // A backup kept for the teacher is not written over (the package's
    // backup writes nothing meanwhile).
    if (doc.KeepsBackup(BackupPathOf(ucs2_to_utf8(doc.m_packagePath)))) return;
    if (IsBackupPath(ucs2_to_utf8(doc.m_packagePath))) {
        KillAutoBackupTimer();
        ShowMessage(253);
        SetAutoBackupTimer();
        return;
    }
    prepare_document_env();
    std::string kept;
    if (prepare_save_form(true, kept, true)) {
        const int32_t modified = doc.m_modified;
        // What killed saves left beside the package and its backup is
        // settled once the backup holds the latest state.
        if (doc.BackupPackage() == 1) SettleWorksheetLeftovers(ucs2_to_utf8(doc.m_packagePath));
        doc.m_modified = modified;
    }
    restore_after_save(std::move(kept));
}
