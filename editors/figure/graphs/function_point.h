// The graph of a point group: a marked point on an axis at two constant
// coordinates (members 22 and 23 of its group), with optional dotted guides
// to the two axes and optional coordinate labels at their feet. It reuses
// the graph's origin, clip rectangle, data, drawing loop and stored part;
// its data are the point P and the feet Q (on the y axis) and R (on the x
// axis). The labels are drawn after the axis's clipped pass, so they show
// outside the axis rectangle too. The factory makes it under id 41; its own
// type word stays the graph's 29.
//
// Stored after the graph's part: the marker's style and colour, the four
// show flags (a byte each), the group as an object and the flag of the
// alternative coordinate texts (a byte).
#pragma once

#include "editors/figure/graphs/function_graph.h"

class ZmFunctionGroup;
class ZmBaseString;

struct zm_point_style {
    int32_t key;
    int32_t diameter;
    bool filled;
};

class ZmFunctionPoint : public ZmFunction {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kFactoryId = 41;
    ZmFunctionPoint();

    int32_t GetPointStyle() const { return point_style_; }
    void SetPointStyle(int32_t v) { point_style_ = v; }
    gdi_color GetPointColour() const { return point_colour_; }
    void SetPointColour(gdi_color c) { point_colour_ = c; }
    bool GetShowXGuide() const { return show_x_guide_; }
    void SetShowXGuide(bool v) { show_x_guide_ = v; }
    bool GetShowYGuide() const { return show_y_guide_; }
    void SetShowYGuide(bool v) { show_y_guide_ = v; }
    bool GetShowXLabel() const { return show_x_label_; }
    void SetShowXLabel(bool v) { show_x_label_ = v; }
    bool GetShowYLabel() const { return show_y_label_; }
    void SetShowYLabel(bool v) { show_y_label_ = v; }
    bool GetAlternativeText() const { return alternative_text_; }
    void SetAlternativeText(bool v) { alternative_text_ = v; }
    void SetGroup(ZmFunctionGroup* g) { group_ = g; }
    ZmFunctionGroup* Group() const { return group_; }

    // The row of a key, the first row for a key not in the table.
    static zm_point_style GetPointStyleEntry(int32_t key);
    // Draws the labels queued by the last drawing, then forgets them.
    void DrawQueuedLabels();
    GraphRecord ConvertPoint(const GraphRecord& math) const;

    // ---- ZmFunction ----
    int Recalculate(ZmFunctionNumericString* formula, ZmFunctionNumericString* second,
                    ZmFunctionNumericString* range, ZmAxis* axis) override;
    void DrawRun(int mode, gdi_dc* dc, const gdi_point* points, int count, const std::vector<int>& gaps, int style,
                 int32_t width, int first) override;
    bool IsFunctionPoint() override { return true; }
    void Serialize(arc_archive& ar) override;
    // Standing alone a stored point belongs to no group.
    bool AfterLoad(const zm_store_context& ctx) override { return ZmFunction::AfterLoad(ctx) && !group_; }
    int GetLineWidth(int32_t& out) override { return ZmFigure::GetLineWidth(out); }

  private:
    struct queued_label {
        ZmBaseString* text;
        int32_t left, top;
        gdi_dc* dc;
    };
    int32_t point_style_ = 2;
    gdi_color point_colour_ = 0;
    bool show_x_guide_ = false;
    bool show_y_guide_ = false;
    bool show_x_label_ = false;
    bool show_y_label_ = false;
    bool alternative_text_ = false;
    ZmFunctionGroup* group_ = nullptr;
    std::vector<queued_label> label_queue_;
};
