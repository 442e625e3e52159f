// The edit palette's pages on the select bar: large icon buttons whose
// commands go to the frame (the tools they are bound to do the editing),
// and on the rotation, scaling and flip pages the values those tools are
// handed just before their command goes out (an angle, two percentages,
// the switch that keeps the source figure). The rotation and scaling edits
// take digits as typed (a paste may bring anything) and are rewritten at
// every change so that no value above their maximum stays.
#pragma once

#include <vector>

#include "editors/figureui/ui/edit_tab_page.h"
#include "editors/plexa/edit_page_rules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The icon buttons of a page: {command, caption from the page (or none to
// take the command string's tool tip part), icon}.
struct zv_edit_button_def {
    int command;
    const char* text;
    int icon;
};

// A page of palette buttons in the tool pages' two columns, with room
// below them for the page's own controls.
class ZvEditPalettePage : public ZvEditTabPage {
  public:
    ZvEditPalettePage(int template_id, std::vector<zv_edit_button_def> buttons, QWidget* parent = nullptr);
    void OnInitDialog() override;
    // A control of the page by its id (buttons, edits, check boxes).
    QWidget* Control(int id) const;

  protected:
    // Below the buttons: where the page's own controls start.
    int ControlsTop() const { return controls_top_; }
    virtual void AddControls() {}
    // A plain push button whose command is sent after `before` ran.
    QPushButton* AddCommandButton(int id, const char* text, std::function<void()> before);
    QCheckBox* AddCheck(int id, const char* text);
    // "元の図形を残す" at a height, writing its state through a hook.
    QCheckBox* AddKeepCheck(int id, int top, std::function<void(int)> zv_edit_tool_hooks::*hook);
    // A digits-only edit with its up-down buttons over min … max.
    QLineEdit* AddNumberEdit(int edit_id, int updown_id, int min, int max, QWidget* parent);

  private:
    std::vector<zv_edit_button_def> defs_;
    int controls_top_ = 0;
    bool initialized_ = false;
};

class ZvEditMoveDialog : public ZvEditPalettePage {
  public:
    explicit ZvEditMoveDialog(QWidget* parent = nullptr);

  protected:
    void AddControls() override;
};

class ZvEditPointDialog : public ZvEditPalettePage {
  public:
    explicit ZvEditPointDialog(QWidget* parent = nullptr);
};

class ZvEditStepEtcDialog : public ZvEditPalettePage {
  public:
    explicit ZvEditStepEtcDialog(QWidget* parent = nullptr);
};

class ZvEditRotateDialog : public ZvEditPalettePage {
  public:
    static constexpr int kAngleEdit = 1030;
    static constexpr int kAngleUpDown = 1033;
    static constexpr int kKeepCheck = 1051;
    explicit ZvEditRotateDialog(QWidget* parent = nullptr);
    QLineEdit* AngleEdit() const { return angle_; }

  protected:
    void AddControls() override;

  private:
    void OnAngleChanged();
    QLineEdit* angle_ = nullptr;
    bool suppress_ = false;
};

class ZvEditScalingDialog : public ZvEditPalettePage {
  public:
    static constexpr int kVerticalEdit = 1040;
    static constexpr int kVerticalUpDown = 1041;
    static constexpr int kHorizontalEdit = 1036;
    static constexpr int kHorizontalUpDown = 1037;
    static constexpr int kKeepAspect = 1039;
    static constexpr int kKeepCheck = 1050;
    explicit ZvEditScalingDialog(QWidget* parent = nullptr);
    QLineEdit* VerticalEdit() const { return vertical_; }
    QLineEdit* HorizontalEdit() const { return horizontal_; }

  protected:
    void AddControls() override;

  private:
    void OnPercentChanged(QLineEdit* edit, bool& suppress);
    QLineEdit* vertical_ = nullptr;
    QLineEdit* horizontal_ = nullptr;
    bool suppress_vertical_ = false;
    bool suppress_horizontal_ = false;
};
