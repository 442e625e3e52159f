// What the solids (prisms, pyramids, cylinders and cones drawn in oblique
// projection) share: the hidden-edge settings, the whole-degree direction
// tests that decide which edges lie behind, the hidden-edge pen and the
// marker square about an apex that keeps the bounds a millimetre clear of
// it.
//
// Zm3DAttribute holds the hidden edges' width, colour and line style
// (defaults 0.25 mm, black, dashed, which the 3D page changes for new
// solids). Stored as colour, style and width (int32 each) from file
// version 111; older solids read as black, dashed, at their own line width.
#pragma once

#include <cstdint>

#include "editors/figure/figure_base.h"

class Zm3DAttribute {
  public:
    Zm3DAttribute();
    int32_t GetHiddenLineWidth() const { return hidden_width_; }
    gdi_color GetHiddenLineColour() const { return hidden_colour_; }
    int32_t GetHiddenLineStyle() const { return hidden_style_; }
    void SetHiddenLineWidth(int32_t w) { hidden_width_ = w; }
    void SetHiddenLineColour(gdi_color c) { hidden_colour_ = c; }
    void SetHiddenLineStyle(int32_t s) { hidden_style_ = s; }
    static void SetDefaultHiddenLineWidth(int32_t w);
    static void SetDefaultHiddenLineColour(gdi_color c);
    static void SetDefaultHiddenLineStyle(int32_t s);
    // Back to 0.25 mm, black, dashed (a fresh program).
    static void ResetDefaults();
    // The three words; a file before version 111 holds none and gives black,
    // dashed and the fallback width.
    void Serialize(arc_archive& ar, int32_t fallback_width);

  protected:
    // A hidden edge: a solid pen of the hidden width and colour, the line in
    // the hidden style, the caller's pen back.
    void DrawHiddenLine(gdi_dc* dc, gdi_point from, gdi_point to) const;
    // An edge hidden, or visible in the figure's line style and width with
    // the caller's pen.
    void DrawEdge(gdi_dc* dc, gdi_point from, gdi_point to, bool hidden, int style, int32_t width) const;
    void DrawHiddenPolyline(gdi_dc* dc, const gdi_point* points, int count) const;

  private:
    int32_t hidden_width_;
    gdi_color hidden_colour_;
    int32_t hidden_style_;
};

// The direction from p to q in whole degrees, counterclockwise on the page
// from +x, rounded up (0 to 360).
double zm_dir(gdi_point p, gdi_point q);
// Whether r lies within the half turn counterclockwise from the direction
// p to q.
bool zm_left(gdi_point p, gdi_point q, gdi_point r);
// Whether the unit at p lies inside the triangle (its centre by the
// alternate rule, as a polygon region holds it).
bool zm_in_triangle(gdi_point p, gdi_point a, gdi_point b, gdi_point c);
// The square 1 mm about an apex, into the bounds' path.
void zm_apex_marker(gdi_dc* dc, gdi_point apex);
// The snap points of a prism or pyramid: its base points, then a pyramid's
// apex (as drawn) or a prism's top points, through the figure's matrix.
void zm_solid_snap_points(ZmObject& solid, const std::vector<gdi_point>& base,
                          const std::vector<gdi_point>& top, bool pyramid, gdi_point drawn_apex);
