// The paint, freehand and spray tools driven through the view manager: the
// cell a click fills among crossing lines and a rectangle, paints that
// never bound, the search rectangle normalised, clicks outside, the outline
// under the resting mouse after the drawing changed and was put back; the
// freehand stroke's points; the spray's disc, its worker stopped on release
// and on a tool switch, and its dots black when the fill is none.
#include <chrono>
#include <thread>
#include <type_traits>

#include "editors/figure/shapes/shapes_handdraw.h"
#include "editors/figure/shapes/shapes_paint.h"
#include "editors/figure/shapes/shapes_spray.h"
#include "editors/tools/drawing_tools_test_support.h"
#include "editors/tools/paint_tools.h"
#include "editors/tools/spray_tool.h"

namespace {

class PaintTools : public DrawingTools {
  protected:
    ZmLine* Line(gdi_point a, gdi_point b) {
        auto* l = static_cast<ZmLine*>(factory().CreateFigure(ZmLine::kTypeId));
        l->SetLine(a.x, a.y, b.x, b.y);
        l->Update();
        db().AddObject(l, 0);
        return l;
    }
    ZmRectangle* Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
        auto* f = static_cast<ZmRectangle*>(factory().CreateFigure(ZmRectangle::kTypeId));
        f->SetRectangle(l, t, r, b);
        f->Update();
        db().AddObject(f, 0);
        return f;
    }
    // Two lines crossing at (5000, 3000) inside a rectangle.
    void Crossing() {
        Rect(2000, 2000, 8000, 8000);
        Line({1000, 3000}, {9000, 3000});
        Line({5000, 1000}, {5000, 9000});
    }
    // Waits (without a time limit of its own) until the worker made dots.
    static void WaitForDots(ZcDrawSprayController* tool, gdi_trace_dc& dc, size_t n) {
        size_t seen = 0;
        for (int i = 0; i < 2000 && seen < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            seen += tool->DrawQueuedDots(&dc);
        }
        ASSERT_GE(seen, n);
    }
};

TEST_F(PaintTools, AClickFillsOnlyTheCellHoldingThePoint) {
    Crossing();
    auto* tool = Choose<ZcDrawPaintController>(32776);
    ASSERT_NE(tool, nullptr);
    // Dragged from right to left and bottom to top: normalised.
    Drag({10000, 10000}, {0, 0});
    EXPECT_EQ(tool->SearchRect(), (gdi_rect{0, 0, 10000, 10000}));
    EXPECT_TRUE(tool->AreaChosen());
    EXPECT_EQ(tool->CurrentStep(), 2);

    // The resting mouse outlines the cell in XOR.
    dc.lines.clear();
    views().FireHoverTimer(4000, 2500, 0, &dc);
    const gdi_region cell = tool->Preview();
    struct probe {
        gdi_point p;
        bool inside;
    };
    const probe probes[] = {{{4000, 2500}, true},  {{2100, 2100}, true},  {{6000, 2500}, false},
                            {{4000, 4000}, false}, {{1000, 1000}, false}, {{4000, 1500}, false}};
    for (const probe& p : probes)
        EXPECT_EQ(cell.contains(p.p.x, p.p.y), p.inside) << p.p.x << "," << p.p.y;
    EXPECT_GE(Traced("rop2=7"), 1);

    Click({4000, 2500});
    ASSERT_EQ(All<ZmPaint>().size(), 1u);
    ZmPaint* paint = All<ZmPaint>()[0];
    // Behind every other figure.
    EXPECT_EQ(db().Root().Children().front(), paint);
    for (const probe& p : probes)
        EXPECT_EQ(paint->Region().contains(p.p.x, p.p.y), p.inside) << p.p.x << "," << p.p.y;
    EXPECT_EQ(tool->CurrentStep(), 1);

    // The next click in the same rectangle: the paint just made does not
    // bound the new one.
    Click({4100, 2600});
    ASSERT_EQ(All<ZmPaint>().size(), 2u);
    EXPECT_EQ(All<ZmPaint>()[0]->Region(), paint->Region());

    // Outside the rectangle nothing is painted.
    Click({20000, 20000});
    EXPECT_EQ(All<ZmPaint>().size(), 2u);
    EXPECT_EQ(db().SnapshotCount(), 2u);
}

// The mouse resting in one cell, another, and the first again: each outline
// is the cell of its point; after the drawing changed under the rectangle
// (a line moved, a figure removed, the change undone) the outlines follow.
TEST_F(PaintTools, TheOutlineFollowsTheDrawingBetweenHovers) {
    Crossing();
    auto* tool = Choose<ZcDrawPaintController>(32776);
    Drag({0, 0}, {10000, 10000});
    const gdi_rect rect = tool->SearchRect();
    const gdi_point a{4000, 2500}, b{6000, 5000};
    auto outline_at = [&](gdi_point p) {
        views().FireHoverTimer(p.x, p.y, 0, &dc);
        EXPECT_EQ(tool->Preview(), zc_paint_cell(rect, p)) << p.x << "," << p.y;
        return tool->Preview();
    };
    const gdi_region first = outline_at(a);
    EXPECT_NE(outline_at(b), first);
    EXPECT_EQ(outline_at(a), first);
    EXPECT_EQ(outline_at({4100, 2600}), first);

    ZmLine* upright = All<ZmLine>()[1];
    db().SaveUndoSnapshot();
    upright->Move(-2000, 0);
    EXPECT_NE(outline_at(a), first);
    outline_at(b);
    db().RemoveObject(All<ZmLine>()[0], 0);
    outline_at(a);
    outline_at(b);
    // The undo brings the line back where it was, and the first outline.
    ASSERT_TRUE(db().Undo());
    EXPECT_EQ(outline_at(a), first);
    outline_at(b);
}

TEST_F(PaintTools, AClickBeforeARectanglePaintsNothing) {
    Crossing();
    auto* tool = Choose<ZcDrawPaintController>(32776);
    Click({4000, 2500});
    EXPECT_TRUE(All<ZmPaint>().empty());
    EXPECT_TRUE(tool->Preview().empty());
}

TEST_F(PaintTools, TheFrameOfARegionIsItsBorder) {
    const gdi_region square(gdi_rect{0, 0, 100, 100});
    const gdi_region frame = zc_region_frame(square, 4);
    EXPECT_TRUE(frame.contains(0, 50));
    EXPECT_TRUE(frame.contains(97, 50));
    EXPECT_FALSE(frame.contains(50, 50));
    EXPECT_FALSE(frame.contains(4, 50));
}

TEST_F(PaintTools, AFreehandStrokeKeepsEveryPoint) {
    auto* tool = Choose<ZcDrawHandDrawController>(32778);
    ASSERT_NE(tool, nullptr);
    views().FireBeginDrag(1000, 1000, 0, &dc);
    views().FireDrag(1500, 1200, 0, &dc);
    views().FireEndDrag(2000, 1000, 0, &dc);
    ASSERT_EQ(All<ZmHandDraw>().size(), 1u);
    EXPECT_EQ(All<ZmHandDraw>()[0]->LocalPoints().size(), 3u);
    // The stroke was drawn as it went, in plain ink.
    EXPECT_EQ(Traced("line 1000,1000 1500,1200"), 1);
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(db().SnapshotCount(), 1u);
}

TEST_F(PaintTools, EveryDotLiesInTheDisc) {
    std::mt19937 random(7);
    for (uint32_t r : {38u, 300u}) {
        int32_t lo = 0, hi = 0;
        for (int i = 0; i < 20000; ++i) {
            const gdi_point d = zc_spray_offset(r, random);
            ASSERT_LE(std::hypot(d.x, d.y), double(r));
            lo = std::min(lo, d.x);
            hi = std::max(hi, d.x);
        }
        // The cloud fills the disc, from -r to r - 1 across.
        EXPECT_GE(lo, -int32_t(r));
        EXPECT_LE(hi, int32_t(r) - 1);
        EXPECT_LE(lo, -int32_t(r) * 9 / 10);
        EXPECT_GE(hi, int32_t(r) * 9 / 10);
    }
}

TEST_F(PaintTools, AStrokeIsOneSprayFigureAroundThePointer) {
    auto* tool = Choose<ZcDrawSprayController>(32860);
    ASSERT_NE(tool, nullptr);
    tool->SetSprayRadius(38);
    views().FireLButtonDown(5000, 5000, ZV_MK_LBUTTON, &dc);
    EXPECT_TRUE(tool->Running());
    EXPECT_EQ(tool->CurrentStep(), 2);
    WaitForDots(tool, dc, 5);
    views().FireLButtonUp(5000, 5000, 0, &dc);
    EXPECT_FALSE(tool->Running());
    ASSERT_EQ(All<ZmSpray>().size(), 1u);
    ZmSpray* s = All<ZmSpray>()[0];
    EXPECT_GE(s->LocalPoints().size(), 5u);
    for (gdi_point p : s->LocalPoints()) {
        const gdi_point at{p.x + s->Origin().x, p.y + s->Origin().y};
        EXPECT_LE(std::hypot(at.x - 5000, at.y - 5000), 38.0);
    }
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(db().SnapshotCount(), 1u);
}

TEST_F(PaintTools, APressAndReleaseBeforeTheFirstDotAddsNothing) {
    auto* tool = Choose<ZcDrawSprayController>(32860);
    // A long interval: the release surely comes before the first dot.
    tool->SetPeriod(2000);
    views().FireLButtonDown(5000, 5000, ZV_MK_LBUTTON, &dc);
    views().FireLButtonUp(5000, 5000, 0, &dc);
    EXPECT_FALSE(tool->Running());
    EXPECT_TRUE(All<ZmSpray>().empty());
    EXPECT_EQ(db().SnapshotCount(), 0u);
}

TEST_F(PaintTools, AToolSwitchInAStrokeDiscardsIt) {
    // The worker polls the flag the user-interface thread writes: an atomic,
    // so that the stop is seen and the join returns.
    static_assert(std::is_same_v<ZcDrawSprayController::running_flag, std::atomic<bool>>);
    auto* tool = Choose<ZcDrawSprayController>(32860);
    views().FireLButtonDown(5000, 5000, ZV_MK_LBUTTON, &dc);
    WaitForDots(tool, dc, 2);
    manager().SetNeutral();
    EXPECT_FALSE(tool->Running());
    EXPECT_TRUE(All<ZmSpray>().empty());
    // Back again: a fresh stroke.
    Choose<ZcDrawSprayController>(32860);
    views().FireLButtonDown(6000, 6000, ZV_MK_LBUTTON, &dc);
    WaitForDots(tool, dc, 1);
    views().FireLButtonUp(6000, 6000, 0, &dc);
    ASSERT_EQ(All<ZmSpray>().size(), 1u);
}

TEST_F(PaintTools, DotsOfASprayWithoutFillAreBlack) {
    zc_spray_dot(&dc, {1000, 1000}, kZmNoColour);
    EXPECT_EQ(Traced("pixel 980,980 000000"), 1);
    dc.lines.clear();
    auto* tool = Choose<ZcDrawSprayController>(32860);
    static_cast<ZmFigure*>(tool->PendingFigure())->SetFillColor(kZmNoColour);
    views().FireLButtonDown(5000, 5000, ZV_MK_LBUTTON, &dc);
    WaitForDots(tool, dc, 1);
    views().FireLButtonUp(5000, 5000, 0, &dc);
    EXPECT_GE(Traced(" 000000"), 1);
}

}  // namespace
