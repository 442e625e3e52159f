// `CDataChangeArea`, the dialog データ領域変更: the base folder of the data
// root, stored as `VNdb` for the next start of the program. The running
// program keeps its data root, settings and lock until it ends.
#pragma once

#include <QDialog>

#include "main/database/ui/database_manage_env.h"

class QLineEdit;
class QPushButton;

class CDataChangeArea : public QDialog {
    Q_OBJECT
  public:
    explicit CDataChangeArea(database_manage_env& env, QWidget* parent = nullptr);

    QLineEdit* path_edit() const { return edit_; }
    QPushButton* browse_button() const { return browse_; }

  public slots:
    // OK: the edit's text, unchanged, becomes the next start's `VNdb`.
    void accept() override;

  private:
    void OnBrowse();
    database_manage_env& env_;
    QLineEdit* edit_ = nullptr;
    QPushButton* browse_ = nullptr;
};
