// `CCharJustifyDlg` ("文字の均等割付（字取り）"): the justification dialog
// the formatting block opens over the run it measured. It shows the run's
// characters with their natural width, the current width and a box with
// up-down arrows for the new width (steps of 0.5 between the run's minimum
// and the frame's width); OK checks the width and sets the run to it, "解除"
// (only over a justified run) removes the run, and both close the dialog.
// Enter applies only on the three buttons.
#pragma once

#include <QDialog>

class CNumEdit;
class CNumSpinCtrl;
class QLabel;
class QPushButton;
class TextBorderState;

class CCharJustifyDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CCharJustifyDlg(TextBorderState& state, QWidget* parent = nullptr);

    void OnInitDialog();
    // The range check of the new width (saving: M0226 and false when it is
    // outside the range).
    bool DoDataExchange(bool saving);
    void OnOK();
    void OnRemove();

    double minimum_width() const { return minimum_; }
    QLabel* target_label() const { return target_; }
    QLabel* current_label() const { return current_; }
    CNumEdit* width_box() const { return width_; }
    CNumSpinCtrl* width_spin() const { return spin_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* remove_button() const { return remove_; }
    // 1 when the last OK or Remove changed the worksheet.
    int changed() const { return changed_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TextBorderState& state_;
    QLabel *target_ = nullptr, *current_ = nullptr;
    CNumEdit* width_ = nullptr;
    CNumSpinCtrl* spin_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr, *remove_ = nullptr;
    double minimum_ = 0.0;
    int changed_ = 0;
};
