// `CMydbQuestClassInfo`, the second page of the registration sheet
// (分類情報): the category, the four level lists of the key tree
// (`CVNListCtrl`), 追加, the chosen keys with their level names, クリア and 削除.
// Every choice goes straight into the record's key slots and category
// (main/mydb/class_info.h).
#pragma once

#include <QWidget>
#include <array>
#include <filesystem>

#include "main/mydb/class_info.h"

class CVNListCtrl;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class CMydbQuestClassInfo : public QWidget {
    Q_OBJECT
  public:
    CMydbQuestClassInfo(tagFcminiMydbQuestInfo& record, const std::filesystem::path& options_file,
                        QWidget* parent = nullptr);
    void OnInitDialog();
    void OnCategoryChange(int index);
    void OnClickLevel(int level, int row);
    void OnAdd();
    void OnClickChosen(int row);
    void OnDelete();
    void OnClear();

    const class_info_state& state() const { return s_; }
    QComboBox* category() const { return category_; }
    CVNListCtrl* level_list(int n) const { return levels_[std::size_t(n)]; }
    QLabel* heading(int n) const { return headings_[std::size_t(n)]; }
    QTreeWidget* chosen() const { return chosen_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* clear_button() const { return clear_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void show_levels(int from);
    void show_chosen();
    void update_add_button();
    void LayoutColumns();

    tagFcminiMydbQuestInfo& record_;
    std::filesystem::path options_file_;
    class_info_state s_;
    QComboBox* category_ = nullptr;
    std::array<CVNListCtrl*, 4> levels_{};
    std::array<QLabel*, 4> headings_{};
    QTreeWidget* chosen_ = nullptr;
    QPushButton *add_ = nullptr, *delete_ = nullptr, *clear_ = nullptr;
};
