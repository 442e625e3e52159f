// `CMydbQuestBasicInfo`, the first page of the registration sheet (基本情報):
// title, author, level, registration date and description of the own
// problem, read from the record when the page is made; the sheet's
// registration reads the controls back (main/mydb/basic_info.h).
#pragma once

#include <QWidget>
#include <filesystem>

#include "main/mydb/basic_info.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

class CMydbQuestBasicInfo : public QWidget {
    Q_OBJECT
  public:
    CMydbQuestBasicInfo(const std::filesystem::path& options_file, QWidget* parent = nullptr);
    // Fills the controls from the record (nothing without one).
    void OnInitDialog(const tagFcminiMydbQuestInfo* record);
    // 1 when the title edit holds no text.
    int IsTitleEmpty() const;
    // The controls as the registration reads them.
    basic_info_input Input() const;

    QLineEdit* title() const { return title_; }
    QLineEdit* author() const { return author_; }
    QComboBox* level() const { return level_; }
    QDateEdit* date() const { return date_; }
    QPlainTextEdit* explanation() const { return explanation_; }

  private:
    std::vector<std::u16string> levels_;
    QLineEdit *title_ = nullptr, *author_ = nullptr;
    QComboBox* level_ = nullptr;
    QDateEdit* date_ = nullptr;
    QPlainTextEdit* explanation_ = nullptr;
};
