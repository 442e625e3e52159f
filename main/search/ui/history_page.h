// The condition page 履歴検索 (`CQuestHistory`): a date range in two date
// pickers ("yyyy/MM/dd"), the kind of issue and 検索実行, which runs the
// history search of main/search/history_search.h and publishes its records.
#pragma once

#include <QDate>
#include <QWidget>

#include "main/search/quest_main.h"

class QComboBox;
class QDateEdit;
class QPushButton;

class CQuestHistory : public QWidget {
    Q_OBJECT
  public:
    explicit CQuestHistory(quest_state& q, QWidget* parent = nullptr);
    QDateEdit* start_picker() const { return start_; }
    QDateEdit* end_picker() const { return end_; }
    QComboBox* kind_combo() const { return kind_; }
    QPushButton* search_button() const { return search_; }
    // The day the range is checked against (today unless a test sets it).
    void set_today(const QDate& today) { today_ = today; }
    void OnSearch();
  signals:
    void results_changed();
  private:
    quest_state& q_;
    QDateEdit *start_ = nullptr, *end_ = nullptr;
    QComboBox* kind_ = nullptr;
    QPushButton* search_ = nullptr;
    QDate today_;
};
