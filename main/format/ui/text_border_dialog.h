// `CTextBorderDialog` ("枠囲み"): the border box dialog the formatting
// block opens over the selection. It shows the line kinds of the border-kind
// table, the four inner margins in millimetres and the character fitting,
// with the starting values the command prepared; every "適用" hands the
// values to the block, which checks them and rewrites the worksheet, and the
// dialog stays open. "閉じる" and Escape close it. Enter in a box applies
// nothing.
#pragma once

#include <QDialog>
#include <vector>

#include "main/format/border_kinds.h"

class CNumEdit;
class CNumSpinCtrl;
class QCheckBox;
class QComboBox;
class QPushButton;
class TextBorderState;

class CTextBorderDialog : public QDialog {
    Q_OBJECT
  public:
    CTextBorderDialog(TextBorderState& state, const std::vector<BorderKindEntry>& kinds, QWidget* parent = nullptr);

    void OnInitDialog();
    // 1 when the worksheet changed.
    int OnApply();
    void OnSelchangeLineKind();
    void OnClickedFitChars();

    QComboBox* line_kinds() const { return kinds_box_; }
    QCheckBox* fitting_box() const { return fitting_; }
    CNumEdit* count_box() const { return count_; }
    CNumEdit* top_box() const { return top_; }
    CNumEdit* left_box() const { return left_; }
    CNumEdit* bottom_box() const { return bottom_; }
    CNumEdit* right_box() const { return right_; }
    CNumSpinCtrl* left_spin() const { return left_spin_; }
    CNumSpinCtrl* count_spin() const { return count_spin_; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* close_button() const { return close_; }
    int chosen_position() const { return chosen_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TextBorderState& state_;
    const std::vector<BorderKindEntry>& kinds_;
    QComboBox* kinds_box_ = nullptr;
    QCheckBox* fitting_ = nullptr;
    CNumEdit *count_ = nullptr, *top_ = nullptr, *left_ = nullptr, *bottom_ = nullptr, *right_ = nullptr;
    CNumSpinCtrl *count_spin_ = nullptr, *top_spin_ = nullptr, *left_spin_ = nullptr, *bottom_spin_ = nullptr,
                 *right_spin_ = nullptr;
    QPushButton *apply_ = nullptr, *close_ = nullptr;
    int chosen_ = 1;
};
