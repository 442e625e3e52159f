// The favourites page お気に入り問題 (`CQuestFav`): the teacher's favourite
// problems with label, title (an icon telling whether it was ever issued)
// and registration date, sorted by label or date from the header; ticked
// favourites are deleted or issued to the worksheet; one favourite gets a
// label, is issued alone or shows its properties from the right-click menu.
// While the search window was opened for a worksheet problem (the insertion
// state) the page offers 差し替える, 挿入する and 閉じる instead of 出題する
// and refuses favourites already on the worksheet.
#pragma once

#include <QWidget>
#include <functional>

#include "main/search/favourite_issue.h"
#include "main/search/favourite_list.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CQuestFav : public QWidget {
    Q_OBJECT
  public:
    CQuestFav(quest_state& q, QWidget* parent = nullptr);
    // How the page reaches the worksheet tree, the prints and the undo.
    std::function<favourite_issue_env()> issue_env;

    QTreeWidget* list() const { return list_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* issue_button() const { return issue_; }
    QPushButton* insert_button() const { return insert_; }
    QPushButton* replace_button() const { return replace_; }
    QPushButton* close_button() const { return close_; }
    int selected_index() const { return selected_; }
    const favourite_sort& sort_state() const { return sort_; }

    // Reloads the favourites and rebuilds the list.
    void FillList();
    void SortList();
    int HasCheckedItems() const;
    void OnHeaderItemClick(int column);
    // The insertion state: the worksheet problem the search window was opened
    // for and the index of its print.
    void SetInsertionState(bool on, const std::string& target_id = {}, int32_t target_print = -1);
    bool insertion() const { return insertion_; }
    int IsInWorksheet(const std::string& problem_id) const;
    // A click on the row (the selection rule of the state); false when the
    // row cannot be selected.
    bool SelectRow(int row);

    void OnDeleteChecked();
    void OnDeleteSelected();
    void OnAddLabel();
    void OnProblemProperty();
    void OnIssueChecked();
    void OnIssueSelected();
    void OnInsert();
    void OnReplace();
    void OnCloseInsertion();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  signals:
    // The worksheet tree changed: the view rebuilds the worksheet.
    void problems_issued();
    // A click, a double click or a key chose this favourite: the worksheet
    // view shows its problem on its own (`CQuestFav::PreviewFavourite`).
    void favourite_chosen(const FavoriteData& favourite);
    // Favourites changed: the result tree's marks follow.
    void favourites_changed();
    void insertion_ended();

  private:
    void update_buttons();
    void preview_selected();
    void fit_columns();
    void layout_buttons();
    const FavoriteData* favourite_of(QTreeWidgetItem* item) const;
    std::vector<FavoriteData> ticked() const;
    // Deletes the favourites (M0204 at the first that fails), then refills
    // and tells the teacher (M0203).
    void delete_favourites(const std::vector<FavoriteData>& doomed);
    void fetch(const std::vector<FavoriteData>& favourites);
    void append();
    void insert_or_replace(bool replace);
    void context_menu(const QPoint& at);

    quest_state& q_;
    QTreeWidget* list_ = nullptr;
    QPushButton *delete_ = nullptr, *issue_ = nullptr, *replace_ = nullptr, *insert_ = nullptr, *close_ = nullptr;
    favourite_sort sort_;
    favourite_records page_;
    std::vector<std::string> worksheet_ids_;
    bool insertion_ = false;
    std::string target_id_;
    int32_t target_print_ = -1;
    int selected_ = -1;
};
