// The condition page My D.B.検索 (`CQuestMyDB`): the teacher's own problems
// searched in the database by up to four conditions, each behind its check
// box (カテゴリ with the category and four key lists, 検索文字 with AND or
// OR, レベル, 登録日), run by 検索実行. The checks, the AND/OR choice and the
// category stay for the program's run.
#pragma once

#include <QDate>
#include <QWidget>
#include <array>

#include "main/database/mydb_records.h"
#include "main/search/quest_main.h"

class CVNListCtrl;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The page's conditions kept while the program runs.
struct own_search_settings {
    int category = 1, words = 1, level = 1, date = 1;
    int category_code = 210000;
    int or_mode = 0;  // 0 AND, 1 OR
};
own_search_settings& OwnSearchSettings();
// The settings as the main window's start sets them.
void ResetOwnSearchSettings();

class CQuestMyDB : public QWidget {
    Q_OBJECT
  public:
    CQuestMyDB(quest_state& q, QWidget* parent = nullptr);
    // Fills the category combo, the headings, the level combos and the
    // first key list (the page's start; again after a load).
    void Start(const std::vector<std::string>& level_names);
    void SearchOwnProblems();

    QCheckBox* check(int n) const { return checks_[std::size_t(n)]; }  // 0 カテゴリ, 1 検索文字, 2 レベル, 3 登録日
    QComboBox* category_combo() const { return category_; }
    CVNListCtrl* key_list(int n) const { return lists_[std::size_t(n)]; }
    QLabel* heading(int n) const { return headings_[std::size_t(n)]; }
    QLineEdit* text_edit() const { return text_; }
    QRadioButton* and_button() const { return and_; }
    QRadioButton* or_button() const { return or_; }
    QComboBox* lower_combo() const { return lower_; }
    QComboBox* upper_combo() const { return upper_; }
    QDateEdit* from_picker() const { return from_; }
    QDateEdit* to_picker() const { return to_; }
    QPushButton* search_button() const { return search_; }

  signals:
    // The result tree shows the own problems found.
    void results_changed();

  private:
    void OnCheck(int n);
    void OnCategoryChanged();
    void UpdateKeyHeadings();
    void FillFirstKeyList();
    void OnKeyListClick(int n);
    void FillChildKeyList(int n, const std::vector<int>& parents);
    void OnLevelChanged(bool lower_side);
    void OnDateChanged();
    void UpdateSearchButton();
    void RestoreConditions();
    void enable_for(int n);

    quest_state& q_;
    std::array<QCheckBox*, 4> checks_{};
    QComboBox* category_ = nullptr;
    std::vector<mydbKeyInfo> categories_;
    std::array<CVNListCtrl*, 4> lists_{};
    std::array<std::vector<mydbKeyInfo>, 4> keys_;
    std::array<QLabel*, 4> headings_{};
    QLineEdit* text_ = nullptr;
    QRadioButton *and_ = nullptr, *or_ = nullptr;
    QComboBox *lower_ = nullptr, *upper_ = nullptr;
    int32_t lower_level_ = -1, upper_level_ = -1;
    QDateEdit *from_ = nullptr, *to_ = nullptr;
    QPushButton* search_ = nullptr;
};
