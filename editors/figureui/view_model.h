// What the view layer asks of the drawing it shows. The views and the view
// manager name no figure class: each editor hands them its drawing through
// this interface.
#pragma once

#include <vector>

#include "platform/gdi/gdi_types.h"

class gdi_dc;

// Draw modes: 1 the screen, 8 the picture (metafile and object output).
constexpr int kZvDrawScreen = 1;
constexpr int kZvDrawPicture = 8;

// Who hears the drawing's changes: the areas a changed, added or removed
// figure covered before and covers now, in model units (either may be
// empty). The drawing view repaints them.
class zv_model_listener {
  public:
    virtual ~zv_model_listener() = default;
    virtual void OnAreasChanged(const gdi_rect& previous, const gdi_rect& current) = 0;
};

class ZvViewModel {
  public:
    virtual ~ZvViewModel() = default;
    // The listener of the drawing's changes (none: nobody hears them).
    virtual void SetListener(zv_model_listener* listener) { (void)listener; }
    // The point moved onto an axis's unit grid, or the point itself.
    virtual gdi_point SnapToFigures(gdi_point p) { return p; }
    // The vertices of every top-level figure, in drawing order.
    virtual void GetVertices(std::vector<gdi_point>& out) { out.clear(); }
    // Draws the drawing on a device in the drawing's mapping (0.01 mm, y
    // down).
    virtual void Draw(gdi_dc* dc, int mode) = 0;
};
