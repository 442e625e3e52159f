// The figure editor's drawing as its view shows it: the object database
// drawn through the view's device, and every added, changed or removed
// figure's old and new areas handed to the view to repaint.
#pragma once

#include "editors/figure/figure_events.h"
#include "editors/figure/figure_grid.h"
#include "editors/figureui/view_model.h"

class CKorrinDrawing : public ZmModelEventReceiver, public ZvViewModel {
  public:
    CKorrinDrawing();
    ~CKorrinDrawing() override;
    CKorrinDrawing(const CKorrinDrawing&) = delete;
    CKorrinDrawing& operator=(const CKorrinDrawing&) = delete;

    void SetListener(zv_model_listener* listener) override { listener_ = listener; }
    void GetVertices(std::vector<gdi_point>& out) override;
    // On the screen the background grid comes first, under the figures.
    void Draw(gdi_dc* dc, int mode) override;
    ZpBackGroundGrid& Grid() { return grid_; }

    void OnObjectAdded(ZmObject* o) override { Areas(o); }
    void OnObjectRemoved(ZmObject* o) override { Areas(o); }
    void OnObjectChanged(ZmObject* o) override { Areas(o); }

  private:
    void Areas(ZmObject* o);
    zv_model_listener* listener_ = nullptr;
    ZpBackGroundGrid grid_;
};
