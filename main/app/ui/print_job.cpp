#include "main/app/ui/print_job.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QTimer>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>

#include "main/app/command_ids.h"
#include "main/app/issue_history.h"
#include "main/app/message_box.h"
#include "main/app/print_plan.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/main_frame.h"
#include "main/compose/layout_access.h"
#include "main/document/print_stamps.h"
#include "main/document/print_table.h"
#include "main/pdf/output_pdf.h"
#include "main/search/problem_frames.h"
#include "main/view/ui/dummy_view.h"
#include "platform/text/encoding.h"

namespace {

QPageSize page_size_of(print_paper paper) {
    switch (paper) {
        case PAPER_JIS_B5: return QPageSize(QPageSize::JisB5);
        case PAPER_JIS_B4: return QPageSize(QPageSize::JisB4);
        case PAPER_A3: return QPageSize(QPageSize::A3);
        case PAPER_A5: return QPageSize(QPageSize::A5);
        default: return QPageSize(QPageSize::A4);
    }
}

bool printer_available() {
    if (PrintDialogHooks().has_printer) return PrintDialogHooks().has_printer();
    if (PrintDialogHooks().choose) return true;
    return !QPrinterInfo::availablePrinters().isEmpty();
}

bool choose_printer(QPrinter& printer, int page_count, QWidget* parent) {
    if (PrintDialogHooks().choose) return PrintDialogHooks().choose(printer, page_count);
    QPrintDialog dlg(&printer, parent);
    CompletePrintDialogTexts(dlg);
    if (page_count > 0) {
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
        dlg.setMinMax(1, page_count);
        dlg.setFromTo(1, page_count);
        dlg.setPrintRange(QAbstractPrintDialog::PageRange);
    } else {
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    const QPointer<QWidget> owner(parent);
    const bool chosen = dlg.exec() == QDialog::Accepted;
    return chosen && (!parent || owner);
}

// The geometry of the printer: its resolution and the printable area's
// offset on the paper in device dots.
print_geometry geometry_of(QPrinter& printer) {
    const int dpi = printer.resolution();
    const QRect paint = printer.pageLayout().paintRectPixels(dpi);
    return PrintGeometryOf(dpi, paint.left(), paint.top());
}

void print_failed(QPrinter& printer) {
    printer.abort();
    ShowMessageText(kPrintFailedText, MSG_OK, 0, MSG_ICON_ERROR);
}

}  // namespace

void CompletePrintDialogTexts(QPrintDialog& dialog) {
    // The labels of this Qt's dialog that its Japanese catalogue does not
    // carry (the page ranges and the double-sided choices).
    static const std::pair<const char*, const char*> kTexts[] = {
        {"Pages", "ページ指定"},
        {"Double Sided Printing", "両面印刷"},
        {"Off", "しない"},
        {"Long side binding", "長辺綴じ"},
        {"Short side binding", "短辺綴じ"},
    };
    const auto japanese = [](const QString& text) -> const char* {
        for (const auto& [english, shown] : kTexts)
            if (text == QLatin1String(english)) return shown;
        return nullptr;
    };
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (const char* shown = japanese(b->text())) b->setText(QString::fromUtf8(shown));
    for (QGroupBox* g : dialog.findChildren<QGroupBox*>())
        if (const char* shown = japanese(g->title())) g->setTitle(QString::fromUtf8(shown));
    if (auto* pages = dialog.findChild<QLineEdit*>("pagesLineEdit"))
        pages->setToolTip("印刷するページを「,」で区切って指定します。範囲は2つのページ番号を「-」でつなぎます。例: 3,5-7");
}

namespace {

// The print whose answer sheet display state 3 shows: the first of the
// print table (the view shows the print selector's, the first while it
// names none).
PrintRecord* shown_answer_print(CMainFrame& frame) {
    PrintTable* table = frame.view()->host().prints;
    return table && table->count > 0 ? &table->records[0] : nullptr;
}

}  // namespace

int CheckPrintedAnswerSheet(CMainFrame& frame) {
    DummyView& view = *frame.view();
    PrintRecord* print = shown_answer_print(frame);
    if (view.display_state() != DISPLAY_ANSWER_SHEET || !print) return 1;
    worksheet_view_state state;
    state.work_mode = view.work_mode;
    state.display_state = view.display_state();
    state.current_print = print->print_id;
    print_stamp_env env;
    env.table = view.host().prints;
    env.view = &state;
    env.confirm = [](const std::string&) { return ShowMessage(285, MSG_OK_CANCEL, {}, MSG_ICON_QUESTION) == ANSWER_OK; };
    return CheckAnswerSheetConsistency(env);
}

print_dialog_hooks& PrintDialogHooks() {
    static print_dialog_hooks hooks;
    return hooks;
}

print_job::print_job(CMainFrame& frame) : QObject(nullptr), frame_(frame) {
    qApp->installEventFilter(this);
}

print_job::~print_job() {
    if (qApp) qApp->removeEventFilter(this);
}

QPrinter& print_job::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void print_job::attach(command_table& t) {
    // 57607 here; the workflow bar's 33051 runs PrintAndRecord through the
    // work-mode switcher, which shows its button pressed meanwhile.
    t.add(CMD_FILE_PRINT, ROUTE_FRAME, [this](int) { PrintAndRecord(); },
          [this](int, command_state& s) { s.enabled = frame_.view()->work_mode != WORK_MODE_MYDB; });
}

int print_job::PrintAndRecord() {
    if (DummyView::busy || frame_.view()->m_bRebuildNeeded) return 0;
    const int r = PrintWorksheet();
    if (r == 1) frame_.files().RecordIssueHistory(ISSUE_PRINTED);
    return r;
}

int print_job::PrintWorksheet() {
    DummyView& view = *frame_.view();
    if (!printer_available()) {
        // The PDF stands in for the print, recorded as a PDF.
        if (ShowMessageText(kNoPrinterText, MSG_YES_NO, 0, MSG_ICON_QUESTION) == ANSWER_YES &&
            frame_.files().ExportPdf() == 1)
            frame_.files().RecordIssueHistory(ISSUE_PDF);
        return 0;
    }
    if (view.work_mode == WORK_MODE_PRINT_SETTINGS && compare_varno_style(view.edited_style(), view.document_style()) != 0 &&
        ShowMessage(67, MSG_OK_CANCEL, {}, MSG_ICON_QUESTION) != ANSWER_OK)
        return 0;
    FCAccess access(&frame_.context());
    const int count = access.CountPages();
    if (view.display_state() == DISPLAY_PROBLEM) {
        ShowMessage(15);
        return 0;
    }
    if (access.HasOverflowLine() && ShowMessage(16, MSG_YES_NO, {}, MSG_ICON_QUESTION) != ANSWER_YES) return 0;
    if (CheckPrintedAnswerSheet(frame_) != 1) return 0;
    const varno_style& style =
        view.work_mode == WORK_MODE_PRINT_SETTINGS ? view.edited_style() : view.document_style();
    QPrinter& p = printer();
    if (!printer_configured_) {
        // The style presets the paper while the printer has no settings of
        // its own: the answer sheet's own in the answer-sheet view.
        const PrintRecord* sheet = view.display_state() == DISPLAY_ANSWER_SHEET ? shown_answer_print(frame_) : nullptr;
        const print_preset preset =
            sheet && !sheet->print_style.paper_size.empty()
                ? PrintPresetOf(ucs2_to_utf8(sheet->print_style.paper_size), sheet->print_style.orientation)
                : PrintPresetOf(ucs2_to_utf8(style.paper_size), style.orientation);
        p.setPageSize(page_size_of(preset.paper));
        p.setPageOrientation(preset.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    p.setFromTo(1, std::max(count, 1));
    p.setPrintRange(QPrinter::PageRange);
    if (!choose_printer(p, std::max(count, 1), &frame_)) return 0;
    printer_configured_ = true;
    if (p.printRange() == QPrinter::Selection &&
        ShowMessage(17, MSG_OK_CANCEL) != ANSWER_OK)
        return 0;
    const bool ranged = p.printRange() == QPrinter::PageRange && p.fromPage() > 0;
    // A page that shows nothing with the view's switches (every frame on it
    // hidden) is not printed.
    const std::vector<int> pages = ShownPages(access, PrintedPages(count, ranged ? p.fromPage() : 1, ranged ? p.toPage() : count),
                                              pdf_settings_of_view(view.make_page_view(1)));

    CToolTipStatusBar* status = frame_.status();
    status->show_progress(true);
    frame_.SetProgressPos(0);
    frame_.SetProgressRange(5);
    p.setDocName(kPrintJobName);
    const print_geometry g = geometry_of(p);
    frame_.StepProgress(3);
    drawn.clear();
    QPainter painter;
    bool ok = painter.begin(&p);
    // The window paints between pages; the view drawn from must still be
    // there afterwards.
    const QPointer<DummyView> shown(&view);
    for (std::size_t i = 0; ok && i < pages.size(); ++i) {
        if (i > 0) ok = p.newPage();
        if (ok) ok = view.DrawPrinterPage(painter, pages[i], g.scale, g.line_unit, g.origin_x, g.origin_y) == 0;
        if (ok) drawn.push_back(pages[i]);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!shown) {
            p.abort();
            return 0;
        }
    }
    if (painter.isActive() && !painter.end()) ok = false;
    frame_.StepProgress(1);
    status->show_progress(false);
    view.UpdateDisplay();
    view.update();
    if (!ok) {
        print_failed(p);
        return 0;
    }
    return 1;
}

int print_job::PrintAllProblems() {
    DummyView& view = *frame_.view();
    if (ShowMessageText(kPrintAllQuestion, MSG_YES_NO) != ANSWER_YES) return 0;
    if (!printer_available()) {
        ShowMessageText(kNoPrinterForAllText, MSG_OK, 0, MSG_ICON_WARNING);
        return 0;
    }
    QPrinter& p = printer();
    if (!choose_printer(p, 0, &frame_)) return 0;
    printer_configured_ = true;
    p.setPrintRange(QPrinter::AllPages);
    p.setDocName(kPrintJobName);
    const print_geometry g = geometry_of(p);
    VarnoSettings& settings = frame_.session().settings;
    const int32_t display = settings.CurrentView;
    settings.CurrentView = DISPLAY_PRINT;
    mondai_array& problems = view.problems();
    // Each problem printed alone: every other entry is taken out of the
    // print for its turn, and the requested positions come back afterwards.
    std::vector<int32_t> positions;
    for (const Mondai& m : problems.entries) positions.push_back(m.print_position);
    problem_frames_env frames{frame_.session().data_root, &problems, false};
    view.setEnabled(false);
    drawn.clear();
    QPainter painter;
    bool ok = painter.begin(&p);
    const QPointer<DummyView> shown(&view);
    bool first_page = true;
    std::string failed_id;
    for (std::size_t i = 0; ok && i < problems.entries.size(); ++i) {
        Mondai& m = problems.entries[i];
        if (m.id.empty()) continue;
        if (!m.frames_loaded) {
            std::string msg;
            LoadProblemFrames(frames, m.id, msg);
            m.frames_loaded = 1;
        }
        for (std::size_t k = 0; k < problems.entries.size(); ++k) problems.entries[k].print_position = k == i ? 0 : -1;
        m.shown = 1;
        for (std::size_t k = 0; k < m.subs.size(); ++k) {
            m.subs[k].order = int32_t(k);
            m.subs[k].shown = 1;
        }
        view.RebuildPrint(m.id, PrintAllLabel(m), DISPLAY_PRINT, view.document_style());
        FCAccess access(&frame_.context());
        const int count = frame_.context().seg_count > 0 ? access.CountPages() : 0;
        if (frame_.context().seg_count <= 0) {
            failed_id = m.id;
            ok = false;
            break;
        }
        for (int n = 1; ok && n <= count; ++n) {
            if (!first_page) ok = p.newPage();
            first_page = false;
            if (ok) ok = view.DrawPrinterPage(painter, n, g.scale, g.line_unit, g.origin_x, g.origin_y) == 0;
            if (ok) drawn.push_back(int(i) * 1000 + n);
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!shown) {
            p.abort();
            return 0;
        }
    }
    if (painter.isActive() && !painter.end()) ok = false;
    for (std::size_t k = 0; k < problems.entries.size() && k < positions.size(); ++k)
        problems.entries[k].print_position = positions[k];
    settings.CurrentView = display;
    view.setEnabled(true);
    view.m_bRebuildNeeded = 1;
    view.update();
    if (!ok) {
        p.abort();
        ShowMessageText(failed_id.empty() ? std::string(kPrintFailedText) : kPrintAllErrorPrefix + failed_id);
        return 0;
    }
    return 1;
}

bool print_job::eventFilter(QObject* watched, QEvent* event) {
    // P, Shift and Print Screen held together in problem selection start the
    // print-every-problem job.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (k == Qt::Key_Print || k == Qt::Key_P) {
            if (event->type() == QEvent::KeyRelease) {
                if (!key->isAutoRepeat()) keys_down_.erase(k);
            } else {
                keys_down_.insert(k);
                const bool shift = key->modifiers() & Qt::ShiftModifier;
                if (shift && keys_down_.count(Qt::Key_Print) && keys_down_.count(Qt::Key_P) && !key->isAutoRepeat() &&
                    frame_.view() && frame_.view()->work_mode == WORK_MODE_PROBLEM_SELECTION && watched->isWidgetType() &&
                    static_cast<QWidget*>(watched)->window() == &frame_) {
                    keys_down_.clear();
                    // The job asks and shows the print dialog: it runs after
                    // the key's event has returned.
                    QTimer::singleShot(0, this, [this] { PrintAllProblems(); });
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
