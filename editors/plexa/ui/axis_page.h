// The axis settings page of the property bar: the ranges, unit lengths,
// colours, ticks, grid, frame and captions of the axis the axis tools draw
// next and of the axis selected, changed live as the teacher types, and a
// button that goes to the list of the axis's graphs.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <array>
#include <vector>

#include "editors/figure/figure_events.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/axis_page_rules.h"

class ZcEditGraphController;
class ZmAxis;
class ZvComboBox;

class ZvDrawAxisDialog : public ZvPropertyDialog, public ZmModelEventReceiver {
  public:
    static constexpr int kTemplate = 430;
    ZvDrawAxisDialog();
    ~ZvDrawAxisDialog() override;

    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;
    int OnControllerChanged(ZcController* controller) override;
    int OnBarCommand(uint32_t id) override;
    void OnObjectChanged(ZmObject* object) override;

    ZmAxisRange ReadControls(bool units_as_typed = false) const;
    void LoadControls(const ZmAxisRange& r);
    void ApplyToAxes();
    // A control changed a setting: the tool's record and the axes follow.
    void Apply();
    // Typing in a numeric field (its correction), leaving it, its up-down.
    void OnFieldEdited(axis_field f);
    void OnFieldLeft(axis_field f);
    void OnFieldStep(axis_field f, int delta);
    // Enter: the fields as typed go to the tool and the axes.
    void OnEnter();
    void OnGraphList();

    QLineEdit* Field(axis_field f) const { return fields_[size_t(f)]; }
    ZcEditGraphController* Target() const { return target_; }
    QComboBox* TickX() const { return tick_x_; }
    QComboBox* GridShown() const { return grid_shown_; }
    QComboBox* FrameShown() const { return frame_shown_; }
    QCheckBox* Arrows() const { return arrows_; }
    QPushButton* GraphListButton() const { return graph_list_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    axis_page_controls Controls() const;
    void Show(const axis_page_controls& c);
    void SetField(axis_field f, const std::string& text);
    void UpdateGraphListButton();

    ZcEditGraphController* target_ = nullptr;
    std::vector<ZmAxis*> axes_;
    std::array<int, 6> guards_{};
    int school_reset_ = 1;
    bool registered_ = false;
    std::array<QLineEdit*, 6> fields_{};
    ZvComboBox *axis_colour_ = nullptr, *tick_colour_ = nullptr, *grid_colour_ = nullptr, *frame_colour_ = nullptr;
    QCheckBox *numbers_ = nullptr, *ticks_ = nullptr, *arrows_ = nullptr, *letters_ = nullptr;
    QComboBox *tick_x_ = nullptr, *tick_y_ = nullptr, *grid_x_ = nullptr, *grid_y_ = nullptr;
    QComboBox *grid_shown_ = nullptr, *frame_shown_ = nullptr, *x_caption_ = nullptr, *y_caption_ = nullptr;
    QPushButton* graph_list_ = nullptr;
};
