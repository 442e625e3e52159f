// `CPrintPropsDialog` (dialog 552 "プリントのプロパティ"): the name of one print
// and the two reset flags of the print break that starts it, for the print
// at the caret, for a print of the worksheet tree (`SelectPrint` first), or
// for a new print before its break is inserted. The rules are
// main/settings/print_properties.h.
#pragma once

#include <QDialog>

#include "main/settings/print_properties.h"

class QCheckBox;
class CVarnoEdit;

class CPrintPropsDialog : public QDialog {
    Q_OBJECT
  public:
    CPrintPropsDialog(const print_props_env& env, settings_ui ui, QWidget* parent = nullptr);

    print_props_state& state() { return state_; }
    // `CPrintPropsDialog::SelectPrint`.
    void SelectPrint(int32_t print_id);
    // Fills the controls by the use (call before exec).
    void Open();
    CVarnoEdit* name_edit() const { return name_; }
    QCheckBox* reset_daimon_box() const { return daimon_; }
    QCheckBox* reset_page_box() const { return page_; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    print_props_env env_;
    settings_ui ui_;
    print_props_state state_;
    CVarnoEdit* name_ = nullptr;
    QCheckBox* daimon_ = nullptr;
    QCheckBox* page_ = nullptr;
};
