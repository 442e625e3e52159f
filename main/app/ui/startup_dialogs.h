// The dialogs of the start-up and the version information:
// `CSelectDefaultStyle` (dialog 712 "起動時設定"), which asks for the school
// level whose standard print style the program uses, and `CAboutDlg`
// ("バージョン情報 VARNO").
#pragma once

#include <QDialog>

class QComboBox;

class CSelectDefaultStyle : public QDialog {
    Q_OBJECT
  public:
    explicit CSelectDefaultStyle(QWidget* parent = nullptr);
    QComboBox* combo() const { return combo_; }

  public slots:
    // OK: "中学" or "高校" becomes `SharedStyleName`.
    void accept() override;

  private:
    QComboBox* combo_ = nullptr;
};

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
