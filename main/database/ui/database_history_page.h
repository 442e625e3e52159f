// `CDatabaseManageHistory`, the second page 履歴管理 of the database
// management dialog: the books with issue history (list 1602, check boxes)
// and 履歴削除, which deletes the ticked books' history.
#pragma once

#include <QWidget>
#include <vector>

#include "main/database/book_delete.h"
#include "main/database/ui/database_manage_env.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class CDatabaseManageHistory : public QWidget {
    Q_OBJECT
  public:
    explicit CDatabaseManageHistory(database_manage_env& env, QWidget* parent = nullptr);

    // Reads the books with history into the list.
    void OnInitDialog();
    // 履歴削除.
    void OnDeleteHistory();

    const std::vector<history_record>& records() const { return records_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* delete_button() const { return delete_; }
    QProgressBar* progress() const { return progress_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void enable(bool on);

    database_manage_env& env_;
    std::vector<history_record> records_;
    QTreeWidget* list_ = nullptr;
    QPushButton* delete_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    bool columns_made_ = false;
};
