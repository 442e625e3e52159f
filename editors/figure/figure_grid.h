// The background grid of the drawing view: light grey lines (or black dots
// at the crossings) every spacing millimetres over the page width and 300
// mm down, and, while the Alt key is held, snapping of points down onto it.
// A setting that changes repaints the whole view.
#pragma once

#include "platform/gdi/gdi_dc.h"

class ZpBackGroundGrid {
  public:
    virtual ~ZpBackGroundGrid() = default;
    void Draw(gdi_dc* dc) const;
    bool IsVisible() const { return visible_; }
    void SetVisible(bool on);
    // Millimetres between the lines; none are drawn for a spacing below 1.
    void SetSpacing(int mm);
    // 0 solid lines, 1 dots at the crossings.
    void SetLineType(int type);
    int Spacing() const { return spacing_; }
    int LineType() const { return line_type_; }
    // Visible and the Alt key down now.
    bool IsSnapActive() const;
    // The point moved down onto the grid while snapping is active.
    gdi_point Snap(int32_t x, int32_t y) const;

  private:
    bool visible_ = false;
    int spacing_ = 10;
    int line_type_ = 0;
    int reserved_ = 1;
};
