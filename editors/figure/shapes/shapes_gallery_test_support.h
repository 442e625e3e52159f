// For the tests and benchmarks of the figure shapes: a gallery of every
// figure of the library, as a teacher would draw them on one page, placed
// at an offset so that a page can hold many copies.
#pragma once

#include <cmath>
#include <vector>

#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/figure/shapes/shapes_tangent.h"

namespace shapes_gallery {

inline gdi_point at(gdi_point o, int32_t x, int32_t y) {
    return {o.x + x, o.y + y};
}

// The triangle's in-circle, circumcircle or centroid figure.
inline ZmTangent* tangent(gdi_point a, gdi_point b, gdi_point c, int32_t kind) {
    double la = std::hypot(double(b.x) - c.x, double(b.y) - c.y), lb = std::hypot(double(a.x) - c.x, double(a.y) - c.y),
           lc = std::hypot(double(a.x) - b.x, double(a.y) - b.y);
    double area = std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) / 2;
    auto* t = new ZmTangent;
    int32_t cx = 0, cy = 0, r = 0;
    if (kind == ZmTangent::kInscribed) {
        double p = la + lb + lc;
        cx = int32_t((la * a.x + lb * b.x + lc * c.x) / p);
        cy = int32_t((la * a.y + lb * b.y + lc * c.y) / p);
        r = int32_t(2 * area / p);
    } else if (kind == ZmTangent::kCircumscribed) {
        double d = 2 * (a.x * (double(b.y) - c.y) + b.x * (double(c.y) - a.y) + c.x * (double(a.y) - b.y));
        auto sq = [](gdi_point p) { return double(p.x) * p.x + double(p.y) * p.y; };
        cx = int32_t((sq(a) * (double(b.y) - c.y) + sq(b) * (double(c.y) - a.y) + sq(c) * (double(a.y) - b.y)) / d);
        cy = int32_t((sq(a) * (double(c.x) - b.x) + sq(b) * (double(a.x) - c.x) + sq(c) * (double(b.x) - a.x)) / d);
        r = int32_t(la * lb * lc / (4 * area));
    } else {
        cx = (a.x + b.x + c.x) / 3;
        cy = (a.y + b.y + c.y) / 3;
        t->SetCenterLabel("G");
        t->SetSymbolVisible(1);
    }
    t->SetCircle(cx, cy, cx + r, cy + r, a, b, c, kind, 1, kind == ZmTangent::kNoCircle ? 1 : 0);
    return t;
}

// Every figure of the gallery, placed from o; the caller owns them.
inline std::vector<ZmObject*> make(gdi_point o = {0, 0}) {
    std::vector<ZmObject*> out;
    // A line with each head kind at both ends, at widths 25 and 50.
    for (int32_t kind = 0; kind < ZmArrowHead::kKindCount; ++kind)
        for (int32_t column = 0; column < 2; ++column) {
            auto* l = new ZmLine;
            gdi_point p = at(o, 1000 + column * 4500, 1000 + kind * 450);
            l->SetLine(p.x, p.y, p.x + 3500, p.y);
            l->SetLineWidth(column == 0 ? 25 : 50);
            l->SetArrowType(0, kind);
            l->SetArrowType(1, kind);
            out.push_back(l);
        }
    // A dashed polyline.
    auto* pl = new ZmPolyline;
    pl->SetPoints({at(o, 10500, 1000), at(o, 12500, 2500), at(o, 14500, 1000), at(o, 16500, 2500)});
    pl->SetLineStyle(2);
    pl->SetArrowType(1, ZmArrowHead::TriangleMedium);
    out.push_back(pl);
    // Bézier curves of 4, 5 and 7 points, and a spline of 3.
    const int32_t counts[3] = {4, 5, 7};
    for (int i = 0; i < 3; ++i) {
        std::vector<gdi_point> pts;
        for (int32_t k = 0; k < counts[i]; ++k)
            pts.push_back(at(o, 10500 + k * 1000, 3500 + i * 1700 + (k % 2 ? 0 : 1200)));
        auto* c = new ZmSplineCurve;
        c->SetPoints(pts);
        out.push_back(c);
    }
    auto* sp = new ZmSplineCurve;
    sp->SetCurveKind(ZmSplineCurve::kSpline);
    sp->SetPoints({at(o, 10500, 9500), at(o, 13000, 8300), at(o, 16500, 9500)});
    sp->SetArrowType(1, ZmArrowHead::OpenMedium);
    out.push_back(sp);
    // A patterned polygon, a solid ellipse, a rectangle, a circle with its
    // centre "O".
    auto* pg = new ZmPolygon;
    pg->SetVertices({at(o, 1000, 12500), at(o, 3000, 10500), at(o, 5000, 12500), at(o, 4000, 14500),
                     at(o, 2000, 14500)});
    pg->SetFillColor(0x00A000);
    pg->SetFillPattern(562);
    out.push_back(pg);
    auto* se = new ZmSolidEllipse;
    std::vector<gdi_point> ring;
    for (int a = 0; a < 360; a += 5)
        ring.push_back(ZmBaseEllipse::PointAt(o.x + 7000.0, o.y + 12500.0, 1500, 1000, a));
    se->SetVertices(ring);
    se->SetFillColor(0xC08040);
    out.push_back(se);
    auto* rc = new ZmRectangle;
    rc->SetRectangle(o.x + 9500, o.y + 11000, o.x + 12500, o.y + 14000);
    out.push_back(rc);
    auto* ci = new ZmEllipse;
    ci->SetEllipse(o.x + 15000, o.y + 12500, o.x + 16500, o.y + 14000);
    ci->SetCenterPointVisible(1);
    ci->SetSymbolVisible(1);
    ci->SetCenterLabel("O");
    out.push_back(ci);
    // An arc of 0-90 degrees and its sector.
    auto* arc = new ZmArc;
    gdi_point c1 = at(o, 1000, 18000);
    arc->SetArc(c1.x, c1.y, c1.x + 2000, c1.y + 2000, c1.x + 2000, c1.y, c1.x, c1.y - 2000);
    out.push_back(arc);
    auto* sector = new ZmSector;
    gdi_point c2 = at(o, 4000, 18000);
    sector->SetSector(c2.x, c2.y, c2.x + 2000, c2.y + 2000, c2.x + 2000, c2.y, c2.x, c2.y - 2000);
    sector->SetFillColor(0xFFE0C0);
    out.push_back(sector);
    // Angles of the nine styles (style 9 reads 90°), marks of the four kinds.
    for (int32_t kind = 1; kind <= 9; ++kind) {
        auto* a = new ZmAngle;
        gdi_point v = at(o, 7000 + (kind - 1) % 5 * 2000, 18000 + (kind - 1) / 5 * 2500);
        a->SetAngle(v.x, v.y, 600, v.x + 1500, v.y, v.x, v.y - 1500, kind);
        out.push_back(a);
        auto* r1 = new ZmLine;
        r1->SetLine(v.x, v.y, v.x + 1500, v.y);
        out.push_back(r1);
        auto* r2 = new ZmLine;
        r2->SetLine(v.x, v.y, v.x, v.y - 1500);
        out.push_back(r2);
    }
    for (int32_t kind = 1; kind <= 4; ++kind) {
        gdi_point s = at(o, 1000 + (kind - 1) * 1500, 21500);
        auto* seg = new ZmLine;
        seg->SetLine(s.x, s.y, s.x + 1200, s.y - 1200);
        out.push_back(seg);
        auto* m = new ZmMark;
        m->SetMark(s.x + 600, s.y - 600, 300, s.x, s.y, s.x + 1200, s.y - 1200, kind);
        out.push_back(m);
    }
    // A triangle's in-circle, circumcircle and centroid "G".
    for (int32_t i = 0; i < 3; ++i) {
        gdi_point a = at(o, 1500 + i * 5500, 27500), b = at(o, 5500 + i * 5500, 27500), c = at(o, 2500 + i * 5500, 23500);
        int32_t kinds[3] = {ZmTangent::kInscribed, ZmTangent::kCircumscribed, ZmTangent::kNoCircle};
        out.push_back(tangent(a, b, c, kinds[i]));
    }
    return out;
}

}  // namespace shapes_gallery
