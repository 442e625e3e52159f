// `CQuestProblem`: the page 出題する問題 of the search window: the
// worksheet tree (`CMyTreeCtrl` of kind 3) with the buttons 類題検索 and
// 全て削除. It keeps the tree in step with the worksheet document (the
// rebuild after every edit), carries the tree's ticks into the problem
// array, and runs the tree's menu commands and drops on the engines, after
// which the worksheet view rebuilds the worksheet.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/document/print_table.h"
#include "main/search/quest_main.h"
#include "main/search/records/tree_rec.h"
#include "main/search/records/worksheet_tree.h"
#include "main/search/worksheet_labels.h"
#include "main/search/worksheet_rebuild.h"
#include "main/search/worksheet_tree_commands.h"

class CMyTreeCtrl;
class QPushButton;

// The questions of the print commands (OK/Cancel): "@" (or "@1", "@2") in
// the message become the print names; true for OK.
bool AskWithPrintNames(int message, const std::vector<std::u16string>& names);
struct PrintHeaderSet;

// What the page reaches of the main window and the worksheet view.
struct worksheet_page_env {
    std::filesystem::path process_folder;  // <work root>/<pid>
    PrintTable* prints = nullptr;
    std::function<PrintHeaderSet*()> headers;
    std::function<worksheet_style_state()> style;
    // The labels' number style and start numbers (the rest is filled here).
    std::function<item_label_env()> label_style;
    // The current worksheet document and its tree record.
    std::function<std::string()> document;
    std::function<void(const worksheet_tree& tree)> store_tree;
    // The view regenerates the worksheet from the tree and the array.
    std::function<void()> rebuild_view;
    // The search trees' current problem (item data, -1 none) for the view.
    std::function<void(int32_t code)> current_problem;
    // 問題プロパティ for the current problem.
    std::function<void(int32_t code)> open_properties;
    // プリントのプロパティ for a print node (its print id).
    std::function<void(int32_t print_id)> open_print_properties;
};

class CQuestProblem : public QWidget {
    Q_OBJECT
  public:
    CQuestProblem(quest_state& q, QWidget* parent = nullptr);
    worksheet_tree& model() { return model_; }
    CMyTreeCtrl* tree() const { return tree_; }
    QPushButton* similar_button() const { return similar_; }
    QPushButton* delete_all_button() const { return delete_all_; }
    worksheet_page_env& env() { return env_; }
    quest_problem& rebuild_state() { return rebuild_; }
    // Clears ticks in the result tree (id and sub-number, or all).
    std::function<void(const std::string& id, int32_t n, bool all)> uncheck_result;

    // The problem array from the tree (orders, ticks, colours, the root's
    // label and tick), the labels, the tree stored into the document
    // (saveTree 1), the widget mirrored again.
    void UpdateProblemTree(int saveTree = 1);
    // The tree and the array brought back in step with the document.
    void RebuildFromDocument(const std::string& document);
    // Undo or redo reached another tree: the tree refilled from the record,
    // the array and the result marks follow.
    void RestoreTree(const CTreeRec& record);
    // The view's rebuild of the tree from the print table and the print
    // indexes, then the labels and the update.
    void RebuildWorksheetTree();
    // The menu commands on an item (the last right click's).
    void RunCommand(int id, tree_handle item);
    // A dragged item dropped on a problem, a sub-question or a print.
    void DropItem(tree_handle source, tree_handle target);
    // 全て削除.
    void OnDeleteAll();
    // 類題検索 from the item (kTreeNone: the selected one).
    void SearchSimilar(tree_handle item = kTreeNone);
    // The marks and colours refreshed (the page came to the front).
    int RefreshItemImages();
    int RefreshChecks();
    // Re-selects the remembered item with the branches as the model has them.
    void RestoreTreeState();
    // 1 when the tree's current item is a problem or sub-question item.
    int HasProblemAtCaret() const;
    bool ProblemExistsInDatabase(const std::string& id);
    void UpdateItemLabels();

  signals:
    // 類題検索 marked the similar results: the result page shows them.
    void similar_searched();
    // Problems were deleted: the result page's marks are read again.
    void all_deleted();
    // The worksheet marks of the results changed (the result tree refills).
    void marks_changed();

  private:
    tree_command_env command_env();
    void after_command(const tree_command_env& env);
    void on_checks_changed(tree_handle item);
    void on_current_changed();

    quest_state& q_;
    worksheet_page_env env_;
    worksheet_tree model_;
    quest_problem rebuild_;
    CMyTreeCtrl* tree_ = nullptr;
    QPushButton *similar_ = nullptr, *delete_all_ = nullptr;
    tree_handle remembered_ = kTreeNone;
};
