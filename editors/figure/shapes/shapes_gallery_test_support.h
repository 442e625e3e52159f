// For the tests and benchmarks of the figure shapes: galleries of every
// figure of the library, as a teacher would draw them on a page, placed at
// an offset so that a page can hold many copies: the lines, curves and
// circles, then the points, texts, solids, strokes and paints.
#pragma once

#include <cmath>
#include <vector>

#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_column.h"
#include "editors/figure/shapes/shapes_handdraw.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_paint.h"
#include "editors/figure/shapes/shapes_point.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/figure/shapes/shapes_rotation.h"
#include "editors/figure/shapes/shapes_spray.h"
#include "editors/figure/shapes/shapes_square.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/figure/shapes/shapes_triangle.h"
#include "platform/text/encoding.h"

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

// A text figure of formula content: table characters straight in its
// content, as the numeric strings' classes fill theirs; stored as the base
// class, which keeps the content as it was drawn.
class table_string : public ZmBaseString {
  public:
    explicit table_string(std::string text) : text_(std::move(text)) {}
    const arc_class& GetRuntimeClass() const override { return ZmBaseString::klass; }
    void BuildText() override {
        for (char ch : text_) {
            CEPart* c = figure_table_character(ch, 1);
            question_->InsertBefore(question_->LastChild(), c);
            c->SetLine(container_line_);
        }
    }

  private:
    std::string text_;
};

// A text figure with its top-left corner at a point.
inline ZmString* text(gdi_point at, std::string_view utf8, const char* face, int points) {
    auto* s = new ZmString;
    zm_logfont lf;
    lf.lfHeight = -points;
    lf.SetFaceName(utf8_to_sjis(face).value_or(""));
    lf.lfCharSet = uint8_t(std::string_view(face).starts_with("Kelda") ? 0 : 128);
    s->SetFont(lf, 0);
    s->SetText(utf8_to_sjis(utf8).value_or(""));
    s->SetTextRect(at.x - 25, at.y - 50, at.x + 25, at.y + 50);
    return s;
}

// The figures of the second gallery, placed from o, back to front (the
// paint first); the caller owns them.
inline std::vector<ZmObject*> make_second(gdi_point o = {0, 0}) {
    std::vector<ZmObject*> out;
    // The lens of two circles, painted.
    auto* paint = new ZmPaint;
    paint->SetFillColor(0x40C040);
    gdi_point lc = at(o, 13000, 16000);
    paint->SetPaintArea(lc.x - 4000, lc.y - 2500, lc.x + 4000, lc.y + 2500, lc.x, lc.y);
    out.push_back(paint);
    for (int32_t dx : {-1000, 1000}) {
        auto* c = new ZmEllipse;
        c->SetEllipse(lc.x + dx, lc.y, lc.x + dx + 1800, lc.y + 1800);
        out.push_back(c);
    }
    // Black, white and cross points at the point dialog's sizes.
    const int32_t sizes[8] = {38, 50, 80, 120, 150, 190, 250, 300};
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < 8; ++i) {
            ZmPointFigure* p = kind == 0 ? static_cast<ZmPointFigure*>(new ZmBlackPoint)
                               : kind == 1 ? static_cast<ZmPointFigure*>(new ZmWhitePoint)
                                           : static_cast<ZmPointFigure*>(new ZmXPoint);
            gdi_point q = at(o, 1000 + i * 800, 1000 + kind * 800);
            p->SetPoint(q.x, q.y, sizes[i]);
            out.push_back(p);
        }
    // Texts: "ABC" at 12 pt, "xあ" framed and filled, an empty one framed,
    // and table characters of formula content.
    out.push_back(text(at(o, 1000, 3500), "ABC", "Kelda Roman", 12));
    ZmString* framed = text(at(o, 4000, 3500), "xあ", "ＭＳ ゴシック", 12);
    framed->SetLineColor(0x0000C0);
    framed->SetFillColor(0xC0F0FF);
    out.push_back(framed);
    ZmString* empty = text(at(o, 7000, 3500), "", "Kelda Roman", 12);
    empty->SetLineColor(0);
    out.push_back(empty);
    auto* table = new table_string("3x2");
    table->SetPosition(at(o, 9500, 3500));
    out.push_back(table);
    // Prisms and pyramids of both bases, a cylinder and a cone, their
    // hidden edges dashed.
    {
        gdi_point b = at(o, 1000, 9000);
        auto* t = new ZmTriangle;
        t->SetPoints({at(b, 3000, 0), b, at(b, 1500, 1000), at(b, 3000, 0)},
                     {at(b, 3000, -3000), at(b, 0, -3000), at(b, 1500, -2000), at(b, 3000, -3000)},
                     b.x + 1500, b.y - 2500, ZmTriangle::kPrism);
        out.push_back(t);
        gdi_point c = at(o, 5000, 9000);
        auto* y = new ZmTriangle;
        y->SetPoints({at(c, 3000, 0), c, at(c, 1200, 1200), at(c, 3000, 0)}, {}, c.x + 1500, c.y - 3500,
                     ZmTriangle::kPyramid);
        out.push_back(y);
    }
    for (int32_t kind : {ZmSquare::kPrism, ZmSquare::kPyramid}) {
        gdi_point b = at(o, 9000 + kind * 4500, 9000);
        gdi_point base[4] = {b, at(b, 2500, 0), at(b, 3300, 900), at(b, 800, 900)};
        gdi_point top[4];
        for (int i = 0; i < 4; ++i)
            top[i] = kind == ZmSquare::kPrism ? at(base[i], 0, -2800) : gdi_point{};
        auto* s = new ZmSquare;
        s->SetGeometry(base, top, b.x + 1600, b.y - 3000, kind);
        out.push_back(s);
    }
    for (int32_t kind : {ZmColumn::kCylinder, ZmColumn::kCone}) {
        gdi_point c = at(o, 2500 + kind * 4500, 14500);
        auto* col = new ZmColumn;
        col->SetGeometry(c.x, c.y, c.x + 1500, c.y + 500, c.x, c.y - 3000, kind);
        out.push_back(col);
    }
    // A freehand stroke and a spray.
    std::vector<gdi_point> stroke;
    for (int i = 0; i <= 40; ++i)
        stroke.push_back(at(o, 1000 + i * 100, 19500 + int32_t(600 * std::sin(i / 4.0)) + (i % 3) * 40));
    auto* hand = new ZmHandDraw;
    hand->SetPoints(stroke);
    hand->SetLineWidth(50);
    out.push_back(hand);
    std::vector<gdi_point> cloud;
    uint32_t seed = 12345;
    for (int i = 0; i < 150; ++i) {
        seed = seed * 1103515245u + 12345u;
        int32_t r = int32_t(seed >> 16) % 900;
        double a = double((seed >> 4) % 3600) / 10.0 * 3.14159265358979 / 180.0;
        cloud.push_back(at(o, 7000 + int32_t(r * std::cos(a)), 19500 + int32_t(r * std::sin(a))));
    }
    auto* spray = new ZmSpray;
    spray->SetFillColor(0xC04040);
    spray->SetSprayPoints(cloud);
    out.push_back(spray);
    // A rotation symbol placed as its tool does, then turned 90 degrees.
    auto* symbol = new ZmRotationAxis;
    gdi_point s = at(o, 11000, 20000);
    symbol->SetAxis(s.x, s.y, s.x + 150, s.y + 350);
    symbol->Rotate(s.x, s.y, 90.0f);
    out.push_back(symbol);
    return out;
}

}  // namespace shapes_gallery
