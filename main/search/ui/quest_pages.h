// The pages of the problem selection: the curriculum page `CQuestList`
// (four lists and the level and viewpoint combos), the source page
// `CQuestSource`, the result page `CQuestResult` (the result tree with its
// buttons クリア and 出題する) and the worksheet's problem page
// `CQuestProblem` (problem_page.h). Each page
// shows its engine and hands the clicks to it.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "main/search/category_tree.h"
#include "main/search/curriculum.h"
#include "main/search/records/worksheet_tree.h"
#include "main/search/source_match.h"
#include "main/search/ui/problem_page.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CQuestList : public QWidget {
    Q_OBJECT
  public:
    CQuestList(quest_state& q, QWidget* parent = nullptr);
    curriculum_lists& engine() { return engine_; }
    QListWidget* list(int n) const { return lists_[std::size_t(n)]; }
    QComboBox* lower_combo() const { return lower_; }
    QComboBox* upper_combo() const { return upper_; }
    QComboBox* viewpoint_combo() const { return viewpoint_; }
    // Rebuilds the lists from the records and fills the combos.
    void initList(const std::vector<std::string>& level_names);
    // Shows the classification paths of the matched records (the page
    // entered from the category tree, a similar-problem search), with the
    // category tree's ticked contents when it comes from there.
    void SearchList(const std::vector<std::string>& ticked_contents = {});
    // Shows the engine's lists (with their selections).
    void ShowLists();
  signals:
    void results_changed();
  private:
    void OnListClicked(int n);
    void OnLevelChanged(bool lower_side);
    // The combos' selections from the engine's range and viewpoint.
    void ShowCombos();
    quest_state& q_;
    curriculum_lists engine_;
    std::array<QListWidget*, 4> lists_{};
    QComboBox *lower_ = nullptr, *upper_ = nullptr, *viewpoint_ = nullptr;
};

class CQuestTree : public QWidget {
    Q_OBJECT
  public:
    CQuestTree(quest_state& q, QWidget* parent = nullptr);
    category_tree& engine() { return engine_; }
    QTreeWidget* tree() const { return tree_; }
    // The tree rebuilt from the records and the level lists from the names.
    void ResetCategoryPane(const std::vector<std::string>& level_names);
    // The tree rebuilt from the records, their matches ticked.
    void Refill();
  signals:
    void results_changed();
  private:
    void OnItemChanged(QTreeWidgetItem* item);
    void OnLevelChange(bool lower_side);
    quest_state& q_;
    category_tree engine_;
    QTreeWidget* tree_ = nullptr;
    QComboBox *lower_ = nullptr, *upper_ = nullptr;
};

class CQuestSource : public QWidget {
    Q_OBJECT
  public:
    CQuestSource(quest_state& q, QWidget* parent = nullptr);
    source_condition& engine() { return engine_; }
    QComboBox* source_combo() const { return source_; }
    QLineEdit* page_edit() const { return page_; }
    QLineEdit* number_edit() const { return number_; }
    void ResetSourceList();
    // The inputs applied (messages M0036, M0037, M0039).
    void OnConditionChange();
  signals:
    void results_changed();
  private:
    void OnSourceChange(int position);
    void show_inputs();
    quest_state& q_;
    source_condition engine_;
    QComboBox *source_ = nullptr, *type_ = nullptr;
    QLineEdit *page_ = nullptr, *number_ = nullptr;
};

class CQuestResult : public QWidget {
    Q_OBJECT
  public:
    CQuestResult(quest_state& q, QWidget* parent = nullptr);
    worksheet_tree& model() { return model_; }
    QTreeWidget* tree() const { return tree_; }
    QPushButton* issue_button() const { return issue_; }
    void FillResultTree();
    // Marks the problems of the worksheet open now before every fill: the
    // rows of its problems grey and closed to ticks, every other row open.
    std::function<void()> mark_worksheet;
    // The right-click command お気に入りに追加する on an item.
    void AddToFavourites(QTreeWidgetItem* item);
    // 問題プロパティ on an item: the property dialog of its problem.
    void OnProperties(QTreeWidgetItem* item);
  signals:
    void issue_requested();
    // この問題を出題する on a record item (its sub-items with it).
    void issue_one_requested(tree_handle record_item);
    void clear_requested();
    // A click, a double click or a move by key chose this item (the root
    // included): the worksheet view shows its problem on its own.
    void problem_chosen(tree_handle item);
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
  private:
    void OnItemChanged(QTreeWidgetItem* item);
    // A problem of the worksheet takes no click.
    bool on_worksheet(QTreeWidgetItem* item) const;
    void choose(QTreeWidgetItem* item);
    quest_state& q_;
    worksheet_tree model_;
    QTreeWidget* tree_ = nullptr;
    QPushButton *clear_ = nullptr, *issue_ = nullptr;
};
