// Figures drawn, fed back and hit through the Qt back end offscreen: the
// attribute defaults, the outline, area and 2-mm hit tests, XOR feedback
// that a second drawing takes away, the highlight, fill patterns, and the
// attribute words in the stored form.
#include "editors/figure/figure_base.h"

#include "editors/figure/figure_test_support.h"
#include "editors/figure/figure_transfer.h"

namespace {

class FigureBase : public FigureViewTest {
  protected:
    gdi_bitmap paint(ZmObject& o) {
        return view->paint([&](gdi_dc& dc) { o.Draw(&dc); });
    }
    // The colour of the pixel under a model point in a painted image.
    gdi_color at(const gdi_bitmap& image, int32_t x, int32_t y) {
        gdi_bitmap one(1, 1);
        gdi_qt_dc dc(one);
        view->prepare_dc(dc);
        gdi_pointf p = dc.to_device(x, y);
        return gdi_pixel_to_color(image.at(int32_t(std::lround(p.x)), int32_t(std::lround(p.y))));
    }
};

// A polygon whose attribute words are not stored.
struct bare_polygon : test_polygon {
    int HasAttributes() override { return 0; }
};

}  // namespace

TEST_F(FigureBase, NewFiguresTakeTheDefaults) {
    std::unique_ptr<test_polygon> a(new test_polygon);
    EXPECT_EQ(a->FillColour(), kZmNoColour);
    EXPECT_EQ(a->LineStyle(), 1);
    EXPECT_EQ(a->LineWidth(), 25);
    EXPECT_EQ(a->LineColour(), 0u);
    EXPECT_EQ(a->FillPattern(), 0);
    // The default setters act on the process's defaults, for new figures.
    a->SetDefaultFillColor(0x00FF00);
    a->SetDefaultLineWidth(150);
    a->SetDefaultFillPattern(562);
    std::unique_ptr<test_polygon> b(new test_polygon);
    EXPECT_EQ(b->FillColour(), 0x00FF00u);
    EXPECT_EQ(b->LineWidth(), 150);
    EXPECT_EQ(b->FillPattern(), 562);
    EXPECT_EQ(a->LineWidth(), 25);
}

TEST_F(FigureBase, HitTestsByOutlineAreaAndTwoMillimetres) {
    // A 50 mm square at (10 mm, 10 mm): hollow and filled.
    std::unique_ptr<test_polygon> hollow(test_polygon::Box(1000, 1000, 5000, 5000));
    std::unique_ptr<test_polygon> filled(test_polygon::Box(1000, 1000, 5000, 5000));
    filled->SetFillColor(0x0000FF);
    const struct {
        const char* where;
        gdi_point p;
        int hit, area, outline, near, filled_hit;
    } cases[] = {
        {"on the edge", {3500, 1000}, 1, 1, 1, 1, 1},
        {"inside", {3500, 3500}, 0, 1, 0, 0, 1},
        // The 2-mm pen reaches 1 mm either side of the edge.
        {"0.8 mm inside", {3500, 1080}, 0, 1, 0, 1, 1},
        {"1.5 mm inside", {3500, 1150}, 0, 1, 0, 0, 1},
        // Outside the bounds grown by the line width nothing is drawn at all.
        {"1.5 mm outside", {3500, 850}, 0, 0, 0, 0, 0},
        {"far away", {9000, 9000}, 0, 0, 0, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(hollow->HitTest(c.p.x, c.p.y), c.hit);
        EXPECT_EQ(hollow->HitTestArea(c.p.x, c.p.y), c.area);
        EXPECT_EQ(hollow->HitTestOutline(c.p.x, c.p.y), c.outline);
        EXPECT_EQ(filled->HitTestOutline(c.p.x, c.p.y), c.outline);
        EXPECT_EQ(hollow->HitTestNear(c.p.x, c.p.y), c.near);
        EXPECT_EQ(filled->HitTest(c.p.x, c.p.y), c.filled_hit);
    }
    // Without a view that can draw into bitmaps nothing is hit.
    zm_set_view(nullptr);
    EXPECT_EQ(filled->HitTest(3500, 3500), 0);
    EXPECT_EQ(filled->HitTestBox(3500, 3500), 1);
}

TEST_F(FigureBase, FeedbackDrawnTwiceLeavesTheImage) {
    std::unique_ptr<test_polygon> f(test_polygon::Box(1000, 1000, 4000, 3000));
    f->SetFillColor(0xFFCC99);
    const std::function<void(gdi_dc&)> feedbacks[] = {
        [&](gdi_dc& dc) { f->DrawMoveFeedback(700, 300, &dc); },
        [&](gdi_dc& dc) { f->DrawScaleFeedback(1000, 1000, 1.5f, 0.5f, &dc); },
        [&](gdi_dc& dc) { f->DrawRotateFeedback(3000, 2500, 30.0f, &dc); },
    };
    gdi_bitmap plain = paint(*f);
    for (auto& feedback : feedbacks) {
        gdi_bitmap once = view->paint([&](gdi_dc& dc) {
            f->Draw(&dc);
            feedback(dc);
        });
        gdi_bitmap twice = view->paint([&](gdi_dc& dc) {
            f->Draw(&dc);
            feedback(dc);
            feedback(dc);
        });
        EXPECT_NE(once.pixels, plain.pixels);
        EXPECT_EQ(twice.pixels, plain.pixels);
    }
}

TEST_F(FigureBase, FillsOutlinesAndTheHighlight) {
    std::unique_ptr<test_polygon> f(test_polygon::Box(1000, 1000, 4000, 4000));
    f->SetLineWidth(100);
    f->SetFillColor(0x00FF00);
    f->SetLineColor(kZmNoColour);
    gdi_bitmap image = paint(*f);
    EXPECT_EQ(at(image, 3000, 3000), 0x00FF00u);  // filled
    EXPECT_EQ(at(image, 3000, 1000), 0x00FF00u);  // no outline on the edge
    // A pattern draws its ink in the fill colour over the white background.
    f->SetFillPattern(562);
    image = paint(*f);
    int green = 0, white = 0;
    for (int32_t x = 2000; x < 2300; x += 26) {
        gdi_color c = at(image, x, 3000);
        green += c == 0x00FF00;
        white += c == 0xFFFFFF;
    }
    EXPECT_GT(green, 2);
    EXPECT_GT(white, 2);
    // Highlighted: red, and black when the figure's own line is red.
    f->SetFillColor(kZmNoColour);
    f->SetLineColor(0x000000);
    f->SetHighlight(1);
    EXPECT_EQ(at(paint(*f), 3000, 1000), kZmHighlightRed);
    f->SetLineColor(kZmHighlightRed);
    EXPECT_EQ(at(paint(*f), 3000, 1000), 0u);
    // With a picked point only the part under it is highlighted.
    f->SetLineColor(0x000000);
    std::vector<gdi_point> ends;
    ASSERT_EQ(f->HitPart(3000, 1000, ends), 1);
    image = paint(*f);
    EXPECT_EQ(at(image, 3000, 1000), kZmHighlightRed);
    EXPECT_EQ(at(image, 3000, 5000), 0u);
}

TEST_F(FigureBase, RegionsAndBoundsFromTheOutline) {
    std::unique_ptr<test_polygon> f(test_polygon::Box(0, 0, 1000, 2000));
    gdi_region r(gdi_rect{1, 2, 3, 4});
    EXPECT_EQ(f->GetRegion(4, r, nullptr), 4);
    EXPECT_EQ(r, gdi_region(gdi_rect{1, 2, 3, 4}));
    EXPECT_EQ(f->GetRegion(0, r, nullptr), 1);
    EXPECT_EQ(r.bounding_box(), (gdi_rect{0, 0, 1000, 2000}));
    EXPECT_EQ(f->BoundingRect(), (gdi_rect{-25, -25, 1025, 2025}));
    EXPECT_EQ(f->IsInsideRect({-100, -100, 1100, 2100}), 1);
    EXPECT_EQ(f->IsInsideRect({0, 0, 1100, 2100}), 0);
}

TEST_F(FigureBase, AttributeWordsAreStoredOnlyWhenTheFigureHasThem) {
    std::unique_ptr<test_polygon> with(test_polygon::Box(0, 0, 100, 100));
    std::unique_ptr<bare_polygon> without(new bare_polygon);
    without->SetPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    zm_store_context ctx;
    EXPECT_EQ(zm_store_object(*with, ctx).size(), zm_store_object(*without, ctx).size() + 20);
    ctx.control_form = true;  // the formula control's form has no pattern
    EXPECT_EQ(zm_store_object(*with, ctx).size(), zm_store_object(*without, ctx).size() + 16);
    // Reloading a figure without the words leaves the loading defaults.
    without->SetLineWidth(200);
    ZmFigureAttribute::ResetDefaults();
    with->SetDefaultLineWidth(50);
    bare_polygon back;
    ASSERT_TRUE(zm_load_object(back, zm_store_object(*without, {}), {}));
    EXPECT_EQ(back.LineWidth(), 50);
}
