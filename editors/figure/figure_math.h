// The geometry of the figure editor: 3x3 transformation matrices with points
// as row vectors, directions and angles, division points, reflections,
// intersections, points on ellipses, tangents to circles, angle snapping and
// the two curve builders. Every figure carries ZpMath as a base so that the
// figures and tools call these as members; none of them keeps state.
//
// Coordinates are model units (0.01 mm). Every double that becomes a
// coordinate goes through zp_trunc: truncated toward zero, never rounded, a
// value that is not a number becomes 0 and values beyond kZpCoordinateLimit
// stay at the limit, so that no later sum or difference of a few
// coordinates leaves 32 bits whatever a file or an edit piles up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"

// The largest coordinate a computation gives (1.34 km in 0.01 mm).
constexpr int32_t kZpCoordinateLimit = int32_t(1) << 27;

// The widest drawing a worksheet gives a figure (the editor's area of at
// most 420 mm): a picture wider than it is never placed at its size, so
// what a picture draws beyond it from the page is never seen.
constexpr int32_t kZpWidestDrawing = 42000;

// The checked truncation of a double to a coordinate.
int32_t zp_trunc(double v);

// A 3x3 matrix of doubles, m[r][c]. A point (x, y) maps as the row vector
// (x, y, 1) x M: x' = m00 x + m10 y + m20, y' = m01 x + m11 y + m21. The
// translation sits in the third row; a product A x B applies A first.
struct ZpMatrix {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    bool operator==(const ZpMatrix&) const = default;
};

struct zp_dpoint {
    double x = 0;
    double y = 0;
};

struct ZpMath {
    // Matrices. Integer and single-precision arguments become doubles by way
    // of single-precision floats, as the figures' transforms always did.
    static ZpMatrix TranslationMatrix(int32_t dx, int32_t dy);
    static ZpMatrix ScalingMatrix(float sx, float sy);
    // x' = x cos a + y sin a, y' = -x sin a + y cos a: counterclockwise on the
    // page for a positive angle.
    static ZpMatrix RotationMatrix(float degrees);
    static void MultiplyMatrix(ZpMatrix& out, const ZpMatrix& a, const ZpMatrix& b);
    static ZpMatrix Multiply(const ZpMatrix& a, const ZpMatrix& b);
    // 0 and the inverse in out; 1 when |det| < 1e-8 (out untouched).
    static int InvertMatrix(const ZpMatrix& in, ZpMatrix& out);
    // The inverse, or the identity for a singular matrix.
    static ZpMatrix Inverse(const ZpMatrix& m);
    static zp_dpoint TransformPoint(const zp_dpoint& src, const ZpMatrix& m);

    // Directions and angles.
    // Radians in [0, 2pi) from +x toward +y (down the page).
    static double DirectionAngle(double x1, double y1, double x2, double y2);
    // Degrees in [0, 360) from +x toward -y (counterclockwise on the page);
    // the ceiling variant rounds up to a whole degree.
    static double AngleDegrees(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static double AngleDegreesCeil(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A point on the bisector of the rays A->B and C->D (C is A, the vertex).
    static gdi_point AngleBisectorPoint(gdi_point a, gdi_point b, gdi_point c, gdi_point d);
    // Turns (px, py) about (cx, cy) by radians toward +y.
    static void RotatePoint(double cx, double cy, double radians, double px, double py, double& out_x,
                            double& out_y);
    // The end point turned to the nearest of n directions around the start,
    // keeping the drag length.
    static gdi_point SnapToAngle(int n, gdi_point start, gdi_point end);

    // Points.
    static double Distance(double x1, double y1, double x2, double y2);
    static gdi_point DividePoint(gdi_point a, gdi_point b, int32_t m, int32_t n);
    static gdi_point ExternalDividePoint(gdi_point a, gdi_point b, int32_t m, int32_t n);
    static gdi_point Centroid(const gdi_point* points, int count);
    // Mirrors p in the line through p1 and p2, which passes through the origin.
    static void ReflectPoint(gdi_point p1, gdi_point p2, gdi_point& p);
    // The intersection of the lines p1p2 and p3p4; (0, 0) for parallel lines.
    static gdi_point LineIntersection(gdi_point p1, gdi_point p2, gdi_point p3, gdi_point p4);
    // A vector of length |len| in the direction of (dx, dy).
    static gdi_point ScaleToLength(double dx, double dy, double len);

    // Ellipses given by their bounding rectangle; results are vectors from
    // the centre.
    static gdi_point EllipsePointInDirection(double dx, double dy, int32_t left, int32_t top, int32_t right,
                                             int32_t bottom);
    static gdi_point EllipseRayIntersection(double px, double py, int32_t left, int32_t top, int32_t right,
                                            int32_t bottom);
    // Tangent points from e to the circle (c, r): 0 inside, 1 on it, 2 outside.
    static int TangentPoints(gdi_point e, gdi_point c, double r, gdi_point& t1, gdi_point& t2);

    // Curves. BezierPoints fills 21 points per cubic segment (the list padded
    // with its last point) and answers 1; InterpolateSpline fills the 20n + 1
    // points of the natural cubic spline through n points over their chord
    // lengths and answers 1, or 0 for two points.
    static int BezierPoints(const gdi_point* points, int count, std::vector<gdi_point>& out);
    static int InterpolateSpline(const gdi_point* points, int count, std::vector<gdi_point>& out);
};

// The base of the solid figures: one angle-range test.
struct ZpThreeD {
    virtual ~ZpThreeD() = default;
    // Whether the direction c lies on the arc from a to b (degrees,
    // counterclockwise, wrapping at 360).
    static bool IsAngleInRange(double a, double b, double c);
};
