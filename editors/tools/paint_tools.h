// The paint tool and the freehand tool. Paint: a search rectangle dragged,
// then a click inside it fills the cell of the surrounding figures that
// holds the point (a paint figure, placed behind everything); while the
// mouse rests inside the rectangle the cell a click would fill is outlined
// four device pixels wide in XOR. Freehand: the path of one drag becomes a
// freehand figure, drawn as it goes.
#pragma once

#include <vector>

#include "editors/figure/figure_events.h"
#include "editors/tools/figure_tool_base.h"
#include "platform/gdi/gdi_region.h"

// The cell of the drawing's figures inside the rectangle that holds the
// point, from the frontmost figure back: a figure part holding the point
// narrows the cell to its inside, a part that does not is cut out of it,
// and an opaque figure holding the point bounds it by its own outline
// alone. Paint figures and figures away from the rectangle take no part.
gdi_region zc_paint_cell(const gdi_rect& rect, gdi_point point);
// The border of a region, width units wide, inside it.
gdi_region zc_region_frame(const gdi_region& region, int32_t width);

class ZcDrawPaintController : public zc_figure_tool, public ZmModelEventReceiver {
  public:
    static constexpr int kCode = 58;
    ZcDrawPaintController();
    ~ZcDrawPaintController() override;
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    void OnStepBack() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDeactivateView(gdi_dc*) override { Reset(); }

    const gdi_rect& SearchRect() const { return rect_; }
    bool AreaChosen() const { return area_chosen_; }
    // The cell outlined now (empty while none is).
    const gdi_region& Preview() const { return preview_; }

    // Any change of the drawing drops the cells kept.
    void OnObjectAdded(ZmObject*) override { cells_.clear(); }
    void OnObjectRemoved(ZmObject*) override { cells_.clear(); }
    void OnObjectChanged(ZmObject*) override { cells_.clear(); }
    void OnDrawingReplacing() override { cells_.clear(); }

  private:
    bool RectEmpty() const { return rect_.left == rect_.right && rect_.top == rect_.bottom; }
    bool InRect(gdi_point p) const;
    void DrawRegionPreview(gdi_dc* dc);
    // The outlined cell for the hover point: a cell found before that holds
    // the point, or the point's cell computed and kept.
    void Refresh();
    void Watch(bool on);
    gdi_rect rect_{};
    gdi_point hover_{};
    bool has_hover_ = false;
    bool area_chosen_ = false;
    gdi_region preview_;
    // The cells found in the search rectangle while the drawing stayed as
    // it is, the latest last. A point of a cell has that cell for its own:
    // it lies on the same side of every part that bounds the cell.
    std::vector<gdi_region> cells_;
    bool watching_ = false;
};

class ZcDrawHandDrawController : public zc_figure_tool {
  public:
    static constexpr int kCode = 32;
    ZcDrawHandDrawController();
    // The freehand tool has no reset and keeps no feedback.
    void Deactivate() override;
    void OnStepBack() override {}
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

  private:
    std::vector<gdi_point> points_;
};

class ZcControllerTable;
void zc_register_paint_tools(ZcControllerTable& table);
