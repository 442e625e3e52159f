// `CNumEdit`, the numeric edit of the property and format dialogs, its
// up-down control `CNumSpinCtrl`, which steps a floating-point value between
// a minimum and a maximum and writes it into its buddy, and the
// table-insertion dialog `CSpinDlg` ("表の挿入": columns 1 to 30, rows 1 to
// 20). The rules are main/app/control_rules.h.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include "main/app/control_rules.h"

class QToolButton;

class CNumEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit CNumEdit(QWidget* parent = nullptr);
    // `CNumEdit::SetValue`: stores the three and the formatted text; the
    // window shows it at the next focus change or UpdateText.
    void SetValue(int decimals, double value, bool negative_allowed);
    void UpdateText();
    // The window text as a number (0 when it is none); the stored text
    // becomes its formatted value.
    double ReadValue();
    double value() const { return value_; }
    const num_edit_rules& rules() const { return rules_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    num_edit_rules rules_;
    double value_ = 0.0;
    QString text_ = "0.00";
};

class CNumSpinCtrl : public QWidget {
    Q_OBJECT
  public:
    explicit CNumSpinCtrl(QWidget* parent = nullptr);
    void set_buddy(QLineEdit* buddy) { buddy_ = buddy; }
    QLineEdit* buddy() const { return buddy_; }
    num_spin& spin() { return spin_; }
    void UpdateRange();
    void SetBuddyValue(double value);
    int SetPosFromValue(double value);
    double buddy_value() const;
    int position() const { return position_; }
    // One step of the up-down arrows (+1 up, -1 down).
    void step(int delta);

  signals:
    void changed(double value);

  private:
    num_spin spin_;
    QLineEdit* buddy_ = nullptr;
    int position_ = 0;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

class CSpinDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CSpinDlg(QWidget* parent = nullptr);
    int columns = 2, rows = 1;
    CNumEdit* columns_edit() const { return columns_edit_; }
    CNumEdit* rows_edit() const { return rows_edit_; }

  public slots:
    void accept() override;

  private:
    CNumEdit* columns_edit_ = nullptr;
    CNumEdit* rows_edit_ = nullptr;
};
