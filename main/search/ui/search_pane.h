// `CSearchMain`: the search pane on the left of the main window. Its
// selection area (`CSelSpace`) shows the book selector (pane type 1) or the
// problem selection (2; 5 while the search was opened for a worksheet
// problem); going from the first to the second loads the ticked books'
// problems (with the pending message of a failed load), and 出題する issues
// the ticked results or favourites to the worksheet tree and tells the main
// window to rebuild the view. In the print-settings work mode the pane shows
// the print-settings pane (made by the main window) in place of both.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>

#include "main/document/print_table.h"
#include "main/search/issue.h"
#include "main/search/quest_main.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/sel_space.h"

class CBookSel;
class CQuestMain;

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
    // The worksheet's print table (favourites join its prints), the first
    // status-bar pane, and the undo of the worksheet tree.
    const PrintTable* print_table = nullptr;
    std::function<void(const QString& text)> status_text;
    std::function<void()> push_tree_snapshot, clear_undo;
    // The worksheet view shows the problem of an item code (-1 none) on its
    // own: a click on a result or a favourite.
    std::function<void(int32_t code)> preview_problem;
    // The print-settings pane, made on its first showing.
    std::function<QWidget*(QWidget* parent)> make_setting_tab;
    // The management screen of the teacher's own problems, made on its
    // first showing, and told when it comes back after being hidden.
    std::function<QWidget*(QWidget* parent)> make_mydb_pane;
    std::function<void(QWidget* pane)> mydb_pane_returned;
};

// `CSettingSpace`: the pane's print-settings area and the print-settings
// pane it holds (made on first use, then only hidden and shown).
struct CSettingSpace {
    QWidget* pane = nullptr;
    bool shown = false;
};

// `CMydbSpace`: the pane's user-problem area (work mode 7) and the
// management screen it holds (made on first use, then hidden and shown).
struct CMydbSpace {
    QWidget* pane = nullptr;
    bool shown = false;
};

class CSearchMain : public QWidget {
    Q_OBJECT
  public:
    CSearchMain(const search_pane_env& env, QWidget* parent = nullptr);
    quest_state& state() { return q_; }
    // The two windows, made on first use.
    CBookSel* book_page();
    CQuestMain* quest_page();
    // The pane type: 1 the book selector, 2 the search, 5 the search for a
    // worksheet problem.
    int mode() const { return pane_type_; }
    // Reads the categories and selects the current one (first paint).
    void Start();
    // 問題の選択へ: loads the ticked books' problems and shows the problem
    // selection; stays on the books when nothing could be loaded.
    void OnGoToProblems();
    // 出題する (every ticked record), or この問題を出題する (one record item).
    void OnIssue(tree_handle only = kTreeNone);
    void OnBackToBooks();
    // The search opened for the worksheet problem (its id and print index):
    // the favourites offer 挿入する and 差し替える until the state ends.
    void BeginInsertion(const std::string& problem_id, int32_t print_index);
    // The print-settings pane over the whole pane (shown) or the selection
    // area back (hidden).
    void ShowSettingPane(bool shown);
    QWidget* setting_pane() const { return settings_.pane; }
    // The management screen of the own problems over the whole pane
    // (shown), or the selection area back (hidden).
    void ShowMydbPane(bool shown);
    QWidget* mydb_pane() const { return mydb_.pane; }
  signals:
    // The worksheet's problems changed: the view rebuilds its worksheet.
    void problems_issued();
    void insertion_ended();

  public:
    // The area places its windows itself: the column asks for room for the
    // book selector (at least 299 pixels).
    QSize sizeHint() const override { return {330, 600}; }
    QSize minimumSizeHint() const override { return {300, 200}; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Brings the selection area into the pane type's state.
    void UpdatePanes(int pane_type);
    void show_selected_books();
    void after_issue();
    void preview(int32_t code);
    search_pane_env env_;
    quest_state q_;
    CSelSpace sel_;
    CSettingSpace settings_;
    CMydbSpace mydb_;
    int pane_type_ = 1;
    std::vector<std::string> levels_;
};
