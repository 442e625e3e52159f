// The property pages of one graph under edit (the graph editing tool ｸﾞﾗﾌ
// 編集): the graph page, with a preview of the formula, the line colour,
// style and width inside and outside the domain, and the commands to go to
// the graph list, change the function and place the formula; and the point
// page of a point graph, with its point, the perpendiculars to the axes,
// the values shown on them and the labels it can place.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/graph_page_rules.h"

class ZcEditGraphLineController;
class ZmFunctionGroup;
class ZmFunctionPoint;
class ZmNumericString;
class ZvChildView;
class ZvComboBox;
class ZvPointSizeComboBox;

class ZvDrawGraphDialog : public ZvPropertyDialog {
  public:
    static constexpr int kTemplate = 431;
    explicit ZvDrawGraphDialog(int template_id = kTemplate);
    ~ZvDrawGraphDialog() override;
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;

    // The controls read back and written into the graph.
    void Apply();
    void ChangeFunction();
    void PlaceFormula();
    void GoToGraphList();

    ZmFunctionGroup* Group() const;
    ZvChildView* Preview() const { return preview_; }
    QCheckBox* OutsideShown() const { return outside_shown_; }
    QComboBox* InsideStyle() const { return inside_style_; }
    QComboBox* OutsideStyle() const { return outside_style_; }
    QComboBox* InsideWidth() const { return inside_width_; }
    ZvComboBox* OutsideColour() const { return outside_colour_; }
    QComboBox* OutsideWidth() const { return outside_width_; }

  protected:
    // The preview shows the group's formula of its kind.
    void RenewPreview();
    // Builds the preview and the two buttons above the page's own controls
    // (both pages have them); the page's layout.
    QVBoxLayout* BuildCommon();

    ZcEditGraphLineController* tool_ = nullptr;
    ZvChildView* preview_ = nullptr;
    ZmNumericString* shown_ = nullptr;
    QPushButton* list_button_ = nullptr;
    QPushButton* change_button_ = nullptr;

  private:
    graph_line_controls Controls() const;
    void Load(const graph_line_record& r, int kind);

    ZvComboBox* inside_colour_ = nullptr;
    ZvComboBox* outside_colour_ = nullptr;
    QComboBox* inside_style_ = nullptr;
    QComboBox* outside_style_ = nullptr;
    QComboBox* inside_width_ = nullptr;
    QComboBox* outside_width_ = nullptr;
    QCheckBox* outside_shown_ = nullptr;
    QPushButton* formula_button_ = nullptr;
    bool loading_ = false;
};

class ZvDrawGraphPointDialog : public ZvDrawGraphDialog {
  public:
    static constexpr int kTemplate = 617;
    ZvDrawGraphPointDialog() : ZvDrawGraphDialog(kTemplate) {}
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;
    // A control changed: its field of the point graph.
    void ApplyPoint();
    void PlaceCoordinates();
    void PlacePointName();
    ZmFunctionPoint* Point() const { return point_; }
    QComboBox* LineStyle() const { return line_style_; }
    QComboBox* LineWidth() const { return line_width_; }
    QCheckBox* XGuide() const { return x_guide_; }

  private:
    ZmFunctionPoint* point_ = nullptr;
    ZvPointSizeComboBox* point_style_ = nullptr;
    ZvComboBox* point_colour_ = nullptr;
    ZvComboBox* line_colour_ = nullptr;
    QComboBox* line_style_ = nullptr;
    QComboBox* line_width_ = nullptr;
    QCheckBox *x_guide_ = nullptr, *y_guide_ = nullptr, *x_label_ = nullptr, *y_label_ = nullptr;
    bool loading_point_ = false;
};
