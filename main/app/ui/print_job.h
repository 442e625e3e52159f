// Printing from the main window: the worksheet as composed for the current
// display state (`CNaviSpace::PrintWorksheet`, commands 33051 and 57607)
// and every problem of the problem array as a labelled print of its own in
// one job (`DummyView::PrintAllProblems`, started by P with Shift and Print
// Screen held in problem selection). Pages are drawn by the view's page
// drawing on the printer's painter; the printer dialog goes through one seam
// (print_dialog_hooks) that tests replace. Every printer step is checked: a
// job that fails is aborted, the teacher is told, and it counts as not
// printed.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <set>

class CMainFrame;
class QPrinter;
class command_table;

// The print dialog: true when the teacher chose to print; it may set the
// printer's output, resolution and page range. page_count 0: the dialog
// offers no range (the print-every-problem job).
struct print_dialog_hooks {
    std::function<bool(QPrinter& printer, int page_count)> choose;
    // Whether a printer is set up; null: asked of the print system (a
    // replaced dialog counts as one).
    std::function<bool()> has_printer;
};
print_dialog_hooks& PrintDialogHooks();

// Before the answer sheet is printed or exported (display state 3): when its
// print was changed after the sheet, the teacher is asked M0285 and, going
// on, the sheet's time is stamped. 1 to go on, 0 when the teacher cancels.
int CheckPrintedAnswerSheet(CMainFrame& frame);

// 印刷 with no printer set up: said, and PDF書き出し offered.
constexpr const char* kNoPrinterText =
    "印刷できるプリンターが設定されていません。\n"
    "プリンターを設定するまでは，［ファイル］→［PDF書き出し］でPDFファイルに書き出して印刷できます。\n"
    "PDF書き出しを行いますか？";
constexpr const char* kNoPrinterForAllText =
    "印刷できるプリンターが設定されていません。プリンターを設定してから印刷してください。";
// Gives the labels of Qt's print dialog that its Japanese catalogue lacks
// their Japanese texts.
class QPrintDialog;
void CompletePrintDialogTexts(QPrintDialog& dialog);
// A page could not be started or the job not ended.
constexpr const char* kPrintFailedText = "印刷に失敗しました。プリンターの状態と出力先を確認してください。";
// The print-every-problem job's question and its failure for one problem.
constexpr const char* kPrintAllQuestion = "全件印字しますか？";
constexpr const char* kPrintAllErrorPrefix = "Error mondai-id = ";

class print_job : public QObject {
    Q_OBJECT
  public:
    explicit print_job(CMainFrame& frame);
    ~print_job() override;

    void attach(command_table& table);
    // 1 when every page was sent to the printer.
    int PrintWorksheet();
    // The print command's body: the print, then on success the issue
    // history (kind 1). 1 when printed.
    int PrintAndRecord();
    // 1 when the whole job was printed.
    int PrintAllProblems();
    // The frame's printer, kept between jobs.
    QPrinter& printer();
    // Pages drawn by the last job (1-based page numbers, or problem index x
    // 1000 + page for the print-every-problem job), for the tests.
    std::vector<int> drawn;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CMainFrame& frame_;
    std::unique_ptr<QPrinter> printer_;
    bool printer_configured_ = false;
    std::set<int> keys_down_;
};
