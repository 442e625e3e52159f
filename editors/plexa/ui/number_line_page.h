// The number-line page: the range, the length of one unit, the region's
// colour and numbers, the ticks and their interval, the axis with its
// colour, arrow, origin, guide letter and origin character. It shows while
// number lines only are selected and the region tool is not current. Every
// change goes to every selected number line at once (the plus signs to the
// first only) and is read back from the first, so the page shows what the
// number line kept; scaling a number line with the mouse updates its unit
// length here.
#pragma once

#include <vector>

#include "editors/figure/figure_events.h"
#include "editors/figureui/ui/property_dialog_bar.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class ZmNumberLine;
class ZvComboBox;

class ZvNumberLinePropertyDialog : public ZvModelPropertyDialog, public ZmModelEventReceiver {
  public:
    static constexpr int kTemplateId = 552;

    explicit ZvNumberLinePropertyDialog(QWidget* parent = nullptr);
    ~ZvNumberLinePropertyDialog() override;
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    void OnObjectChanged(ZmObject* object) override;

    // The control notifications.
    void OnBoundChanged();
    void OnUnitChanged();
    void OnIntervalChanged();
    void OnGuideChanged();
    void OnGuideLeft();
    void OnFlagClicked(int id);
    void OnPlusSignsClicked();
    void OnOriginLabelClicked();
    void OnColourChosen(int id);

    QLineEdit* Lower() const { return lower_edit_; }
    QLineEdit* Upper() const { return upper_edit_; }
    QLineEdit* Unit() const { return unit_edit_; }
    QLineEdit* Interval() const { return interval_edit_; }
    QLineEdit* Guide() const { return guide_edit_; }
    QCheckBox* Check(int id) const;
    QRadioButton* OriginZero() const { return origin_zero_; }
    QRadioButton* OriginO() const { return origin_o_; }
    ZvComboBox* AxisColour() const { return axis_colour_; }
    ZvComboBox* RegionColour() const { return region_colour_; }
    const std::vector<ZmNumberLine*>& Lines() const { return lines_; }
    double IntervalValue() const { return interval_; }

  private:
    // The members from the first number line, and into the controls.
    void ReadBack();
    void WriteControls();
    template <class F>
    void ForEach(F f);

    int numbers_ = 1, arrow_ = 1, origin_ = 1;
    int lower_ = -10, upper_ = 10;
    double unit_ = 5.0;
    int ticks_ = 0;
    double interval_ = 1.0;
    std::string guide_ = "x";  // Shift-JIS
    int plus_ = 0;
    int origin_label_ = 0;
    std::vector<ZmNumberLine*> lines_;
    bool writing_ = false;
    bool registered_ = false;

    QLineEdit* lower_edit_ = nullptr;
    QLineEdit* upper_edit_ = nullptr;
    QSpinBox* lower_spin_ = nullptr;
    QSpinBox* upper_spin_ = nullptr;
    QLineEdit* unit_edit_ = nullptr;
    QSpinBox* unit_spin_ = nullptr;
    QLineEdit* interval_edit_ = nullptr;
    QLineEdit* guide_edit_ = nullptr;
    QCheckBox* numbers_box_ = nullptr;
    QCheckBox* arrow_box_ = nullptr;
    QCheckBox* origin_box_ = nullptr;
    QCheckBox* ticks_box_ = nullptr;
    QCheckBox* plus_box_ = nullptr;
    QRadioButton* origin_zero_ = nullptr;
    QRadioButton* origin_o_ = nullptr;
    ZvComboBox* axis_colour_ = nullptr;
    ZvComboBox* region_colour_ = nullptr;
};
