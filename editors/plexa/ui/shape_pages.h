// The pages of the shape tools: the regular polygon's vertex count (3 to
// 12, starting at 5), the right triangle's ratio, and the circle of a
// triangle's two switches (triangle shown, symbol shown), which go into the
// selected circles and the defaults of new ones.
#pragma once

#include <vector>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/ui/mark_pages.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class ZmTangent;
class ZcDrawRegularPolygonController;
class ZcDrawRightAngledTriangleController;
class ZcTangentController;

class ZvDrawRegularPolygonDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 184;
    explicit ZvDrawRegularPolygonDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    void OnEditChanged();
    QLineEdit* Edit() const { return edit_; }
    QSpinBox* UpDown() const { return spin_; }

  private:
    ZcDrawRegularPolygonController* tool_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QSpinBox* spin_ = nullptr;
};

class ZvDrawRightAngledTriangleDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 565;
    explicit ZvDrawRightAngledTriangleDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    void OnChoice(int value);
    const zv_icon_choice& Buttons() const { return buttons_; }

  private:
    ZcDrawRightAngledTriangleController* tool_ = nullptr;
    zv_icon_choice buttons_;
    int value_ = 0;
};

class ZvDrawTangentDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplateId = 202;
    explicit ZvDrawTangentDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    int OnSelectionChanged(ZmGroup* selection) override;
    void OnTriangleClicked();
    void OnSymbolClicked();
    QCheckBox* Triangle() const { return triangle_; }
    QCheckBox* Symbol() const { return symbol_; }

  private:
    ZcTangentController* tool_ = nullptr;
    std::vector<ZmTangent*> figures_;
    QCheckBox* triangle_ = nullptr;
    QCheckBox* symbol_ = nullptr;
};
