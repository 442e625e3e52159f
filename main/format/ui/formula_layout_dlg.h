// `CFormulaLayoutDlg`: the layout dialog of a formula object (711
// "数式の書式設定") or a figure object (710 "関数・図形の書式設定", with the
// display zoom): text wrap (しない / する(左) / する(右)), the vertical
// alignment in the line, the four margins in millimetres. Every "適用"
// hands the values to the formula format block, which checks and commits
// them; the dialog stays open until "閉じる" or Escape. Enter on any other
// control applies nothing.
#pragma once

#include <QDialog>
#include <QPixmap>

#include "main/format/formula_format.h"

class CNumEdit;
class CNumSpinCtrl;
class Cbs_imgstyle;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The picture of a wrap choice (none, left, right) on its 48-pixel button:
// the object and the text lines beside it or only above and below it; the
// picture format dialog's layout page shows the same.
QPixmap ObjectWrapPicture(int32_t choice);

class CFormulaLayoutDlg : public QDialog {
    Q_OBJECT
  public:
    CFormulaLayoutDlg(CFormulaFormatCmd& command, const formula_layout_request& request, QWidget* parent = nullptr);

    void OnInitDialog();
    // 1 when the worksheet changed.
    int OnApply();
    void OnWrapNone();
    void OnWrapSide();
    // The values the controls hold.
    formula_layout_values values() const;

    Cbs_imgstyle* wrap_none() const { return wrap_[0]; }
    Cbs_imgstyle* wrap_left() const { return wrap_[1]; }
    Cbs_imgstyle* wrap_right() const { return wrap_[2]; }
    QRadioButton* align_top() const { return align_[0]; }
    QRadioButton* align_center() const { return align_[1]; }
    QRadioButton* align_bottom() const { return align_[2]; }
    CNumEdit* top_box() const { return margin_[0]; }
    CNumEdit* bottom_box() const { return margin_[1]; }
    CNumEdit* left_box() const { return margin_[2]; }
    CNumEdit* right_box() const { return margin_[3]; }
    QLineEdit* zoom_box() const { return zoom_; }
    QWidget* zoom_group() const { return zoom_group_; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* close_button() const { return close_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    CFormulaFormatCmd& command_;
    formula_layout_request request_;
    Cbs_imgstyle* wrap_[3] = {};
    QRadioButton* align_[3] = {};
    CNumEdit* margin_[4] = {};        // top, bottom, left, right
    CNumSpinCtrl* margin_spin_[4] = {};
    QLineEdit* zoom_ = nullptr;
    CNumSpinCtrl* zoom_spin_ = nullptr;
    QWidget* zoom_group_ = nullptr;
    QPushButton *apply_ = nullptr, *close_ = nullptr;
};
