// The option pages of the current drawing tool: the fixed start point and
// fixed length (共通設定), and the grid tool's cell size in millimetres
// (１ﾏｽの大きさ), which also goes into the selected grids. Each change takes
// effect at once.
#pragma once

#include <vector>

#include "editors/figureui/ui/property_dialog_bar.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class ZcDrawController;
class ZcDrawGridController;
class ZmGrid;

class ZvDrawControllerProperty : public ZvControllerPropertyDialog {
  public:
    static constexpr int kTemplateId = 130;
    static constexpr int kFixStart = 1016;
    static constexpr int kFixLength = 1017;

    explicit ZvDrawControllerProperty(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    void OnFixStartClicked();
    void OnFixLengthClicked();
    QCheckBox* FixStart() const { return fix_start_box_; }
    QCheckBox* FixLength() const { return fix_length_box_; }

  private:
    int fix_start_ = 0;
    int fix_length_ = 0;
    ZcDrawController* tool_ = nullptr;
    QCheckBox* fix_start_box_ = nullptr;
    QCheckBox* fix_length_box_ = nullptr;
};

class ZvDrawGridDialog : public ZvControllerPropertyDialog {
  public:
    static constexpr int kTemplateId = 203;
    static constexpr int kEdit = 2503;
    static constexpr int kSpin = 2504;

    explicit ZvDrawGridDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;
    // The edit changed (the teacher's typing or the up-down).
    void OnEditChanged();
    QLineEdit* Edit() const { return edit_; }
    QSpinBox* Spin() const { return spin_; }

  private:
    ZcDrawGridController* tool_ = nullptr;
    std::vector<ZmGrid*> grids_;
    int guard_ = 0;
    QLineEdit* edit_ = nullptr;
    QSpinBox* spin_ = nullptr;
};
