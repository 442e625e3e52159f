// The dialogs of the start-up, the style names and the version information:
// `CSelectDefaultStyle` (dialog 712 "起動時設定"), which asks for the school
// level whose standard print style the program uses, `CSaveSettingDlg`
// (dialog 187 "VARNO　設定の保存"), which asks for the name a print style is
// saved under, and `CAboutDlg` ("バージョン情報 VARNO"). Both style dialogs
// hand their name over in `SharedStyleName`.
#pragma once

#include <QDialog>
#include <string>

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

class CVarnoEdit;

class CSaveSettingDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CSaveSettingDlg(QWidget* parent = nullptr);
    CVarnoEdit* name_edit() const { return edit_; }
    // The name the teacher chose, or empty when cancelled: the dialog run
    // with the proposed name in `SharedStyleName`.
    static std::u16string AskStyleName(const std::u16string& proposed, QWidget* parent);

  public slots:
    // OK: refuses an empty name (M0044), one with a character a file name
    // cannot hold (M0265) and a built-in name (M0156); else the name goes
    // into `SharedStyleName`.
    void accept() override;
    // Cancel: `SharedStyleName` emptied.
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    CVarnoEdit* edit_ = nullptr;
};

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
