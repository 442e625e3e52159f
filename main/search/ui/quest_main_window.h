// `CQuestMain`: the problem selection in the search pane: the back button
// 書目の選択へ, the condition tabs (リスト検索, ツリー検索, 出典検索, 履歴検索,
// My D.B.検索) and the lower tabs (お気に入り問題, 検索結果, 出題する問題) with
// their pages.
#pragma once

#include <QWidget>

#include "main/search/quest_main.h"

class CQuestFav;
class CQuestHistory;
class CQuestList;
class CQuestMyDB;
class CQuestProblem;
class CQuestResult;
class CQuestSource;
class CQuestTree;
class QLabel;
class QTabWidget;

class CQuestMain : public QWidget {
    Q_OBJECT
  public:
    CQuestMain(quest_state& q, QWidget* parent = nullptr);
    CQuestList* list_page() const { return list_; }
    CQuestSource* source_page() const { return source_; }
    CQuestTree* tree_page() const { return tree_; }
    CQuestResult* result_page() const { return result_; }
    CQuestProblem* problem_page() const { return problem_; }
    CQuestHistory* history_page() const { return history_; }
    CQuestMyDB* mydb_page() const { return mydb_; }
    CQuestFav* fav_page() const { return fav_; }
    QTabWidget* condition_tabs() const { return conditions_; }
    QTabWidget* lower_tabs() const { return lower_; }
    // The pages refilled after a load.
    void SetupTabs(const std::vector<std::string>& level_names);
  signals:
    void back_to_books();
  private:
    void OnConditionTabChange(int tab);
    // The condition tabs of the current book category: five, or for
    // categories 2 and 4 the list, history and own-problem pages.
    bool five_condition_tabs() const;
    void place_condition_tabs();
    quest_state& q_;
    std::vector<std::string> levels_;
    QLabel* caption_ = nullptr;
    QTabWidget *conditions_ = nullptr, *lower_ = nullptr;
    CQuestList* list_ = nullptr;
    CQuestSource* source_ = nullptr;
    CQuestTree* tree_ = nullptr;
    CQuestResult* result_ = nullptr;
    CQuestProblem* problem_ = nullptr;
    CQuestHistory* history_ = nullptr;
    CQuestMyDB* mydb_ = nullptr;
    CQuestFav* fav_ = nullptr;
};
