// The fill and line page of the property bar: shown whenever every
// selected figure carries the figure attributes; its fill colour (with
// "透明色" while every selected figure can go without fill), fill pattern,
// line colour, width and style. A choice is written at once to every
// selected figure (no undo step) and becomes the default of the figures
// drawn afterwards. The circle page with its centre-point switch is made
// and never shown (it answers neither the selection nor the tools).
#pragma once

#include <vector>

#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/ui/list_boxes.h"

class QCheckBox;
class QComboBox;
class ZmEllipse;

// The fill pattern list: one empty-text item per entry, drawn as a framed
// box filled with the entry's pattern (a solid entry shows the empty box).
class ZvPatternComboBox : public ZvOwnerDrawnList {
  public:
    explicit ZvPatternComboBox(QWidget* parent = nullptr) : ZvOwnerDrawnList(parent) {}
    // Appends an entry with its own brush (none: solid).
    void AddBrush(int pattern_id, const QBrush* brush, gdi_color ink, gdi_color background);
    // Appends the pattern of a document's pattern id (0 solid); an id
    // without a pattern adds nothing.
    void AddPattern(int pattern_id, gdi_color ink, gdi_color background);
    // Selects the first entry of the id; 0 (the selection stays) when none.
    int SelectPattern(int pattern_id);
    // The selected entry's id, 0 when nothing is selected.
    int GetSelectedPattern() const;
    void DrawItem(QPainter& p, const QRect& r, int index, bool selected) const override;

  private:
    struct entry {
        int id;
        bool has_brush;
        QBrush brush;
        gdi_color ink, background;
    };
    std::vector<entry> entries_;
};

class ZvFigurePropertyDialog : public ZvModelPropertyDialog {
  public:
    static constexpr int kTemplateId = 149;
    static constexpr int kFillColour = 1000;
    static constexpr int kPattern = 1001;
    static constexpr int kLineColour = 1002;
    static constexpr int kWidth = 1003;
    static constexpr int kStyle = 1006;

    explicit ZvFigurePropertyDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int OnSelectionChanged(ZmGroup* selection) override;

    // The change handlers of the boxes (a choice of the teacher).
    void OnFillColourChanged();
    void OnLineColourChanged();
    void OnWidthChanged();
    void OnStyleChanged();
    void OnPatternChanged();

    ZvComboBox* FillColourBox() const { return fill_; }
    ZvComboBox* LineColourBox() const { return line_; }
    ZvPatternComboBox* PatternBox() const { return pattern_; }
    QComboBox* WidthBox() const { return width_; }
    QComboBox* StyleBox() const { return style_; }

  private:
    ZvComboBox* fill_ = nullptr;
    ZvPatternComboBox* pattern_ = nullptr;
    ZvComboBox* line_ = nullptr;
    QComboBox* width_ = nullptr;
    QComboBox* style_ = nullptr;
    ZmFigureAttribute* target_ = nullptr;
    int width_index_ = -1;
    int style_index_ = -1;
};

class ZvEllipsePropertyDialog : public ZvModelPropertyDialog {
  public:
    static constexpr int kTemplateId = 549;
    static constexpr int kCentreCheck = 2608;
    explicit ZvEllipsePropertyDialog(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    // The check box: every listed circle's centre point shown or not.
    void OnCentreChecked();
    std::vector<ZmEllipse*> circles;
    QCheckBox* CentreCheck() const { return check_; }

  private:
    QCheckBox* check_ = nullptr;
    int checked_ = 0;
};

// Lists the fill and line page, the circle page and the domain page in the
// property bar of every frame made afterwards (once).
void zv_register_plexa_property_pages();
