#include "editors/tools/draw_captions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editors/figure/figure_math.h"
#include "editors/tools/draw_controller.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/text/encoding.h"

std::string zc_radius_caption(int32_t cx, int32_t cy, int32_t x, int32_t y, const gdi_rect& box) {
    const gdi_point o = ZpMath::EllipsePointInDirection(double(x) - cx, double(y) - cy, box.left, box.top,
                                                        box.right, box.bottom);
    char text[64];
    std::snprintf(text, sizeof text, "  r=%.1fcm", ZpMath::Distance(0, 0, o.x, o.y) / 1000.0);
    return text;
}

void DrawRadiusCaption(gdi_dc* dc, int32_t cx, int32_t cy, int32_t x, int32_t y, const gdi_rect& box) {
    DrawXorText(dc, zc_radius_caption(cx, cy, x, y, box), x, y);
}

std::string zc_angle_caption(gdi_point p1, gdi_point v, gdi_point p2) {
    const double ax = double(p1.x) - v.x, ay = double(p1.y) - v.y;
    const double bx = double(p2.x) - v.x, by = double(p2.y) - v.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    double degrees = 0;
    if (la > 0 && lb > 0) {
        const double c = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
        degrees = std::acos(c) * 180.0 / 3.14159265358979323846;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.0f°", degrees);
    return text;
}

void DrawAngleCaption(gdi_dc* dc, gdi_point p1, gdi_point v, gdi_point p2) {
    if (!dc) return;
    const std::string text = zc_angle_caption(p1, v, p2);
    const std::u16string wide = utf8_to_ucs2(text).value_or(u"");
    const gdi_size size = dc->text_extent(wide);
    DrawXorText(dc, text, v.x - size.cx - 100, v.y + 100);
}

void DrawPolylineLengthCaptions(gdi_dc* dc, const std::vector<gdi_point>& p) {
    for (size_t i = 0; i + 1 < p.size(); ++i)
        DrawLengthCaption(dc, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
}

void DrawPolylineAngleCaptions(gdi_dc* dc, const std::vector<gdi_point>& p) {
    for (size_t i = 0; i + 2 < p.size(); ++i)
        DrawAngleCaption(dc, p[i], p[i + 1], p[i + 2]);
}

void DrawPolygonLengthCaptions(gdi_dc* dc, const std::vector<gdi_point>& p) {
    DrawPolylineLengthCaptions(dc, p);
    if (p.size() >= 3) DrawLengthCaption(dc, p.front().x, p.front().y, p.back().x, p.back().y);
}

void DrawPolygonAngleCaptions(gdi_dc* dc, const std::vector<gdi_point>& p) {
    const size_t n = p.size();
    if (n < 3) return;
    for (size_t i = 0; i + 2 < n; ++i)
        DrawAngleCaption(dc, p[i], p[i + 1], p[i + 2]);
    DrawAngleCaption(dc, p[n - 2], p[n - 1], p[0]);
    DrawAngleCaption(dc, p[n - 1], p[0], p[1]);
}
