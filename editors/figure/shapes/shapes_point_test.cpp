// Points: where SetPoint puts them and their bounds, a size that stays
// through scalings, turning only under the point-move tool, mirrors (alone
// and in a flipped group), copies, what each mode draws and the stored
// forms (no attribute words for the dots).
#include "editors/figure/shapes/shapes_point.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigurePoints = ShapesTest;

template <class T>
std::unique_ptr<T> point(int32_t x, int32_t y, int32_t size) {
    auto p = std::make_unique<T>();
    p->SetPoint(x, y, size);
    return p;
}

struct point_move_tool : zm_tool_services {
    bool point_move_tool_current() override { return true; }
};

}  // namespace

TEST_F(FigurePoints, SetPointGivesThePlaceTheSquareAndTheBounds) {
    auto b = point<ZmBlackPoint>(1000, 2000, 80);
    EXPECT_EQ(b->Matrix(), ZpMath::TranslationMatrix(1000, 2000));
    EXPECT_EQ(b->Square(), (gdi_rect{-80, -80, 80, 80}));
    EXPECT_EQ(b->BoundingRect(), (gdi_rect{920, 1920, 1080, 2080}));
    EXPECT_EQ(b->Vertices(), (std::vector<gdi_point>{{1000, 2000}}));
    auto x = point<ZmXPoint>(1000, 2000, 80);
    EXPECT_EQ(x->Corners()[0], (gdi_point{-80, -80}));
    EXPECT_EQ(x->Corners()[1], (gdi_point{-80, 80}));
    EXPECT_EQ(x->Corners()[2], (gdi_point{80, -80}));
    EXPECT_EQ(x->Corners()[3], (gdi_point{80, 80}));
    EXPECT_EQ(x->BoundingRect(), (gdi_rect{920, 1920, 1080, 2080}));
    // A new size keeps a moved point where it is and makes the matrix a
    // plain translation there.
    b->Move(500, 0);
    b->SetSize(150);
    EXPECT_EQ(b->Position(), (gdi_point{1500, 2000}));
    EXPECT_EQ(b->Matrix(), ZpMath::TranslationMatrix(1500, 2000));
    EXPECT_EQ(b->BoundingRect(), (gdi_rect{1350, 1850, 1650, 2150}));
    // Points refuse scaling and turning handles; the fill list has no entry.
    EXPECT_EQ(b->CanScale(), 0);
    EXPECT_EQ(b->CanRotate(), 0);
    EXPECT_EQ(b->CanFlip(), 1);
    EXPECT_EQ(b->AllowsTransparentFill(), 0);
    EXPECT_EQ(x->IsFillTransparent(), 1);
    EXPECT_EQ(x->CanSetLineStyle(), 0);
    x->SetFillColor(0x00FF00);
    EXPECT_EQ(x->FillColour(), kZmNoColour);
}

TEST_F(FigurePoints, ScalingMovesTurningNeedsThePointMoveTool) {
    auto b = point<ZmBlackPoint>(1000, 2000, 80);
    b->Scale(0, 0, 2.0f, 2.0f);
    EXPECT_EQ(b->BoundingRect(), (gdi_rect{1840, 3840, 2000, 4000}));
    EXPECT_EQ(b->GetSize(), 80);
    ZpMatrix before = b->Matrix();
    b->Rotate(0, 0, 90.0f);
    EXPECT_EQ(b->Matrix(), before);
    point_move_tool tool;
    zm_set_tools(&tool);
    b->Rotate(0, 0, 90.0f);
    EXPECT_NE(b->Matrix(), before);
    zm_set_tools(nullptr);
}

TEST_F(FigurePoints, MirrorsAloneAndInAFlippedGroup) {
    // A point mirrored in the lines through its own centre stays.
    auto w = point<ZmWhitePoint>(1000, 1000, 80);
    w->Flip({1000, 0}, {1000, 100});
    EXPECT_EQ(w->Place(), (gdi_point{1000, 1000}));
    // With a polygon whose box centre is at x = 2000, moved there before.
    auto* p = point<ZmXPoint>(800, 1000, 50).release();
    p->Move(200, 0);
    auto* poly = new ZmPolygon;
    poly->SetVertices({{1500, 500}, {2500, 500}, {2500, 1500}});
    ZmGroup g;
    g.Add(p);
    g.Add(poly);
    ASSERT_EQ(g.CanFlip(), 1);
    g.Flip({2000, 0}, {2000, 2000});
    EXPECT_EQ(p->Place(), (gdi_point{3000, 1000}));
    EXPECT_EQ(p->Position(), (gdi_point{3000, 1000}));
    EXPECT_EQ(p->GetSize(), 50);
    // A copy stands where the point was last set.
    p->Move(100, 100);
    std::unique_ptr<ZmObject> copy(p->Duplicate(p));
    auto* c = dynamic_cast<ZmXPoint*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Place(), (gdi_point{3000, 1000}));
    g.DestroyChildren();
}

TEST_F(FigurePoints, WhatEachModeDraws) {
    auto b = point<ZmBlackPoint>(1000, 2000, 80);
    auto w = point<ZmWhitePoint>(1000, 2000, 80);
    auto x = point<ZmXPoint>(1000, 2000, 80);
    struct row {
        int mode;
        std::vector<std::string> black, white;
        size_t cross;
    } rows[] = {
        {kZmRenderScreen,
         {"ellipse 920,1920 1080,2080 brush=0/000000 pen=0/0/000000"},
         {"ellipse 920,1920 1080,2080 brush=0/ffffff pen=0/0/000000"},
         2},
        {kZmRenderHitMask,
         {"ellipse 920,1920 1080,2080 brush=0/ffffff pen=0/0/ffffff"},
         {"ellipse 920,1920 1080,2080 brush=0/ffffff pen=0/0/ffffff"},
         2},
        {kZmRenderMove, {"ellipse 920,1920 1080,2080 brush=null pen=0/25/000000"}, {}, 2},
        {kZmRenderScale, {}, {}, 0},
        {kZmRenderPreview, {}, {}, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.mode);
        gdi_trace_dc dc;
        dc.select_pen(gdi_pen{GDI_PS_SOLID, 25, 0});
        dc.select_brush(zm_null_brush());
        b->RenderPlain(r.mode, &dc);
        EXPECT_EQ(dc.lines, r.black);
        // The device's own pen and brush are back.
        EXPECT_EQ(dc.pen().width, 25);
        EXPECT_TRUE(dc.brush().is_null());
        if (r.mode != kZmRenderMove) EXPECT_EQ(trace(*w, r.mode), r.white);
        EXPECT_EQ(trace(*x, r.mode).size(), r.cross);
    }
    EXPECT_EQ(trace(*x, kZmRenderScreen),
              (std::vector<std::string>{"line 920,1920 1080,2080 pen=0/25/000000",
                                        "line 1080,1920 920,2080 pen=0/25/000000"}));
}

TEST_F(FigurePoints, StoredFormsAndRefusals) {
    auto* b = point<ZmBlackPoint>(1000, 2000, 80).release();
    auto* w = point<ZmWhitePoint>(1000, 2000, 80).release();
    auto* x = point<ZmXPoint>(1000, 2000, 80).release();
    b->Move(300, 0);
    std::vector<uint8_t> sb = store({b}), sw = store({w}), sx = store({x});
    // The dots write no attribute words: 20 bytes less than the cross's
    // attribute words and corners (36) against their square (16).
    EXPECT_EQ(sx.size() - sb.size(),
              20 + 32 - 16 + std::string("ZmXPoint").size() - std::string("ZmBlackPoint").size());
    EXPECT_EQ(sb.size(), sw.size());
    for (const auto* bytes : {&sb, &sw, &sx}) {
        loaded_group back;
        std::string msg;
        ASSERT_EQ(load(back, *bytes, msg), 0) << msg;
        EXPECT_EQ(store({back.GetChildAt(0)}), *bytes);
    }
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, sb, msg), 0);
    auto* got = dynamic_cast<ZmBlackPoint*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->BoundingRect(), (gdi_rect{1220, 1920, 1380, 2080}));
    // A size beyond the coordinate bound and a cut record refuse the drawing.
    size_t at = find_i32(sb, 80);
    ASSERT_NE(at, std::string::npos);
    std::vector<uint8_t> huge = sb;
    huge[at + 3] = 0x7F;
    std::vector<uint8_t> cut(sb.begin(), sb.begin() + long(at) + 6);
    db().AddObject(point<ZmBlackPoint>(0, 0, 80).release(), 0);
    expect_refused(huge);
    expect_refused(cut);
    delete b;
    delete w;
    delete x;
}
