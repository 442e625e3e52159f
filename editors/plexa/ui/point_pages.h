// The pages of the point tools: the point size (eight sizes by icon, in
// the row of the held point tool's kind), the spray's radius and the ratio
// m:n of the dividing-point tools. A size goes into the tool and the
// selected points (or the selected circle's centre point) at once; each
// ratio term is kept within 1 to 50 as it is typed.
#pragma once

#include <vector>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/ui/mark_pages.h"

class QLineEdit;
class QSpinBox;
class ZmBaseEllipse;
class ZcPointController;
class ZcBaseDividingPointController;
class ZcDrawSprayController;

class ZvDrawPointDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 158;
    explicit ZvDrawPointDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;
    void OnSize(int button);
    // The icons of the held tool's kind (black for a circle alone).
    void SetButtonIcons();
    const zv_icon_choice& Buttons() const { return buttons_; }
    int IconKind() const { return icon_kind_; }

  private:
    void CheckSize(int32_t size);
    ZcPointController* tool_ = nullptr;
    ZmBaseEllipse* circle_ = nullptr;
    std::vector<ZmObject*> figures_;
    zv_icon_choice buttons_;
    int icon_kind_ = 0;
};

class ZvDrawSpray : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 512;
    explicit ZvDrawSpray(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    void OnSize(int button);
    const zv_icon_choice& Buttons() const { return buttons_; }

  private:
    ZcDrawSprayController* tool_ = nullptr;
    zv_icon_choice buttons_;
};

class ZvDrawEquinoctialPointDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 201;
    explicit ZvDrawEquinoctialPointDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    // A term's field changed: 0 (an emptied field) becomes "1", more than
    // 50 "50"; the term goes to the tool at once.
    void OnTermChanged(bool left);
    QLineEdit* Left() const { return left_; }
    QLineEdit* Right() const { return right_; }
    QSpinBox* LeftUpDown() const { return left_spin_; }

  private:
    ZcBaseDividingPointController* tool_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* right_ = nullptr;
    QSpinBox* left_spin_ = nullptr;
    QSpinBox* right_spin_ = nullptr;
    bool writing_ = false;
};
