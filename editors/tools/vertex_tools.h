// Vertex editing of the one selected polygon, polyline or spline curve:
// 頂点編集 drags a vertex, 頂点追加 inserts one on the clicked edge, 頂点削除
// removes the clicked one (a figure keeps at least two). While one of them
// is current each vertex shows a small square; the three hand the squares
// over to each other, so switching between them keeps them on screen. Each
// change is one undo step, the drag included.
#pragma once

#include <vector>

#include "editors/tools/draw_controller.h"

class ZmObject;

// A vertex's square: 4 device pixels to each side of its position; hit
// inside the rectangle it was last drawn in (or, before any drawing, the
// one of the view's zoom).
class zc_vertex_square {
  public:
    explicit zc_vertex_square(gdi_point p) : position_(p) {}
    gdi_point Position() const { return position_; }
    void SetPosition(gdi_point p) { position_ = p; }
    // Drawn inverted (twice: gone).
    void Draw(gdi_dc* dc);
    bool HitTest(gdi_point p) const;

  private:
    gdi_point position_;
    gdi_rect drawn_{};
    bool was_drawn_ = false;
};

// The list with the point inserted before the first vertex equal to
// before (on a closing edge: the point becomes the first vertex); the list
// unchanged when no vertex is equal to it.
std::vector<gdi_point> zc_insert_vertex(const std::vector<gdi_point>& vertices, gdi_point before, gdi_point point);

class ZcEditVertex : public ZcGeneralController,
                     public ZcDrawGuidanceAttribute,
                     public ZvViewEventReceiver,
                     public ZvMouseEventReceiver,
                     public ZvGuidanceStepDlgEventReceiver {
  public:
    static constexpr int kCode = 86;
    ZcEditVertex();
    // Not while a drawing tool is current; a polygon, polyline or spline
    // curve selected first.
    int IsAvailable() override;
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnDrawForeground(gdi_dc* dc) override;
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

    bool Shown() const { return shown_; }
    ZmObject* Figure() const { return figure_; }
    std::vector<gdi_point> Positions() const;

  protected:
    ZcEditVertex(uint32_t command, int guidance, int steps);
    // The squares anew for the figure's vertices.
    void Rebuild(const std::vector<gdi_point>& vertices);
    // The first (or last) square holding the point, -1 for none.
    int HitSquare(gdi_point p, bool last) const;
    // Every square but the dragged one, once (XOR).
    void DrawSquares(gdi_dc* dc);
    void Leave();

    uint32_t command_;
    int guidance_;
    int steps_;
    std::vector<zc_vertex_square> squares_;
    ZmObject* figure_ = nullptr;
    int active_ = -1;
    bool shown_ = false;
    bool registered_ = false;

  private:
    void DrawOutline(gdi_dc* dc);
};

class ZcAddVertex : public ZcEditVertex {
  public:
    static constexpr int kCode = 88;
    ZcAddVertex() : ZcEditVertex(32852, 32935, 1) {}
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnBeginDrag(int32_t, int32_t, uint32_t, gdi_dc*) override {}
    void OnDrag(int32_t, int32_t, uint32_t, gdi_dc*) override {}
    void OnEndDrag(int32_t, int32_t, uint32_t, gdi_dc*) override {}
};

class ZcDeleteVertex : public ZcEditVertex {
  public:
    static constexpr int kCode = 87;
    ZcDeleteVertex() : ZcEditVertex(32851, 32936, 1) {}
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnBeginDrag(int32_t, int32_t, uint32_t, gdi_dc*) override {}
    void OnDrag(int32_t, int32_t, uint32_t, gdi_dc*) override {}
    void OnEndDrag(int32_t, int32_t, uint32_t, gdi_dc*) override {}
};

class ZcControllerTable;
void zc_register_vertex_tools(ZcControllerTable& table);
