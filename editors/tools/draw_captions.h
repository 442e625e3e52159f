// The captions the drawing tools show while the teacher drags: a radius,
// an angle, and the lengths and angles along a broken line or round a
// polygon. All are inverted text (DrawXorText): drawn twice they are gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

class gdi_dc;

// "  r=%.1fcm" of the distance from the centre to the ellipse of the box in
// the direction of (x, y).
std::string zc_radius_caption(int32_t cx, int32_t cy, int32_t x, int32_t y, const gdi_rect& box);
void DrawRadiusCaption(gdi_dc* dc, int32_t cx, int32_t cy, int32_t x, int32_t y, const gdi_rect& box);
// "%.0f°" of the angle at the vertex between the rays to p1 and p2.
std::string zc_angle_caption(gdi_point p1, gdi_point vertex, gdi_point p2);
void DrawAngleCaption(gdi_dc* dc, gdi_point p1, gdi_point vertex, gdi_point p2);
void DrawPolylineLengthCaptions(gdi_dc* dc, const std::vector<gdi_point>& points);
void DrawPolylineAngleCaptions(gdi_dc* dc, const std::vector<gdi_point>& points);
void DrawPolygonLengthCaptions(gdi_dc* dc, const std::vector<gdi_point>& points);
void DrawPolygonAngleCaptions(gdi_dc* dc, const std::vector<gdi_point>& points);
