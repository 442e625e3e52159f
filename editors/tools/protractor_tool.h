// The angle-specified line tool: a first segment dragged, then any number
// of segments from the same vertex, each placed by a click while a label by
// the vertex shows the angle from the first segment to the one under the
// mouse in whole degrees (" 90ﾟ"). The label is drawn opaque, not XOR, in
// "ＭＳ ゴシック"; the segments are free lines added with undo.
#pragma once

#include <string>

#include "editors/tools/figure_tool_base.h"

// The angle shown for the first segment's direction a1 and the current
// one's a2 (degrees, counter-clockwise on the page, 0 to 360): a2 - a1
// turned into 0 to 360 and truncated, 360 shown as 359; with Shift the
// values next to a multiple of 45 show it exactly.
int zc_protractor_degrees(double a1, double a2, bool shift);
// The same from the two segments' ends.
int zc_protractor_angle(gdi_point s0, gdi_point e0, gdi_point s, gdi_point e, bool shift);
// "%3d" and the degree sign of the program's code page, in UTF-8.
std::string zc_protractor_label(int degrees);

class ZcDrawProtractorController : public zc_figure_tool {
  public:
    static constexpr int kCode = 31;
    static constexpr int32_t kLabelFontHeight = -400;
    ZcDrawProtractorController();
    void Activate() override;
    void Reset() override;
    void OnStepBack() override { Reset(); }
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnLButtonDblClk(int32_t, int32_t, uint32_t, gdi_dc*) override { Reset(); }
    void OnDeactivateView(gdi_dc*) override { Reset(); }

    const std::string& Label() const { return label_; }
    bool ArmDrawn() const { return arm_drawn_; }

  private:
    void CommitSegment();
    void DrawAngleLabel(gdi_dc* dc, uint32_t flags);
    gdi_point s_{}, e_{};
    gdi_point s0_{}, e0_{};
    bool arm_drawn_ = false;
    bool dragging_ = false;
    gdi_rect label_box_{};
    std::string label_;
};

class ZcControllerTable;
void zc_register_protractor_tool(ZcControllerTable& table);
