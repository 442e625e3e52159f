// Sprays: the points about the first and their box, one square a point in
// the fill colour on screen (upright and of one size whatever the matrix),
// the box elsewhere, no copies, and the stored form at schema 50.
#include <stdexcept>

#include "editors/figure/shapes/shapes_spray.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

// A figure of the common defaults.
struct ZmRectangleLike : ZmFigure {
    ZmObject* Duplicate(ZmObject*) override { return nullptr; }
};

class FigureSprays : public ShapesTest {
  protected:
    void TearDown() override {
        ZmSpray::ResetSprayDefaults();
        ShapesTest::TearDown();
    }
};

}  // namespace

TEST_F(FigureSprays, PointsAboutTheFirstAndTheirBox) {
    ZmSpray s;
    EXPECT_THROW(s.SetSprayPoints({}), std::out_of_range);
    s.SetSprayPoints({{500, 500}, {520, 480}, {460, 530}});
    EXPECT_EQ(s.Origin(), (gdi_point{500, 500}));
    EXPECT_EQ(s.LocalPoints(), (std::vector<gdi_point>{{0, 0}, {20, -20}, {-40, 30}}));
    EXPECT_EQ(s.Box(), (gdi_rect{-40, -20, 20, 30}));
    // Squares centred on the given points, each with its corner pixel.
    std::vector<std::string> t = trace(s, kZmRenderScreen);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_TRUE(t[0].starts_with("rectangle 480,480 520,520 ")) << t[0];
    EXPECT_EQ(t[1], "pixel 480,480 000000");
    EXPECT_TRUE(t[4].starts_with("rectangle 440,510 480,550 ")) << t[4];
    // Elsewhere the box.
    EXPECT_TRUE(
        trace(s, kZmRenderHitMask)[0].starts_with("polygons alternate [460,480 520,480 520,530 460,530]"))
        << trace(s, 7)[0];
    EXPECT_TRUE(trace(s, kZmRenderPreview).empty());
    ZmSpray one;
    one.SetSprayPoints({{100, 100}});
    EXPECT_EQ(one.Box(), (gdi_rect{}));
    EXPECT_EQ(trace(one, kZmRenderScreen).size(), 2u);
    // Scaled by 2 about the first point: the centres spread, the squares stay.
    s.Scale(500, 500, 2.0f, 2.0f);
    t = trace(s, kZmRenderScreen);
    EXPECT_TRUE(t[2].starts_with("rectangle 520,440 560,480 ")) << t[2];
    // No copies, the spray's own default colour, no line attributes.
    EXPECT_EQ(s.Duplicate(&s), nullptr);
    s.SetDefaultFillColor(0x00FF00);
    EXPECT_EQ(ZmSpray().FillColour(), 0x00FF00u);
    EXPECT_EQ(ZmRectangleLike().FillColour(), kZmNoColour);
    EXPECT_EQ(s.CanSetLineWidth(), 0);
    EXPECT_EQ(s.AllowsTransparentFill(), 0);
    gdi_color line = 1;
    s.GetLineColor(line);
    EXPECT_EQ(line, s.FillColour());
}

TEST_F(FigureSprays, StoredAtSchema50) {
    auto* s = new ZmSpray;
    s->SetSprayPoints({{500, 500}, {520, 480}, {460, 530}});
    std::vector<uint8_t> bytes = store({s});
    std::string name = "ZmSpray";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // The class tag: schema, name length, name.
    size_t tag = size_t(at - bytes.begin());
    EXPECT_EQ(bytes[tag - 4], 50);
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmSpray*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Box(), (gdi_rect{-40, -20, 20, 30}));
    EXPECT_EQ(store({got}), bytes);
    delete s;
}
