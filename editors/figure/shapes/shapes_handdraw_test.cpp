// Freehand strokes: points about the first, one polyline in the caller's
// pen in every mode (never a style), a stroke on one line keeps its
// bounds, copies from the points as set, the stored form.
#include <stdexcept>

#include "editors/figure/shapes/shapes_handdraw.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigureHandDraws = ShapesTest;

}  // namespace

TEST_F(FigureHandDraws, OnePolylineInThePensOwnStyle) {
    ZmHandDraw h;
    EXPECT_THROW(h.SetPoints({}), std::out_of_range);
    h.SetPoints({{1000, 1000}, {1500, 1200}, {2000, 900}, {1800, 1600}});
    EXPECT_EQ(h.Origin(), (gdi_point{1000, 1000}));
    EXPECT_EQ(h.LocalPoints()[1], (gdi_point{500, 200}));
    h.SetLineStyle(2);
    for (int mode : {kZmRenderScreen, kZmRenderMove, kZmRenderHitMask, kZmRenderPicture})
        EXPECT_EQ(
            trace(h, mode),
            (std::vector<std::string>{"polyline 1000,1000 1500,1200 2000,900 1800,1600 pen=0/25/000000"}))
            << mode;
    EXPECT_EQ(h.BoundingRect(), (gdi_rect{975, 875, 2025, 1625}));
    EXPECT_EQ(h.CanSetLineStyle(), 0);
    EXPECT_EQ(h.CanSetFillColor(), 0);
    EXPECT_EQ(h.CanFlip(), 0);
    // One point, or points on one line, enclose nothing: the bounds stay.
    ZmHandDraw dot;
    dot.SetPoints({{500, 500}});
    EXPECT_EQ(dot.BoundingRect(), (gdi_rect{}));
    ZmHandDraw straight;
    straight.SetPoints({{0, 0}, {100, 100}, {200, 200}});
    EXPECT_EQ(straight.BoundingRect(), (gdi_rect{}));
}

TEST_F(FigureHandDraws, CopiedAsSetAndStored) {
    auto* h = new ZmHandDraw;
    h->SetPoints({{1000, 1000}, {1500, 1200}, {2000, 900}});
    h->Move(1000, 0);
    std::unique_ptr<ZmObject> copy(h->Duplicate(h));
    auto* c = dynamic_cast<ZmHandDraw*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Matrix(), ZpMath::TranslationMatrix(1000, 1000));
    std::vector<uint8_t> bytes = store({h});
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    EXPECT_EQ(store({back.GetChildAt(0)}), bytes);
    db().AddObject(c->Duplicate(c), 0);
    expect_refused(std::vector<uint8_t>(bytes.begin(), bytes.end() - 10));
    delete h;
}
