// `CBookSel`: the first page of the search pane: the book category combo,
// the book tree with its check boxes and the go button 問題の選択へ, over
// the engine's book selector.
#pragma once

#include <QWidget>

#include "main/search/book_select.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CBookSel : public QWidget {
    Q_OBJECT
  public:
    CBookSel(quest_state& q, QWidget* parent = nullptr);

    book_selector& engine() { return engine_; }
    QComboBox* category_combo() const { return combo_; }
    QTreeWidget* book_tree() const { return tree_; }
    QPushButton* go_button() const { return go_; }

    // Fills the combo (messages M0079, M0080 unless quiet) and selects the
    // category.
    void LoadCategories(bool quiet = false);
    void SelectSeries(int category);
    // Mirrors the engine's tree and the go button's state.
    void RefreshBookTree();
    // The first book of the current category ticked (the first item and,
    // level by level, its first child), the books read first when the
    // tree is empty. False when there is no book to tick.
    bool TickFirstBook();

  signals:
    void go_to_problems();

  private:
    void OnCategoryChanged(int position);
    void OnItemChanged(QTreeWidgetItem* item);
    quest_state& q_;
    book_selector engine_;
    QComboBox* combo_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPushButton* go_ = nullptr;
};
