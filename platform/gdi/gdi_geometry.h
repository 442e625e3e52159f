// Curves as straight pieces, in device coordinates: the outlines of
// ellipses, elliptic arcs and rounded rectangles, and cubic Bezier segments.
// tolerance is the largest distance, in device units, between a curve and
// its pieces.
#pragma once

#include <vector>

#include "platform/gdi/gdi_types.h"

gdi_rectf gdi_normalized(const gdi_rectf& box);

// The closed outline of the ellipse inscribed in the box, counterclockwise on
// the page (y down), starting at the right end of the horizontal axis.
std::vector<gdi_pointf> gdi_ellipse_points(const gdi_rectf& box, double tolerance);

// The arc of that ellipse counterclockwise from where the radial to start
// meets it to where the radial to end meets it; the whole ellipse when the
// two radials coincide.
std::vector<gdi_pointf> gdi_arc_points(const gdi_rectf& box, gdi_pointf start, gdi_pointf end,
                                       double tolerance);

// The closed outline of a rectangle with corners rounded by ellipses of the
// given width and height.
std::vector<gdi_pointf> gdi_round_rect_points(const gdi_rectf& box, double ellipse_w, double ellipse_h,
                                              double tolerance);

// Appends the pieces of one cubic Bezier segment, without its first point.
void gdi_bezier_points(gdi_pointf p0, gdi_pointf p1, gdi_pointf p2, gdi_pointf p3, double tolerance,
                       std::vector<gdi_pointf>& out);
