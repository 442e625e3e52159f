// A triangle's circles and centres: what each kind draws, the sides as
// parts only while the triangle shows, the centroid's point and letter,
// and the older files' word.
#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigureTangents = ShapesTest;

// AB is level and C stands midway above or below it, which gives the sides round midpoints to
// pick.
const gdi_point kA{2000, 6000}, kB{8000, 6000}, kC{5000, 2000};

// Cuts each trace line to its first word. Circle and triangle both arrive as polygons and are told
// apart by length: the circle's many points take its line past 400 characters, the triangle has
// only three.
std::vector<std::string> kinds_drawn(ZmFigure& f) {
    std::vector<std::string> out;
    gdi_trace_dc dc;
    f.RenderPlain(kZmRenderHitMask, &dc);
    for (const std::string& s : dc.lines)
        out.push_back(s.substr(0, s.find(' ')) + (s.rfind("polygons", 0) == 0 && s.size() > 400 ? "/circle" : ""));
    return out;
}

}  // namespace

TEST_F(FigureTangents, WhatEachKindDraws) {
    // Without SetCircle the outline is empty, and Render returns before it reaches the triangle.
    ZmTangent empty;
    EXPECT_TRUE(kinds_drawn(empty).empty());
    struct row {
        int32_t kind, triangle;
        std::vector<std::string> drawn;
    } rows[] = {
        {ZmTangent::kNoCircle, 1, {"polygons"}},
        {ZmTangent::kInscribed, 1, {"polygons", "polygons/circle"}},
        {ZmTangent::kCircumscribed, 1, {"polygons/circle", "polygons"}},
        {ZmTangent::kInscribed, 0, {"polygons/circle"}},
        {7, 1, {}},
    };
    // A row lists the shapes in drawing order, so the inscribed and circumscribed rows with a
    // triangle differ in order alone. Kind 7 matches no branch of Render and draws nothing, though
    // its triangle is on.
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        ZmTangent t;
        t.SetCircle(5000, 4700, 6300, 6000, kA, kB, kC, r.kind, r.triangle, 0);
        EXPECT_EQ(kinds_drawn(t), r.drawn);
        EXPECT_EQ(t.CanShowSymbol(), r.kind == ZmTangent::kNoCircle ? 1 : 0);
    }
}

TEST_F(FigureTangents, SidesArePartsOnlyWhileTheTriangleShows) {
    ZmTangent t;
    t.SetCircle(5000, 4700, 6300, 6000, kA, kB, kC, ZmTangent::kInscribed, 1, 0);
    std::vector<gdi_point> ends;
    ASSERT_EQ(t.HitPart(5000, 6000, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{kA, kB}));
    // HitPart appends to the list, so it is emptied before the next call.
    ends.clear();
    // The middle of CA: the ends come in the side's own order, C first.
    ASSERT_EQ(t.HitPart(3500, 4000, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{kC, kA}));
    t.SetTriangleVisible(0);
    ends.clear();
    EXPECT_EQ(t.HitPart(5000, 6000, ends), 0);
    EXPECT_TRUE(ends.empty());
}

TEST_F(FigureTangents, TheCentroidWithItsLetter) {
    ZmTangent t;
    t.SetCenterLabel("G");
    t.SetSymbolVisible(1);
    // The stored centre is (9000, 9000), a number no vertex holds, so anything drawn there would
    // show in the trace.
    t.SetCircle(9000, 9000, 9000, 9000, kA, kB, kC, ZmTangent::kNoCircle, 1, 1);
    EXPECT_EQ(t.HasCenterPoint(), 1);
    gdi_trace_dc dc;
    dc.select_pen(gdi_pen{GDI_PS_SOLID, 25, 0});
    t.RenderPlain(kZmRenderScreen, &dc);
    // The centroid is (5000, 4666): its point, then "G" beside it; nothing
    // at the stored centre.
    std::string all;
    for (const std::string& s : dc.lines)
        all += s + "\n";
    // The point is a circle of radius 80 about the centroid: 5000 - 80 = 4920 and 4666 + 80 =
    // 4746.
    EXPECT_NE(all.find("ellipse 4920,4586 5080,4746"), std::string::npos) << all;
    EXPECT_NE(all.find("\"G\""), std::string::npos) << all;
    EXPECT_EQ(all.find("9000"), std::string::npos) << all;
}

TEST_F(FigureTangents, OlderFilesHoldOneWordForTheCircle) {
    for (int32_t kind : {ZmTangent::kInscribed, ZmTangent::kCircumscribed, ZmTangent::kNoCircle}) {
        SCOPED_TRACE(kind);
        auto* t = new ZmTangent;
        t->SetCircle(5000, 4700, 6300, 6000, kA, kB, kC, kind, 1, 1);
        loaded_group back;
        std::string msg;
        ASSERT_EQ(load(back, store({t}, 104), msg), 0) << msg;
        auto* got = dynamic_cast<ZmTangent*>(back.GetChildAt(0));
        ASSERT_NE(got, nullptr);
        // The older word cannot tell no circle from a circumscribed one, so two of the three kinds
        // come back alike.
        EXPECT_EQ(got->CircleKind(), kind == ZmTangent::kInscribed ? ZmTangent::kInscribed : ZmTangent::kCircumscribed);
        EXPECT_EQ(got->IsCentroidVisible(), 0);
        std::vector<uint8_t> now = store({t});
        loaded_group again;
        ASSERT_EQ(load(again, now, msg), 0) << msg;
        // Equal bytes after a second storing cover the vertices, the kind and both visibilities at
        // once.
        EXPECT_EQ(store({again.GetChildAt(0)}), now);
        // store takes the figure out of its group without deleting it, so it still belongs to the
        // test.
        delete t;
    }
}
