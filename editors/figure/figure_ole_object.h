// The figure of an embedded object of another program (type id 27). This
// build embeds no objects: the figure keeps its geometry (the rectangle
// about its centre), takes part in selection, transforms and storage, and
// draws nothing, since it holds no client item. Documents and clipboard data
// that hold client items are refused (zm_ole_item_error): reading one fails
// the whole load with a message of its own.
//
// Stored form after the ZmFigure part: the local rectangle (16 bytes), the
// centre (8 bytes), then the client item as an object (written as none).
#pragma once

#include "editors/figure/figure_base.h"

class ZmOleObject : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 27;
    ZmOleObject();

    // Places the figure over a model rectangle: the centre, the matrix (the
    // translation to the centre), the rectangle about the centre, the device
    // rectangle of the view; with a client item (none in this build) Update.
    void SetItem(const gdi_rect& rect, void* item);
    // The same geometry without the item or an update.
    void SetRect(const gdi_rect& rect);
    const gdi_rect& LocalRect() const { return local_; }
    gdi_point Centre() const { return centre_; }
    const gdi_rect& DeviceRect() const { return device_; }
    bool HasItem() const { return item_ != nullptr; }

    void Serialize(arc_archive& ar) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    // Without a client item nothing happens and no observer is told.
    void Update() override;
    ZmFigure* Clone(ZmObject* source) override;

  private:
    gdi_rect local_{};
    gdi_point centre_{};
    gdi_rect device_{};
    void* item_ = nullptr;
};

// The record under which client items are stored; reading one raises
// zm_ole_item_error.
extern const arc_class zm_client_item_class;
