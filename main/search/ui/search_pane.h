// `CSearchMain`: the search pane on the left of the main window. Its first
// mode shows the book selector, its second the problem selection; going
// from the first to the second loads the ticked books' problems (with the
// pending message of a failed load), and 出題する issues the ticked results
// to the worksheet tree and tells the main window to rebuild the view.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>

#include "main/search/issue.h"
#include "main/search/quest_main.h"
#include "main/search/ui/problem_page.h"

class CBookSel;
class CQuestMain;
class QStackedWidget;

struct search_pane_env {
    std::filesystem::path data_root;
    std::filesystem::path process_folder;  // the per-process work folder
    std::filesystem::path options_file;    // options.lst of the program's styles
    mondai_array* problems = nullptr;
    // The trial build before 出題する (0 when the worksheet could be built).
    std::function<int()> trial_build;
    // The print table's prints (id, name).
    std::function<std::vector<std::pair<int32_t, std::u16string>>()> prints;
    // The status bar's progress control: its range, and a step.
    std::function<void(int maximum)> progress_range;
    std::function<void(int delta)> step_progress;
    // Around issuing: the undo history caught up before the tree changes
    // (after it, problems_issued).
    std::function<void()> before_issue;
    // The worksheet page's neighbours (print table, headers, document).
    worksheet_page_env worksheet;
};

class CSearchMain : public QWidget {
    Q_OBJECT
  public:
    CSearchMain(const search_pane_env& env, QWidget* parent = nullptr);
    quest_state& state() { return q_; }
    CBookSel* book_page() const { return books_; }
    CQuestMain* quest_page() const { return quest_; }
    int mode() const;
    // Reads the categories and selects the current one (first paint).
    void Start();
    // 問題の選択へ: loads the ticked books' problems and shows the problem
    // selection; stays on the books when nothing could be loaded.
    void OnGoToProblems();
    // 出題する (every ticked record), or この問題を出題する (one record item).
    void OnIssue(tree_handle only = kTreeNone);
    void OnBackToBooks();
  signals:
    // The worksheet's problems changed: the view rebuilds its worksheet.
    void problems_issued();
  private:
    search_pane_env env_;
    quest_state q_;
    QStackedWidget* stack_ = nullptr;
    CBookSel* books_ = nullptr;
    CQuestMain* quest_ = nullptr;
    std::vector<std::string> levels_;
};
