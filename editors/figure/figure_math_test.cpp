// The geometry of the figures: matrices with points as row vectors,
// angles measured up the page, truncation toward zero, the curve builders.
#include "editors/figure/figure_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

// The negative fractions tell truncation from floor, which would give -1 and -3. NaN and the huge
// values must be caught before the cast to an integer.
TEST(FigureMath, TruncationIsTowardZeroChecked) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {-0.7, 0},
        {2.9, 2},
        {-2.9, -2},
        {std::nan(""), 0},
        {1e300, kZpCoordinateLimit},
        {-std::numeric_limits<double>::infinity(), -kZpCoordinateLimit},
    };
    for (auto c : cases)
        EXPECT_EQ(zp_trunc(c.in), c.out) << c.in;
}

TEST(FigureMath, MatricesApplyTheirFirstFactorFirst) {
    // Fixes the sign convention: a positive quarter turn takes +x to -y, which is up the page.
    zp_dpoint p = ZpMath::TransformPoint({1, 0}, ZpMath::RotationMatrix(90));
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, -1, 1e-9);
    // Rotate about the origin, then move: the move lands after the rotation.
    ZpMatrix m = ZpMath::Multiply(ZpMath::RotationMatrix(90), ZpMath::TranslationMatrix(100, 0));
    // Applying the factors the other way round would move the point to (110, 0) first and then
    // turn it to (0, -110).
    p = ZpMath::TransformPoint({10, 0}, m);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, -10, 1e-9);
    // A singular matrix has no inverse, and the output is left alone.
    ZpMatrix out = ZpMath::TranslationMatrix(7, 7);
    // Scaling x by 0 makes the determinant 0. The translation by 7 in out would show any write,
    // even one of the identity.
    EXPECT_EQ(ZpMath::InvertMatrix(ZpMath::ScalingMatrix(0, 1), out), 1);
    EXPECT_EQ(out, ZpMath::TranslationMatrix(7, 7));
    EXPECT_EQ(ZpMath::Inverse(ZpMath::ScalingMatrix(0, 1)), ZpMatrix{});
    // Mixes a rotation with a translation so that the inverse also needs correct cofactors in its
    // third row.
    ZpMatrix a = ZpMath::Multiply(ZpMath::RotationMatrix(30), ZpMath::TranslationMatrix(50, -20));
    ZpMatrix id = ZpMath::Multiply(a, ZpMath::Inverse(a));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(id.m[r][c], r == c ? 1 : 0, 1e-12);
}

TEST(FigureMath, DirectionsAndAngles) {
    double x, y;
    // RotatePoint turns toward +y, the opposite sense of RotationMatrix for the same positive
    // angle.
    ZpMath::RotatePoint(0, 0, kPi / 2, 1, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    const struct {
        gdi_point a, b;
        double degrees, ceil;
    } angles[] = {
        {{0, 0}, {10, 10}, 315, 315},
        {{0, 0}, {10, -10}, 45, 45},
        {{0, 0}, {0, 0}, 0, 0},
        {{0, 0}, {-10, 0}, 180, 180},
    };
    for (auto c : angles) {
        EXPECT_NEAR(ZpMath::AngleDegrees(c.a.x, c.a.y, c.b.x, c.b.y), c.degrees, 1e-9);
        // Compared exactly, since an angle even slightly above 45 would be rounded up to 46.
        EXPECT_EQ(ZpMath::AngleDegreesCeil(c.a.x, c.a.y, c.b.x, c.b.y), c.ceil);
    }
    EXPECT_EQ(ZpMath::AngleDegreesCeil(0, 0, 1000, 14), 360);  // 359.2 rounds up
    // The axis directions lie on the borders between the quadrant cases, where a wrong comparison
    // or argument order would show.
    const struct {
        double dx, dy, radians;
    } directions[] = {{1, 0, 0}, {0, 1, kPi / 2}, {-1, 0, kPi}, {0, -1, 3 * kPi / 2}, {1, 1, kPi / 4}};
    for (auto c : directions)
        EXPECT_NEAR(ZpMath::DirectionAngle(0, 0, c.dx, c.dy), c.radians, 1e-12) << c.dx << "," << c.dy;
}

TEST(FigureMath, SnapsToTheNearestOfEightDirections) {
    // A radius of 10000 keeps the effect of rounding to whole coordinates under 0.005 degrees, far
    // less than the distance of any case from a sector border.
    auto at = [](double degrees) {
        double a = degrees * kPi / 180;
        return gdi_point{int32_t(std::lround(10000 * std::cos(a))), int32_t(std::lround(10000 * std::sin(a)))};
    };
    // The sectors are 45 degrees wide, so 20 and 23 lie on either side of the border at 22.5. The
    // last two cases approach 180 from both ends of the atan2 range and must snap to the same
    // point.
    const struct {
        double degrees;
        gdi_point out;
    } cases[] = {
        {20, {10000, 0}},
        {23, {7071, 7071}},
        {179.9, {-10000, 0}},
        {-179.9, {-10000, 0}},
    };
    for (auto c : cases) {
        gdi_point p = ZpMath::SnapToAngle(8, {0, 0}, at(c.degrees));
        EXPECT_NEAR(p.x, c.out.x, 1) << c.degrees;
        EXPECT_NEAR(p.y, c.out.y, 1) << c.degrees;
    }
}

TEST(FigureMath, PointsLinesAndCircles) {
    EXPECT_EQ(ZpMath::DividePoint({0, 0}, {10, 10}, 1, 2), (gdi_point{3, 3}));
    // Floor division would give -4 here.
    EXPECT_EQ(ZpMath::DividePoint({0, 0}, {-10, -10}, 1, 2), (gdi_point{-3, -3}));
    EXPECT_EQ(ZpMath::ExternalDividePoint({0, 0}, {10, 10}, 2, 2), (gdi_point{0, 0}));
    EXPECT_EQ(ZpMath::ExternalDividePoint({0, 0}, {10, 10}, 2, 1), (gdi_point{20, 20}));
    gdi_point tri[3] = {{0, 0}, {10, 0}, {0, 11}};
    // The y mean is 11 / 3, which rounding would take to 4.
    EXPECT_EQ(ZpMath::Centroid(tri, 3), (gdi_point{3, 3}));
    // Parallel lines meet nowhere; a shared end point is the answer at once.
    EXPECT_EQ(ZpMath::LineIntersection({0, 0}, {10, 0}, {0, 5}, {10, 5}), (gdi_point{0, 0}));
    EXPECT_EQ(ZpMath::LineIntersection({3, 4}, {10, 0}, {3, 4}, {10, 5}), (gdi_point{3, 4}));
    EXPECT_EQ(ZpMath::LineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), (gdi_point{5, 5}));
    gdi_point p{3, 7};
    ZpMath::ReflectPoint({0, 0}, {0, 10}, p);
    EXPECT_EQ(p, (gdi_point{-3, 7}));
    p = {3, 7};
    ZpMath::ReflectPoint({-10, -10}, {10, 10}, p);
    EXPECT_EQ(p, (gdi_point{7, 3}));
    EXPECT_EQ(ZpMath::ScaleToLength(-3, 0, 50), (gdi_point{-50, 0}));
    EXPECT_EQ(ZpMath::ScaleToLength(0, -3, 50), (gdi_point{0, -50}));
    // A zero direction falls back to +x and uses the length without its sign.
    EXPECT_EQ(ZpMath::ScaleToLength(0, 0, -50), (gdi_point{50, 0}));
    EXPECT_EQ(ZpMath::EllipseRayIntersection(200, 100, 0, 0, 200, 200), (gdi_point{100, 0}));
    // Straight above the centre the slope would need a division by zero, so this takes the
    // separate vertical case.
    EXPECT_EQ(ZpMath::EllipseRayIntersection(100, 0, 0, 0, 200, 200), (gdi_point{0, -100}));
    EXPECT_EQ(ZpMath::EllipsePointInDirection(-1, 0, 0, 0, 200, 100), (gdi_point{-100, 0}));
    // Tangents: from outside two, on the circle the point twice, inside none.
    gdi_point t1{9, 9}, t2{9, 9};
    EXPECT_EQ(ZpMath::TangentPoints({0, 0}, {100, 0}, 50, t1, t2), 2);
    // Truncation shifts each coordinate by less than 1, so the point by less than 1.42, which the
    // tolerance of 1.5 covers.
    EXPECT_NEAR(ZpMath::Distance(t1.x, t1.y, 100, 0), 50, 1.5);
    EXPECT_EQ(t1.x, t2.x);
    // Holds exactly because truncation toward zero treats both signs alike.
    EXPECT_EQ(t1.y, -t2.y);
    // The point is 50 from the centre, within 0.0001 of the radius, so it counts as lying on the
    // circle.
    EXPECT_EQ(ZpMath::TangentPoints({50, 0}, {100, 0}, 50.00005, t1, t2), 1);
    EXPECT_EQ(t1, (gdi_point{50, 0}));
    EXPECT_EQ(t2, (gdi_point{50, 0}));
    // Reset to a known value to show that the call below writes neither point.
    t1 = t2 = {9, 9};
    EXPECT_EQ(ZpMath::TangentPoints({90, 0}, {100, 0}, 50, t1, t2), 0);
    EXPECT_EQ(t1, (gdi_point{9, 9}));
    EXPECT_TRUE(ZpThreeD::IsAngleInRange(300, 30, 10));
    EXPECT_TRUE(ZpThreeD::IsAngleInRange(10, 90, 45));
    EXPECT_FALSE(ZpThreeD::IsAngleInRange(10, 90, 100));
}

TEST(FigureMath, CurveBuilders) {
    const gdi_point pts[5] = {{0, 0}, {100, 300}, {300, 300}, {400, 0}, {500, 100}};
    std::vector<gdi_point> out;
    ASSERT_EQ(ZpMath::BezierPoints(pts, 4, out), 1);
    ASSERT_EQ(out.size(), 21u);
    EXPECT_EQ(out.front(), pts[0]);
    EXPECT_NEAR(out.back().x, 400, 1);
    EXPECT_NEAR(out.back().y, 0, 1);
    // Five points are padded to fill a second segment, and each segment adds 21 samples.
    EXPECT_EQ(ZpMath::BezierPoints(pts, 5, out), 1);
    EXPECT_EQ(out.size(), 42u);
    EXPECT_EQ(ZpMath::BezierPoints(pts, 1, out), 1);
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(ZpMath::InterpolateSpline(pts, 3, out), 1);
    ASSERT_EQ(out.size(), 61u);
    EXPECT_EQ(out.front(), pts[0]);
    EXPECT_NEAR(out.back().x, 300, 1);
    EXPECT_NEAR(out.back().y, 300, 1);
    // The spline passes through its middle point.
    bool through = false;
    // The middle point has the parameter 316.2 / 516.2, about 0.613, while the samples are 1/60
    // apart, so none lands on it and the nearest must do.
    for (auto p : out)
        through = through || ZpMath::Distance(p.x, p.y, 100, 300) < 3;
    EXPECT_TRUE(through);
    // out still holds the 61 points of the earlier call, so the check for emptiness shows that a
    // refusal clears it too.
    EXPECT_EQ(ZpMath::InterpolateSpline(pts, 2, out), 0);
    EXPECT_TRUE(out.empty());
    // A repeated point gives a chord of length zero, which the spline cannot use as a parameter
    // step.
    const gdi_point doubled[3] = {{0, 0}, {0, 0}, {5, 5}};
    EXPECT_EQ(ZpMath::InterpolateSpline(doubled, 3, out), 0);
}
