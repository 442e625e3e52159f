// The pages of the angle and mark tools: the mark size on a slider (小 to
// 大), the angle mark's kind, the general angle's two kinds, the
// equal-length mark's four kinds and the side mark's kind, reversal and
// unit. Each page follows the current tool and, where it says so, the
// selected marks: a choice goes at once into the tool (for the next mark)
// and into the selected marks.
#pragma once

#include <QSize>
#include <vector>

#include "editors/figureui/ui/property_dialog_bar.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QSlider;
class ZmObject;
class ZcDrawBaseAngleController;
class ZcDrawAngleController;
class ZcDrawGeneralAngleController;
class ZcDrawMuchMarkController;
class ZcDrawSideController;

// A row of icon buttons of which one is chosen.
class zv_icon_choice {
  public:
    // Buttons of the ids in a grid of so many columns inside the parent.
    void Make(QWidget* parent, const std::vector<int>& ids, int columns);
    void SetIcons(const std::vector<int>& icons);
    // Checks the button of an id and clears the others; another id leaves
    // them as they are.
    void Check(int id);
    int Checked() const;
    QAbstractButton* Button(int id) const;
    QButtonGroup* Group() const { return group_; }

  private:
    std::vector<int> ids_;
    std::vector<QAbstractButton*> buttons_;
    QButtonGroup* group_ = nullptr;
};

class ZvDrawAngleSizeDialog : public ZvControllerPropertyDialog {
  public:
    static constexpr int kTemplateId = 205;
    explicit ZvDrawAngleSizeDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;
    // A slider position (0 to 4) stored, shown and applied.
    void ApplyPosition(int position);
    QSlider* Slider() const { return slider_; }
    ZcDrawBaseAngleController* SizeTool() const { return tool_; }

  private:
    void ApplyToTargets(int size);
    int position_ = 1;
    std::vector<ZmObject*> targets_;
    ZcDrawBaseAngleController* tool_ = nullptr;
    QSlider* slider_ = nullptr;
    bool writing_ = false;
};

class ZvDrawAngleTypeDialog : public ZvControllerPropertyDialog {
  public:
    static constexpr int kTemplateId = 206;
    explicit ZvDrawAngleTypeDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;
    void OnKind(int kind);
    const zv_icon_choice& Buttons() const { return buttons_; }

  private:
    std::vector<ZmObject*> targets_;
    ZcDrawAngleController* tool_ = nullptr;
    zv_icon_choice buttons_;
};

class ZvDrawGeneralAngleTypeDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 207;
    explicit ZvDrawGeneralAngleTypeDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;
    void OnKind(int kind);
    const zv_icon_choice& Buttons() const { return buttons_; }

  private:
    std::vector<ZmObject*> targets_;
    ZcDrawGeneralAngleController* tool_ = nullptr;
    zv_icon_choice buttons_;
};

class ZvDrawMuchMarkDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 208;
    explicit ZvDrawMuchMarkDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;
    void OnKind(int kind);
    const zv_icon_choice& Buttons() const { return buttons_; }
    ZcDrawMuchMarkController* MarkTool() const { return tool_; }

  private:
    std::vector<ZmObject*> targets_;
    ZcDrawMuchMarkController* tool_ = nullptr;
    zv_icon_choice buttons_;
};

class ZvDrawSideTypeDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 467;
    explicit ZvDrawSideTypeDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;
    void OnKind(int kind);
    void OnReversed();
    void OnUnit();
    const zv_icon_choice& Buttons() const { return buttons_; }
    QCheckBox* Reversed() const { return reversed_; }
    QRadioButton* WithUnit() const { return with_unit_; }
    QRadioButton* WithoutUnit() const { return without_unit_; }
    int UnitChoice() const { return unit_choice_; }

  private:
    void ShowUnitChoice();
    std::vector<ZmObject*> targets_;
    ZcDrawSideController* tool_ = nullptr;
    zv_icon_choice buttons_;
    QCheckBox* reversed_ = nullptr;
    QRadioButton* with_unit_ = nullptr;
    QRadioButton* without_unit_ = nullptr;
    int unit_choice_ = 0;
    static inline QSize full_size_{};
};

// The selected figures with groups looked through.
std::vector<ZmObject*> zv_selected_figures(ZmGroup* selection);
