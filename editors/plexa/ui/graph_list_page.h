// The graph list page of the graph-list tool: the graphs of the axis, each
// row drawn as its formula, and the buttons that add, change and delete a
// graph through the graph dialog, open its properties, go back to the axis
// settings, and place a graph's formula, coordinates or point name on the
// drawing.
#pragma once

#include <QPushButton>
#include <map>
#include <vector>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/ui/list_ctrl.h"
#include "editors/figure/figure_events.h"

class ZcGraphListGraphController;
class ZmAxis;
class ZmFunctionGroup;

class ZvDrawFunctionListDialog : public ZvPropertyDialog, public ZpWindowEventReceiver {
  public:
    static constexpr int kTemplate = 432;
    ZvDrawFunctionListDialog();
    ~ZvDrawFunctionListDialog() override;
    bool OnInitDialog() override;
    int OnControllerChanged(ZcController* controller) override;

    void AddGraph(ZmFunctionGroup* group, int reedit);
    void ChangeGraph(ZmFunctionGroup* group);
    void DeleteGraph();
    void GraphProperties();
    void BackToAxis();
    void PlaceFormula();
    void PlacePointName();
    void UpdateButtons();
    // Every window event of the view manager: the buttons follow.
    void OnIdle() override { UpdateButtons(); }
    // The extent of a text in 9-point "ＭＳ ゴシック" (0.01 mm), 0 by 0 when
    // empty.
    gdi_size MeasureText(const std::string& text) const;

    ZvListCtrl* List() const { return list_; }
    QPushButton* Button(int id) const;
    ZmFunctionGroup* SelectedGroup() const;
    // The list font's size in pixels the last measuring gave.
    QSize RowSize() const { return row_size_; }
    int ColumnWidth() const { return column_width_; }
    // The measured width of a group's row before scaling (0.01 mm).
    gdi_size RowExtent(ZmFunctionGroup* g) const;

  private:
    void Rebuild();
    void AppendRow(ZmFunctionGroup* g);
    void Measure(double factor);
    void ClearRows();

    ZcGraphListGraphController* tool_ = nullptr;
    ZmAxis* axis_ = nullptr;
    ZvListCtrl* list_ = nullptr;
    std::map<int, QPushButton*> buttons_;
    QSize row_size_;
    int column_width_ = 159;
};
