// `CDatabaseManageDialog`, the modal dialog データベース管理 with the pages
// 書目管理 (`CDatabaseManage`) and 履歴管理 (`CDatabaseManageHistory`) on a tab
// control. While it is open the mounted volumes are rechecked on a timer: a
// volume that arrives is searched for packages as an inserted disc is, and
// one whose packages are listed empties the list when it goes. Its close box
// is refused while the manager page installs or deletes; it always ends with
// OK, and the caller reads what changed from the manager page.
#pragma once

#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/database/ui/database_manage_env.h"

class CDatabaseManage;
class CDatabaseManageHistory;
class QPushButton;
class QTabWidget;

class CDatabaseManageDialog : public QDialog {
    Q_OBJECT
  public:
    // Found package files (the first start's sample books) may be given; the
    // page then reads those instead of looking for a disc.
    CDatabaseManageDialog(database_manage_env env, const std::vector<std::filesystem::path>& found = {},
                          QWidget* parent = nullptr);

    CDatabaseManage* manager() const { return manager_; }
    CDatabaseManageHistory* history() const { return history_; }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* close_button() const { return close_; }
    // Looks at the mounted volumes once (the timer's work).
    void check_volumes();

  public slots:
    // 閉じる and Escape: the dialog ends with OK, unless the page is busy.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    database_manage_env env_;
    CDatabaseManage* manager_ = nullptr;
    CDatabaseManageHistory* history_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPushButton* close_ = nullptr;
    QTimer volume_timer_;
    std::vector<std::filesystem::path> volumes_;
};

// What the main window learns from one run of the dialog.
struct database_manage_outcome {
    bool opened = false;
    bool database_changed = false;
    std::string selected_books;  // each installed book's id and ","
};

// データベース管理 from the main window: refused with M0248 while other
// instances run; otherwise the dialog runs modally and, when the installed
// books changed, refresh is called with the installed books' ids.
database_manage_outcome OpenDatabaseManagement(const database_manage_env& env, QWidget* parent,
                                               const std::function<void(const std::string&)>& refresh);
