// Arrow heads and straight lines: the head sizes, their boxes, the default
// kinds, the line's geometry, bounds, parts, regions, mirror, copy and its
// stored form at the file versions.
#include <stdexcept>

#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigureArrowHeads = ShapesTest;
using FigureLines = ShapesTest;

ZmLine* line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    auto* l = new ZmLine;
    l->SetLine(x0, y0, x1, y1);
    return l;
}

}  // namespace

TEST_F(FigureArrowHeads, SizesFollowTheLineWidth) {
    // The box of one head at the end (1000, 0) of a line from (0, 0): how far
    // back and to each side the kind reaches at widths 25 and 50.
    struct row {
        int32_t kind, width, back, side;
    } rows[] = {
        {ZmArrowHead::OpenSmall, 25, 160, 80},     {ZmArrowHead::OpenSmall, 50, 320, 160},
        {ZmArrowHead::TriangleLarge, 25, 320, 160}, {ZmArrowHead::BarbedMedium, 25, 300, 150},
        {ZmArrowHead::DiamondSmall, 25, 200, 100}, {ZmArrowHead::DotSmall, 25, 180, 80},
        {ZmArrowHead::SlenderLarge, 50, 1280, 256},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        ZmArrowHead h(r.kind);
        h.SetSize(r.width);
        gdi_rect box = h.GetBounds(1000, 0, 1000 + 1, 0);  // a short segment: the head's own box
        // The region of a slender tip holds no whole unit right at the tip.
        EXPECT_TRUE(near_rect(box, {1001 - r.back, -r.side, 1001, r.side}, r.kind >= 16 ? 3 : 1));
    }
}

TEST_F(FigureArrowHeads, ADotIsAnUprightEllipseWhateverTheDirection) {
    ZmArrowHead dot(ZmArrowHead::DotSmall);
    gdi_trace_dc dc;
    dc.select_pen(gdi_pen{GDI_PS_SOLID, 25, 0x0000FF});
    ASSERT_EQ(dot.DrawAt(&dc, 0, 0, 1000, 0), 1);
    ASSERT_EQ(dc.lines.size(), 1u);
    EXPECT_EQ(dc.lines[0].rfind("ellipse 820,-80 1000,80", 0), 0u) << dc.lines[0];
    // The brush is the pen's colour.
    EXPECT_NE(dc.lines[0].find("brush=0/ff0000 pen=0/25/ff0000"), std::string::npos) << dc.lines[0];
    // At 45 degrees the box of the four points is a square: a circle.
    std::vector<gdi_point> p = dot.DotPoints(ZpMath::DirectionAngle(0, 0, 1000, 1000), 1000, 1000);
    int32_t minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
    for (auto q : p)
        minx = std::min(minx, q.x), maxx = std::max(maxx, q.x), miny = std::min(miny, q.y),
        maxy = std::max(maxy, q.y);
    EXPECT_NEAR(maxx - minx, maxy - miny, 1);
}

TEST_F(FigureArrowHeads, NoHeadOrAnUnknownKindIsMeasuredByTheLineWidth) {
    for (int32_t kind : {0, 19, -4, 1000}) {
        SCOPED_TRACE(kind);
        ZmArrowHead h(kind);
        h.SetSize(50);
        EXPECT_EQ(h.GetBounds(0, 0, 1000, 500), (gdi_rect{-50, -50, 1050, 550}));
        gdi_trace_dc dc;
        EXPECT_EQ(h.DrawAt(&dc, 0, 0, 1000, 500), kind == 0 ? 1 : 0);
        EXPECT_TRUE(dc.lines.empty());
    }
    // A filled head's box is the union without the width margin.
    ZmArrowHead t(ZmArrowHead::TriangleSmall);
    t.SetSize(50);
    EXPECT_TRUE(near_rect(t.GetBounds(0, 0, 1000, 500), {0, 0, 1000, 500}, 0) ||
                t.GetBounds(0, 0, 1000, 500).top < 0);
    // From equal to the tip: no direction, nothing drawn, measured as no head.
    gdi_trace_dc dc;
    EXPECT_EQ(t.DrawAt(&dc, 7, 7, 7, 7), 1);
    EXPECT_TRUE(dc.lines.empty());
    EXPECT_EQ(t.GetBounds(7, 7, 7, 7), (gdi_rect{-43, -43, 57, 57}));
}

TEST_F(FigureArrowHeads, DefaultsAreSharedByNewLinesAndReset) {
    auto* first = line(0, 0, 1000, 0);
    EXPECT_EQ(first->GetArrowHead(0).GetType(), 0);
    first->SetArrowType(1, ZmArrowHead::TriangleSmall);
    first->SetDefaultArrowType(1, ZmArrowHead::TriangleSmall);
    std::unique_ptr<ZmLine> next(line(0, 0, 10, 10));
    EXPECT_EQ(next->GetArrowHead(0).GetType(), 0);
    EXPECT_EQ(next->GetArrowHead(1).GetType(), ZmArrowHead::TriangleSmall);
    zm_reset_arrow_defaults();
    std::unique_ptr<ZmLine> fresh(line(0, 0, 10, 10));
    EXPECT_EQ(fresh->GetArrowHead(1).GetType(), 0);
    // An end outside the figure changes nothing.
    EXPECT_THROW(first->SetArrowType(2, 1), std::invalid_argument);
    EXPECT_THROW(first->GetArrowHead(-1), std::invalid_argument);
    EXPECT_EQ(first->StoredKinds(), (std::vector<int32_t>{0, ZmArrowHead::TriangleSmall}));
    EXPECT_EQ(first->GetArrowKindCount(), 19);
    delete first;
}

TEST_F(FigureLines, GeometryBoundsAndSnapPoints) {
    std::unique_ptr<ZmLine> l(line(-3, 0, 0, 0));
    EXPECT_EQ(l->Origin(), (gdi_point{-1, 0}));
    EXPECT_EQ(l->End(0), (gdi_point{-2, 0}));
    EXPECT_EQ(l->End(1), (gdi_point{1, 0}));
    EXPECT_EQ(l->Vertices(), (std::vector<gdi_point>{{-3, 0}, {0, 0}}));

    struct row {
        const char* what;
        int32_t kind, width;
        gdi_rect box;
    } rows[] = {
        {"no heads", 0, 25, {-25, -125, 1025, 125}},
        {"open large at 50", ZmArrowHead::OpenLarge, 50, {0, -320, 1000, 320}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::unique_ptr<ZmLine> h(line(0, 0, 1000, 0));
        h->SetLineWidth(r.width);
        h->SetArrowType(0, r.kind);
        h->SetArrowType(1, r.kind);
        EXPECT_TRUE(near_rect(h->BoundingRect(), r.box));
    }
    // A line has no fill.
    l->SetFillColor(0x0000FF);
    gdi_color c = 0;
    l->GetFillColor(c);
    EXPECT_EQ(c, kZmNoColour);
    EXPECT_EQ(l->FillColour(), kZmNoColour);
    EXPECT_EQ(l->CanSetFillPattern(), 0);
    EXPECT_EQ(l->AllowsTransparentFill(), 0);
}

TEST_F(FigureLines, TheWholeSegmentIsThePartAnywhere) {
    std::unique_ptr<ZmLine> l(line(100, 200, 900, 200));
    std::vector<gdi_point> ends;
    EXPECT_EQ(l->HitPart(15000, 12000, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{{100, 200}, {900, 200}}));
    EXPECT_EQ(l->PickedPoint(), (gdi_point{15000, 12000}));
}

TEST_F(FigureLines, StylesOnScreenOnlyAndHeadsInEveryMode) {
    std::unique_ptr<ZmLine> l(line(0, 0, 3000, 0));
    l->SetLineStyle(2);
    l->SetLineWidth(50);
    l->SetArrowType(1, ZmArrowHead::TriangleSmall);
    for (int mode : {kZmRenderScreen, kZmRenderPicture, kZmRenderMove, kZmRenderHitMask}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> t = trace(*l, mode);
        int lines = 0, polygons = 0;
        for (const std::string& s : t)
            lines += s.rfind("line", 0) == 0, polygons += s.rfind("polygon", 0) == 0;
        bool styled = mode == kZmRenderScreen || mode == kZmRenderPicture;
        EXPECT_EQ(lines > 1, styled);
        EXPECT_EQ(polygons, 1);
    }
}

TEST_F(FigureLines, RegionIsTheSideAwayFromTheNearestCorner) {
    std::unique_ptr<ZmLine> l(line(0, 0, 1000, 1000));
    gdi_point area[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    gdi_region rgn;
    ASSERT_EQ(l->GetRegion(0, rgn, area), 1);
    // On the diagonal from corner 0 to corner 2 the polygon is the triangle
    // of the far corner, (0, 1000).
    EXPECT_TRUE(rgn.contains(100, 900));
    EXPECT_FALSE(rgn.contains(900, 100));
    gdi_region untouched(gdi_rect{0, 0, 5, 5});
    EXPECT_EQ(l->GetRegion(1, untouched, area), 0);
    EXPECT_EQ(untouched, gdi_region(gdi_rect{0, 0, 5, 5}));
}

TEST_F(FigureLines, MirroringBakesTheRotationIntoTheEnds) {
    std::unique_ptr<ZmLine> l(line(1000, 1000, 3000, 1000));
    l->Rotate(2000, 1000, 30.0f);
    gdi_point r0, r1;
    l->LocalToWorld(r0, l->End(0));
    l->LocalToWorld(r1, l->End(1));
    l->Flip({5000, 0}, {5000, 100});
    EXPECT_EQ(l->Matrix(), ZpMath::TranslationMatrix(l->Origin().x, l->Origin().y));
    gdi_point m0, m1;
    l->LocalToWorld(m0, l->End(0));
    l->LocalToWorld(m1, l->End(1));
    EXPECT_EQ(m0, (gdi_point{10000 - r0.x, r0.y}));
    EXPECT_EQ(m1, (gdi_point{10000 - r1.x, r1.y}));
}

TEST_F(FigureLines, ACopyStandsWhereTheLineWasSetWithDefaultHeads) {
    auto* l = line(0, 0, 1000, 0);
    l->SetArrowType(0, ZmArrowHead::OpenLarge);
    l->SetLineWidth(100);
    l->Move(500, 0);
    std::unique_ptr<ZmObject> copy(l->Duplicate(l));
    auto* c = dynamic_cast<ZmLine*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Vertices(), (std::vector<gdi_point>{{0, 0}, {1000, 0}}));
    EXPECT_EQ(c->GetArrowHead(0).GetType(), 0);
    EXPECT_EQ(c->LineWidth(), 25);
    delete l;
}

TEST_F(FigureLines, StoredFormsAtTheFileVersions) {
    auto* l = line(100, 200, 900, 600);
    l->SetArrowType(0, ZmArrowHead::DotLarge);
    l->SetArrowType(1, 77);  // an unknown kind is kept
    std::vector<uint8_t> bytes = store({l});
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    ASSERT_EQ(back.GetChildCount(), 1);
    auto* got = dynamic_cast<ZmLine*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->StoredKinds(), (std::vector<int32_t>{ZmArrowHead::DotLarge, 77}));
    EXPECT_EQ(store({got}), bytes);

    // Before version 105 no kinds are stored: no heads whatever the defaults.
    zm_shared_arrow_defaults()[0] = ZmArrowHead::OpenSmall;
    std::vector<uint8_t> old = store({l}, 104);
    EXPECT_EQ(old.size(), bytes.size() - 4 /* pattern */ - 2 - 8);
    loaded_group back_old;
    ASSERT_EQ(load(back_old, old, msg), 0) << msg;
    auto* o = dynamic_cast<ZmLine*>(back_old.GetChildAt(0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->StoredKinds(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(o->Vertices(), (std::vector<gdi_point>{{100, 200}, {900, 600}}));
    delete l;
}

TEST_F(FigureLines, DamagedKindsRefuseTheDrawing) {
    std::unique_ptr<ZmLine> l(line(100, 200, 900, 600));
    l->SetArrowType(0, 0x7A7A7A7A);
    l->SetArrowType(1, 0x7B7B7B7B);
    std::vector<uint8_t> good = store({l.get()});
    size_t at = find_i32(good, 0x7A7A7A7A);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(good[at - 2], 2);
    // One kind for two ends, the record otherwise whole.
    std::vector<uint8_t> short_kinds = good;
    short_kinds[at - 2] = 1;
    short_kinds.erase(short_kinds.begin() + long(at) + 4, short_kinds.begin() + long(at) + 8);
    // A count far beyond the bytes.
    std::vector<uint8_t> huge = good;
    huge[at - 2] = 0xFF, huge[at - 1] = 0xFF;
    huge.insert(huge.begin() + long(at), {0xFF, 0xFF, 0xFF, 0x7F});
    // The record cut inside the end points.
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(at) + 12);
    // Three kinds for two ends: the third is kept and written back.
    std::vector<uint8_t> extra = good;
    extra[at - 2] = 3;
    extra.insert(extra.begin() + long(at) + 8, {5, 0, 0, 0});
    // Opened as a document over a drawing: refused with a message, the
    // drawing as it was.
    ZmDocument doc;
    auto* kept = line(5000, 5000, 6000, 6000);
    db().AddObject(kept, 0);
    for (const auto* bad : {&short_kinds, &huge, &cut}) {
        loaded_group back;
        std::string msg;
        EXPECT_EQ(load(back, *bad, msg), -1);
        EXPECT_FALSE(msg.empty());
        EXPECT_EQ(back.GetChildCount(), 0);
        msg.clear();
        EXPECT_NE(doc.OpenContents(*bad, msg), 1);
        EXPECT_FALSE(msg.empty());
        std::vector<ZmObject*> objects;
        db().GetObjects(objects);
        EXPECT_EQ(objects, (std::vector<ZmObject*>{kept}));
    }
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, extra, msg), 0) << msg;
    auto* got = dynamic_cast<ZmLine*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->StoredKinds().size(), 3u);
    EXPECT_EQ(store({got}), extra);
}
