// グリッド設定: the kind of the drawing's background guide (solid lines or
// dots) and its width in millimetres. OK writes both into the grid only
// when the width reads as a whole number; otherwise the data exchange's
// message shows once and the dialog stays open with the grid unchanged.
#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QSpinBox;
class ZpBackGroundGrid;

class ZvDialogGridSetting : public QDialog {
  public:
    static constexpr int kTemplateId = 564;
    explicit ZvDialogGridSetting(QWidget* parent = nullptr);

    void SetGrid(ZpBackGroundGrid* grid) { grid_ = grid; }
    // The controls from the grid; false without one.
    bool OnInitDialog();
    // The controls read back; true when the grid took them and the dialog
    // ends.
    bool OnOK();
    int DoModal();

    QRadioButton* Solid() const { return solid_; }
    QRadioButton* Dots() const { return dots_; }
    QLineEdit* Width() const { return width_; }
    QSpinBox* UpDown() const { return spin_; }

  private:
    ZpBackGroundGrid* grid_ = nullptr;
    int kind_ = 0;
    unsigned width_value_ = 10;
    QRadioButton* solid_ = nullptr;
    QRadioButton* dots_ = nullptr;
    QLineEdit* width_ = nullptr;
    QSpinBox* spin_ = nullptr;
};
