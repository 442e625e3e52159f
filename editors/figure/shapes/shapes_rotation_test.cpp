// Rotation symbols: the placed symbol's arc and its gap, the head at degree
// 340, turned by the matrix, mirrored into its arc, copies from the stored
// axis, the class's own default heads (not stored), and a flat symbol.
#include <cmath>

#include "editors/figure/shapes/shapes_rotation.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigureRotationAxes = ShapesTest;

std::unique_ptr<ZmRotationAxis> symbol(int32_t x, int32_t y) {
    auto r = std::make_unique<ZmRotationAxis>();
    r->SetAxis(x, y, x + 150, y + 350);
    return r;
}

}  // namespace

TEST_F(FigureRotationAxes, ThePlacedSymbol) {
    auto r = symbol(5000, 5000);
    EXPECT_EQ(r->HalfWidth(), 150);
    EXPECT_EQ(r->HalfHeight(), 350);
    ASSERT_EQ(r->Arc().size(), 360u);
    EXPECT_EQ(r->Arc()[90], (gdi_point{0, -350}));
    EXPECT_EQ(r->Arc()[270], (gdi_point{0, 350}));
    EXPECT_EQ(r->Arc()[0], (gdi_point{150, 0}));
    // Degrees 20 to 339 drawn; one filled head with its tip at degree 340.
    std::vector<std::string> t = trace(*r, kZmRenderScreen);
    ASSERT_EQ(t.size(), 2u);
    size_t count = size_t(std::count(t[0].begin(), t[0].end(), ' ')) - 1;
    EXPECT_EQ(count, 320u);
    gdi_point a20{5000 + r->Arc()[20].x, 5000 + r->Arc()[20].y},
        a339{5000 + r->Arc()[339].x, 5000 + r->Arc()[339].y};
    EXPECT_TRUE(t[0].starts_with("polyline " + std::to_string(a20.x) + "," + std::to_string(a20.y) + " "))
        << t[0];
    EXPECT_NE(t[0].find(" " + std::to_string(a339.x) + "," + std::to_string(a339.y) + " pen="),
              std::string::npos);
    gdi_point tip{5000 + r->Arc()[340].x, 5000 + r->Arc()[340].y};
    EXPECT_TRUE(
        t[1].starts_with("polygons alternate [" + std::to_string(tip.x) + "," + std::to_string(tip.y) + " "))
        << t[1];
    // Turned 90 degrees the long axis lies across; the arc stays.
    std::vector<gdi_point> arc = r->Arc();
    gdi_rect upright = r->BoundingRect();
    r->Rotate(5000, 5000, 90.0f);
    EXPECT_EQ(r->Arc(), arc);
    gdi_rect across = r->BoundingRect();
    EXPECT_GT(upright.height(), upright.width());
    EXPECT_GT(across.width(), across.height());
}

TEST_F(FigureRotationAxes, MirroredIntoItsArcAndCopiedFromItsAxis) {
    auto r = symbol(5000, 5000);
    r->Move(1000, 0);
    r->Flip({0, 0}, {0, 100});
    EXPECT_EQ(r->Matrix(), ZpMatrix{});
    EXPECT_EQ(r->Arc()[0], (gdi_point{-6150, 5000}));
    std::unique_ptr<ZmObject> copy(r->Duplicate(r.get()));
    auto* c = dynamic_cast<ZmRotationAxis*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Matrix(), ZpMath::TranslationMatrix(5000, 5000));
    EXPECT_EQ(c->Arc()[0], (gdi_point{150, 0}));
}

TEST_F(FigureRotationAxes, HeadsAreTheClasssDefaultsNotStored) {
    auto* r = symbol(5000, 5000).release();
    std::vector<uint8_t> bytes = store({r});
    {
        loaded_group same;
        std::string msg;
        ASSERT_EQ(load(same, bytes, msg), 0) << msg;
        EXPECT_EQ(store({same.GetChildAt(0)}), bytes);
    }
    // A head set on the figure is not stored.
    r->SetArrowType(0, ZmArrowHead::OpenLarge);
    EXPECT_EQ(store({r}).size(), bytes.size());
    r->SetDefaultArrowType(1, ZmArrowHead::DotSmall);
    // Other figures' defaults are apart.
    EXPECT_EQ(zm_shared_arrow_defaults()[1], 0);
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmRotationAxis*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetArrowHead(0).GetType(), ZmArrowHead::None);
    EXPECT_EQ(got->GetArrowHead(1).GetType(), ZmArrowHead::DotSmall);
    EXPECT_EQ(got->Arc(), r->Arc());
    // A stored arc of fewer points draws nothing.
    size_t at = find_i32(bytes, 360);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(find_i32(bytes, 5000), at + 4);
    std::vector<uint8_t> short_arc = bytes;
    short_arc[at] = 100, short_arc[at + 1] = 0;
    size_t points = at + 4 + 24;  // after the centre, the point and the half axes
    short_arc.erase(short_arc.begin() + long(points + 100 * 8), short_arc.begin() + long(points + 360 * 8));
    loaded_group few;
    int version = 0;
    std::string why;
    ASSERT_EQ(zqd_read_contents(few, short_arc, true, version, msg, &why), 0) << why;
    EXPECT_TRUE(trace(*static_cast<ZmFigure*>(few.GetChildAt(0)), kZmRenderScreen).empty());
    delete r;
}

TEST_F(FigureRotationAxes, AFlatSymbolIsASegment) {
    for (gdi_point p : {gdi_point{5000, 5350}, gdi_point{5150, 5000}}) {
        ZmRotationAxis r;
        r.SetAxis(5000, 5000, p.x, p.y);
        for (gdi_point q : r.Arc()) {
            EXPECT_LE(std::abs(q.x), 150);
            EXPECT_LE(std::abs(q.y), 350);
            EXPECT_TRUE(q.x == 0 || q.y == 0);
        }
        gdi_rect b = r.BoundingRect();
        EXPECT_GT(std::max(b.width(), b.height()), 300);
    }
}
