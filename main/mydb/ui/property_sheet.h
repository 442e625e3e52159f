// `CMydbQuestProperty`, the registration sheet "My D.B.の問題プロパティ": its
// two pages in a list 150 pixels wide (基本情報, 分類情報), OK and キャンセル
// (no Help, no Apply). A new registration (mode 2) starts from the last
// registration's values with today's date; OK registers the problem
// (main/mydb/quest_register.h) and hands it to the worksheet; editing an own
// problem (mode 1) rewrites its row and keys.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

#include "main/mydb/quest_register.h"
#include "main/mydb/quest_update.h"

class CMydbQuestBasicInfo;
class CMydbQuestClassInfo;
class QListWidget;
class QPushButton;
class QStackedWidget;

struct mydb_sheet_env {
    mydb_registration* session = nullptr;
    std::filesystem::path options_file;  // options.lst (levels, column rates)
    quest_save_env save;
    const worksheet_tree* tree = nullptr;
    // A registration succeeded: the worksheet follows it (mode 2: the new
    // problem in the old one's place; mode 1: the entries of the problem).
    std::function<void(quest_register& reg)> registered;
    // The sheet closes after OK (registered or failed).
    std::function<void()> closed_after_ok;
    // Registering an edited own problem again: the worksheet's problems
    // (the entry's record takes the new sub-question count), the print kind
    // the worksheet is built with and the view's working copy of the parts.
    mondai_array* problems = nullptr;
    int32_t order = 2;
    std::function<std::filesystem::path(std::string_view id)> problem_parts_folder;
};

class CMydbQuestProperty : public QDialog {
    Q_OBJECT
  public:
    explicit CMydbQuestProperty(const mydb_sheet_env& env, QWidget* parent = nullptr);
    ~CMydbQuestProperty() override;
    void OnOK();
    void OnCancel();
    // The edited own problem (the session's current record) registered
    // again from the worksheet without the sheet being shown: 0, or -1.
    int UpdateEditedQuest();

    CMydbQuestBasicInfo* basic_page() const { return basic_; }
    CMydbQuestClassInfo* class_page() const { return class_; }
    QListWidget* page_list() const { return pages_list_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    // The result of the last OK (0, 1, -1; 2 before any).
    int last_result = 2;

  protected:
    void reject() override;

  private:
    mydb_sheet_env env_;
    mydb_registration own_session_;  // when the opener hands none
    quest_register reg_;
    CMydbQuestBasicInfo* basic_ = nullptr;
    CMydbQuestClassInfo* class_ = nullptr;
    QListWidget* pages_list_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};
