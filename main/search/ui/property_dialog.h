// The problem property dialog "問題プロパティ" (`CQuestPropertyDialog`): the
// page 問題情報 (`CQuestionProperty`: the problem's name and its property
// rows, an empty value on light grey) and the page 履歴情報
// (`CQuestionPropertyRireki`: when and how the problem was issued). It only
// shows; the opener gathers the data (main/search/quest_property.h).
#pragma once

#include <QDialog>

#include "main/search/quest_property.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

class CQuestionProperty : public QWidget {
    Q_OBJECT
  public:
    CQuestionProperty(const std::string& name, const std::vector<property_row>& rows, QWidget* parent = nullptr);
    QLabel* name_label() const { return name_; }
    QTableWidget* list() const { return list_; }

  private:
    QLabel* name_ = nullptr;
    QTableWidget* list_ = nullptr;
};

class CQuestionPropertyRireki : public QWidget {
    Q_OBJECT
  public:
    CQuestionPropertyRireki(bool own, const std::vector<property_row>& rows, QWidget* parent = nullptr);
    QTableWidget* list() const { return list_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fit_columns();
    QTableWidget* list_ = nullptr;
};

class CQuestPropertyDialog : public QDialog {
    Q_OBJECT
  public:
    CQuestPropertyDialog(quest_state& q, const quest_property_data& data, QWidget* parent = nullptr);
    QTabWidget* tabs() const { return tabs_; }
    CQuestionProperty* info_page() const { return info_; }
    CQuestionPropertyRireki* history_page() const { return history_; }

  private:
    QTabWidget* tabs_ = nullptr;
    CQuestionProperty* info_ = nullptr;
    CQuestionPropertyRireki* history_ = nullptr;
};

// Shows the dialog modally for a problem code of the search window's trees
// (Mondai index × 1000 + small-problem number; 32916 問題プロパティ). -1
// without a dialog when the code is negative or names no entry, else 0.
int OpenQuestPropertyDialog(quest_state& q, int32_t problem_code, QWidget* parent = nullptr);
