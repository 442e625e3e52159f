// `OptionDlg` ("オプション"): the start screen, the view-switch mode, the
// edit marks the worksheet view draws and the automatic backup with its
// interval. "保存" checks the interval, stores the values into the settings
// record, writes the settings file and restarts the backup timer; "閉じる"
// stores nothing. Both end the dialog with OK (the view then redraws its
// pages); Escape ends it with Cancel.
#pragma once

#include <QDialog>
#include <functional>

#include "main/app/option_settings.h"
#include "main/settings/settings_messages.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CNumSpinCtrl;

struct option_dlg_env {
    VarnoSettings* settings = nullptr;
    std::function<void()> write_settings;     // the settings file rewritten
    std::function<void()> restart_backup;     // the backup timer by the record's values
    settings_ui ui;
};

class OptionDlg : public QDialog {
    Q_OBJECT
  public:
    explicit OptionDlg(option_dlg_env env, QWidget* parent = nullptr);

    // The choices the controls show now.
    option_choices choices() const;
    // "保存": 1 when stored (the dialog ended), 0 after a message.
    int OnSave();
    void OnClose();

    QRadioButton* book_screen() const { return book_; }
    QRadioButton* edit_screen() const { return edit_; }
    QRadioButton* automatic_switch() const { return auto_switch_; }
    QRadioButton* manual_switch() const { return manual_switch_; }
    QCheckBox* paragraph_marks() const { return marks_[0]; }
    QCheckBox* break_marks() const { return marks_[1]; }
    QCheckBox* alignment_marks() const { return marks_[2]; }
    QCheckBox* backup_box() const { return backup_; }
    QLineEdit* interval_box() const { return interval_; }
    CNumSpinCtrl* interval_arrows() const { return arrows_; }
    QPushButton* save_button() const { return save_; }
    QPushButton* close_button() const { return close_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    option_dlg_env env_;
    QRadioButton *book_ = nullptr, *edit_ = nullptr, *auto_switch_ = nullptr, *manual_switch_ = nullptr;
    QCheckBox* marks_[3] = {};
    QCheckBox* backup_ = nullptr;
    QLineEdit* interval_ = nullptr;
    CNumSpinCtrl* arrows_ = nullptr;
    QPushButton *save_ = nullptr, *close_ = nullptr;
};
