/*
 * Works out figure geometry from the arguments alone, with no state shared between calls.
 * Trigonometric and real-valued work runs in double and becomes a coordinate through zp_trunc,
 * while division points and the centroid stay in 64-bit integers and end in clamp64.
 * DirectionAngle, which measures toward +y, supplies the angles for the bisector, the line
 * intersection and the tangents. The curve builders empty the caller's vector first, then fill it.
 */
#include "editors/figure/figure_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = 0.017453292519943295;
constexpr double kRadian = 57.29577951308232;

// Clamps while the value is still 64 bits wide, so a large quotient stops at the limit instead of
// wrapping in the narrowing cast.
int32_t clamp64(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, -kZpCoordinateLimit, kZpCoordinateLimit));
}

// The angle inside a quadrant, from the axis the quadrant starts at: the
// arctangent of the smaller over the larger component.
double inner_angle(double along, double across) {
    // Two equal points leave both components zero; without this test the next line would divide 0
    // by 0 and pass a NaN on to the callers.
    if (along == 0 && across == 0) return 0;
    // Dividing the smaller by the larger keeps the quotient at most 1 and the divisor nonzero. For
    // along 1 and across 2 it gives pi/2 - atan(0.5), about 1.107, which equals atan(2).
    return across <= along ? std::atan(across / along) : kPi / 2 - std::atan(along / across);
}

}  // namespace

int32_t zp_trunc(double v) {
    // A NaN compares false with both limits below and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(v)) return 0;
    // The limits come before the cast because converting a double outside the int32_t range is
    // undefined; infinities end here too.
    if (v >= kZpCoordinateLimit) return kZpCoordinateLimit;
    if (v <= -kZpCoordinateLimit) return -kZpCoordinateLimit;
    return int32_t(v);
}

// ---- matrices ----

ZpMatrix ZpMath::TranslationMatrix(int32_t dx, int32_t dy) {
    ZpMatrix r;
    // A float holds 24 significant bits, so a large shift may be rounded: 16777217 becomes
    // 16777216.
    r.m[2][0] = double(float(dx));
    r.m[2][1] = double(float(dy));
    return r;
}

ZpMatrix ZpMath::ScalingMatrix(float sx, float sy) {
    ZpMatrix r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    return r;
}

ZpMatrix ZpMath::RotationMatrix(float degrees) {
    double a = double(degrees) * kDegree;
    ZpMatrix r;
    r.m[0][0] = std::cos(a);
    r.m[0][1] = -std::sin(a);
    r.m[1][0] = std::sin(a);
    r.m[1][1] = std::cos(a);
    return r;
}

void ZpMath::MultiplyMatrix(ZpMatrix& out, const ZpMatrix& a, const ZpMatrix& b) {
    // The product is built in a local so that out may be the same matrix as a or b; writing into
    // out directly would overwrite factors still to be read.
    ZpMatrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    out = r;
}

ZpMatrix ZpMath::Multiply(const ZpMatrix& a, const ZpMatrix& b) {
    ZpMatrix r;
    MultiplyMatrix(r, a, b);
    return r;
}

int ZpMath::InvertMatrix(const ZpMatrix& in, ZpMatrix& out) {
    const auto& m = in.m;
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                 m[1][0] * (m[0][1] * m[2][2] - m[0][2] * m[2][1]) +
                 m[2][0] * (m[0][1] * m[1][2] - m[0][2] * m[1][1]);
    // Written as a negated >= so that a NaN determinant is refused too; a plain < would let it
    // through.
    if (!(std::fabs(det) >= 1e-8)) return 1;
    // out[r][c] is the cofactor of m[c][r] over the determinant.
    auto cof = [&](int r, int c) {
        // Picks the two rows that remain when row r is struck out: 0 leaves 1 and 2, 1 leaves 0
        // and 2, 2 leaves 0 and 1. The next line does the same for columns.
        int r0 = r == 0 ? 1 : 0, r1 = r == 2 ? 1 : 2;
        int c0 = c == 0 ? 1 : 0, c1 = c == 2 ? 1 : 2;
        double minor = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
        return ((r + c) % 2 ? -minor : minor);
    };
    ZpMatrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = cof(j, i) / det;
    // Assigned after the last read of m, which refers to in, so a matrix can be inverted in place.
    out = r;
    return 0;
}

ZpMatrix ZpMath::Inverse(const ZpMatrix& m) {
    ZpMatrix r;
    // The return code can be ignored: r starts as the identity and a singular matrix leaves it so.
    InvertMatrix(m, r);
    return r;
}

zp_dpoint ZpMath::TransformPoint(const zp_dpoint& p, const ZpMatrix& m) {
    // The third column of m is not read and nothing is divided by a third coordinate, so the
    // result holds for affine matrices, whose third column is (0, 0, 1).
    return {m.m[0][0] * p.x + m.m[1][0] * p.y + m.m[2][0], m.m[0][1] * p.x + m.m[1][1] * p.y + m.m[2][1]};
}

// ---- directions and angles ----

double ZpMath::DirectionAngle(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    double ax = std::fabs(dx), ay = std::fabs(dy);
    // Each quadrant adds its starting axis to the inner angle, and the arguments swap where that
    // axis is vertical. For (-1, 0) the second case gives pi/2 + inner_angle(0, 1) = pi.
    if (dx >= 0 && dy >= 0) return inner_angle(ax, ay);
    if (dx < 0 && dy >= 0) return kPi / 2 + inner_angle(ay, ax);
    if (dx < 0) return kPi + inner_angle(ax, ay);
    return 3 * kPi / 2 + inner_angle(ay, ax);
}

double ZpMath::AngleDegrees(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // y1 - y2 flips the downward y axis of the page. From (0, 0) to (10, 10) this is atan2(-10,
    // 10) = -45 degrees, which the next line turns into 315.
    double a = std::atan2(double(y1) - y2, double(x2) - x1) * kRadian;
    return a < 0 ? a + 360 : a;
}

double ZpMath::AngleDegreesCeil(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Can answer 360 where AngleDegrees stays just below it, so callers must accept both 0 and 360
    // for nearly the same direction.
    return std::ceil(AngleDegrees(x1, y1, x2, y2));
}

gdi_point ZpMath::AngleBisectorPoint(gdi_point a, gdi_point b, gdi_point c, gdi_point d) {
    double t = DirectionAngle(a.x, a.y, b.x, b.y);
    double m = DirectionAngle(c.x, c.y, d.x, d.y);
    // Takes the ray with the smaller angle and turns it toward +y by half the difference: rays at
    // 0 and pi/2 turn the first by pi/4. Both vectors start at a, so the angles fit them only when
    // c equals a.
    double vx = t > m ? double(d.x) - a.x : double(b.x) - a.x;
    double vy = t > m ? double(d.y) - a.y : double(b.y) - a.y;
    double r = std::fabs(t - m) / 2;
    return {zp_trunc(a.x + vx * std::cos(r) - vy * std::sin(r)), zp_trunc(a.y + vx * std::sin(r) + vy * std::cos(r))};
}

void ZpMath::RotatePoint(double cx, double cy, double a, double px, double py, double& out_x, double& out_y) {
    out_x = cx + (px - cx) * std::cos(a) - (py - cy) * std::sin(a);
    out_y = cy + (px - cx) * std::sin(a) + (py - cy) * std::cos(a);
}

gdi_point ZpMath::SnapToAngle(int n, gdi_point start, gdi_point end) {
    if (n <= 0) return end;
    double a = std::atan2(double(end.y) - start.y, double(end.x) - start.x);
    double g = Distance(start.x, start.y, end.x, end.y);
    double s = 2 * kPi / n, h = s / 2;
    // Pi is the answer when neither loop claims the angle. With n = 8 the loops cover 0, 45, 90
    // and 135 degrees on both sides, which leaves the directions around 180, where atan2 jumps
    // from pi to -pi.
    double o = kPi;
    for (int i = 0; i < n / 2; ++i)
        if (-i * s - h <= a && a < h - i * s) o = -i * s;
    for (int i = 0; i < n / 2; ++i)
        if (i * s - h <= a && a < i * s + h) o = i * s;
    return {zp_trunc(start.x + g * std::cos(o)), zp_trunc(start.y + g * std::sin(o))};
}

// ---- points ----

double ZpMath::Distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

gdi_point ZpMath::DividePoint(gdi_point a, gdi_point b, int32_t m, int32_t n) {
    int64_t d = int64_t(m) + n;
    // Opposite or zero weights have no division point, and the divisor below would be zero.
    if (d == 0) return a;
    // b weighs m and a weighs n, so 1:2 lies a third of the way from a. Integer division truncates
    // toward zero: 10 / 3 gives 3 and -10 / 3 gives -3.
    return {clamp64((int64_t(b.x) * m + int64_t(a.x) * n) / d), clamp64((int64_t(b.y) * m + int64_t(a.y) * n) / d)};
}

gdi_point ZpMath::ExternalDividePoint(gdi_point a, gdi_point b, int32_t m, int32_t n) {
    if (m == n) return {0, 0};
    int64_t d = int64_t(m) - n;
    return {clamp64((int64_t(b.x) * m - int64_t(a.x) * n) / d), clamp64((int64_t(b.y) * m - int64_t(a.y) * n) / d)};
}

gdi_point ZpMath::Centroid(const gdi_point* points, int count) {
    if (count <= 0) return {0, 0};
    int64_t sx = 0, sy = 0;
    for (int i = 0; i < count; ++i) {
        sx += points[i].x;
        sy += points[i].y;
    }
    // Averages the corner points, not the enclosed area.
    return {clamp64(sx / count), clamp64(sy / count)};
}

void ZpMath::ReflectPoint(gdi_point p1, gdi_point p2, gdi_point& p) {
    double fx, fy;
    if (p1.x == 0 || p2.x == 0) {
        fx = 0;
        fy = p.y;
    } else if (p1.y == 0 || p2.y == 0) {
        fx = p.x;
        fy = 0;
    } else {
        double k = (double(p1.y) - p2.y) / (double(p1.x) - p2.x);
        double c = p1.y - k * p1.x;
        // Foot of the perpendicular from p, where y = kx + c meets the line of slope -1/k through
        // p. For k = 1, c = 0 and p = (3, 7) it is (5, 5), and moving p by twice the way there
        // gives (7, 3).
        fx = (c - (p.y + p.x / k)) / (-1 / k - k);
        fy = k * fx + c;
    }
    p = {zp_trunc(p.x + double(zp_trunc(2 * (fx - p.x)))), zp_trunc(p.y + double(zp_trunc(2 * (fy - p.y))))};
}

gdi_point ZpMath::LineIntersection(gdi_point p1, gdi_point p2, gdi_point p3, gdi_point p4) {
    if (p1 == p3 || p1 == p4) return p1;
    if (p2 == p3 || p2 == p4) return p2;
    // Turns the plane about p1 until p1p2 lies on the x axis; p3p4 then crosses that line where
    // its turned y is zero, at distance t from p1. The crossing may lie outside both segments.
    double th = DirectionAngle(p1.x, p1.y, p2.x, p2.y);
    double c = std::cos(th), s = std::sin(th);
    auto turned = [&](gdi_point q, double& x, double& y) {
        x = c * (double(q.x) - p1.x) + s * (double(q.y) - p1.y);
        y = c * (double(q.y) - p1.y) - s * (double(q.x) - p1.x);
    };
    double x3, y3, x4, y4;
    turned(p3, x3, y3);
    turned(p4, x4, y4);
    if (y3 == y4) return {0, 0};
    double t = x3 + (x4 - x3) * (-y3) / (y4 - y3);
    return {zp_trunc(p1.x + t * c), zp_trunc(p1.y + t * s)};
}

gdi_point ZpMath::ScaleToLength(double dx, double dy, double len) {
    if (dx != 0) {
        double a = std::atan(dy / dx);
        // atan only covers the right half plane, so a negative length points the vector to the
        // left.
        if (dx < 0) len = -len;
        return {zp_trunc(len * std::cos(a)), zp_trunc(len * std::sin(a))};
    }
    double l = std::fabs(len);
    if (dy != 0) return {0, zp_trunc(dy < 0 ? -l : l)};
    return {zp_trunc(l), 0};
}

// ---- ellipses and circles ----

gdi_point ZpMath::EllipsePointInDirection(double dx, double dy, int32_t left, int32_t top, int32_t right,
                                          int32_t bottom) {
    double rx = std::fabs(double((int64_t(right) - left) / 2));
    double ry = std::fabs(double((int64_t(top) - bottom) / 2));
    if (dx != 0) {
        double a = std::atan(dy / dx);
        if (dx < 0) {
            rx = -rx;
            ry = -ry;
        }
        // The angle serves as the parameter of the ellipse, not as a polar angle: radii 100 and 50
        // with direction (1, 1) give (70, 35).
        return {zp_trunc(rx * std::cos(a)), zp_trunc(ry * std::sin(a))};
    }
    if (dy != 0) return {0, zp_trunc(dy < 0 ? -ry : ry)};
    return {zp_trunc(rx), 0};
}

gdi_point ZpMath::EllipseRayIntersection(double px, double py, int32_t left, int32_t top, int32_t right,
                                         int32_t bottom) {
    double rx = double((int64_t(right) - left) / 2);
    double ry = double((int64_t(bottom) - top) / 2);
    double cx = double(zp_trunc(left + rx)), cy = double(zp_trunc(top + ry));
    double a = px - cx;
    if (a == 0) return {0, zp_trunc(py >= cy ? ry : -ry)};
    double k = (py - cy) / a;
    // Puts y = kx into the ellipse equation and solves for x. Radii 100 and 50 with k = 1 give
    // 5000 / 111.8, about 44.7, and so (44, 44).
    double x = rx * ry / std::sqrt(std::fabs(k * k * rx * rx + ry * ry));
    if (a < 0) x = -x;
    return {zp_trunc(x), zp_trunc(k * x)};
}

int ZpMath::TangentPoints(gdi_point e, gdi_point c, double r, gdi_point& t1, gdi_point& t2) {
    double th = DirectionAngle(e.x, e.y, c.x, c.y);
    double d = std::sin(th) * (double(c.y) - e.y) + std::cos(th) * (double(c.x) - e.x);
    // Distances within 0.0001 of r count as on the circle. Past both tests d exceeds r, which
    // keeps r / d inside the domain of asin.
    if (r - 0.0001 > d) return 0;
    if (r + 0.0001 > d) {
        t1 = t2 = e;
        return 1;
    }
    // The radius meets the tangent at a right angle. With r = 50 and d = 100, phi is 30 degrees
    // and the tangent length l is 86.6.
    double phi = std::asin(r / d);
    double l = d * std::cos(phi);
    t1 = {zp_trunc(e.x + l * std::cos(th + phi)), zp_trunc(e.y + l * std::sin(th + phi))};
    t2 = {zp_trunc(e.x + l * std::cos(th - phi)), zp_trunc(e.y + l * std::sin(th - phi))};
    return 2;
}

// ---- curves ----

int ZpMath::BezierPoints(const gdi_point* points, int count, std::vector<gdi_point>& out) {
    out.clear();
    if (count <= 0) return 1;
    std::vector<gdi_point> p(points, points + count);
    int r = (count - 1) % 3;
    if (r == 1) p.insert(p.end(), 3, p.back());
    if (r == 2) p.insert(p.end(), 2, p.back());
    // Integer division drops the spare padding: 5 points grow to 8, and 7 / 3 gives two segments.
    // A single point gives none, so out stays empty.
    int segments = int((p.size() - 1) / 3);
    static constexpr double kCoefficients[4] = {1, 3, 3, 1};
    for (int k = 0; k < segments; ++k) {
        const gdi_point* q = &p[size_t(3 * k)];
        // The bound lies a little above 1 because repeated addition of 0.05 need not reach exactly
        // 1; the last sample would otherwise be at risk.
        for (double t = 0; t <= 1.001; t += 0.05) {
            double x = 0, y = 0;
            for (int i = 0; i < 4; ++i) {
                double w = kCoefficients[i] * std::pow(1 - t, 3 - i) * std::pow(t, i);
                // Each weighted term is truncated on its own, so a sample can differ from the
                // exact curve by a few units.
                x += double(zp_trunc(w * q[i].x));
                y += double(zp_trunc(w * q[i].y));
            }
            out.push_back({zp_trunc(x), zp_trunc(y)});
        }
    }
    return 1;
}

int ZpMath::InterpolateSpline(const gdi_point* points, int count, std::vector<gdi_point>& out) {
    out.clear();
    if (count < 3) return 0;
    size_t n = size_t(count);
    std::vector<double> t(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        t[i] = t[i - 1] + Distance(points[i].x, points[i].y, points[i - 1].x, points[i - 1].y);
    double total = t[n - 1];
    // Must run before the divisions by total and by h, both of which it keeps above zero.
    for (size_t i = 1; i < n; ++i)
        if (!(t[i] > t[i - 1])) return 0;  // two equal points in a row: no parameter
    for (double& v : t)
        v /= total;
    std::vector<double> h(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        h[i] = t[i + 1] - t[i];

    // One sixth of the second derivative at each point, for one coordinate.
    auto solve = [&](auto value, std::vector<double>& s, std::vector<double>& sigma) {
        s.assign(n - 1, 0);
        for (size_t i = 0; i + 1 < n; ++i)
            s[i] = (value(i + 1) - value(i)) / h[i];
        // Both end values stay 0, which is the natural end condition; only the inner ones are
        // solved for.
        sigma.assign(n, 0);
        size_t m = n - 2;  // unknowns sigma[1] .. sigma[n-2]
        std::vector<double> diag(m), upper(m), rhs(m);
        for (size_t k = 0; k < m; ++k) {
            size_t i = k + 1;
            diag[k] = 2 * (h[i - 1] + h[i]);
            upper[k] = h[i];
            rhs[k] = s[i] - s[i - 1];
        }
        // Forward elimination of a tridiagonal system, with h[k] as the entry left of the
        // diagonal. No pivoting is needed, as each diagonal entry outweighs its neighbours.
        for (size_t k = 1; k < m; ++k) {
            double f = h[k] / diag[k - 1];
            diag[k] -= f * upper[k - 1];
            rhs[k] -= f * rhs[k - 1];
        }
        for (size_t k = m; k-- > 0;) {
            double next = k + 1 < m ? sigma[k + 2] : 0;
            sigma[k + 1] = (rhs[k] - upper[k] * next) / diag[k];
        }
    };
    std::vector<double> sx, sgx, sy, sgy;
    solve([&](size_t i) { return double(points[i].x); }, sx, sgx);
    solve([&](size_t i) { return double(points[i].y); }, sy, sgy);

    size_t samples = 20 * n;
    double step = 1.0 / double(samples);
    out.reserve(samples + 1);
    for (size_t j = 0; j <= samples; ++j) {
        double u = double(j) * step;
        size_t i = size_t(std::lower_bound(t.begin(), t.end(), u) - t.begin());
        // Chooses the interval that ends at or after u and keeps i + 1 a valid index even if u
        // rounds past the last parameter. With t = {0, 0.4, 1}, u = 0.5 gives i = 1 and d = 0.1.
        i = i == 0 ? 0 : std::min(i - 1, n - 2);
        double d = u - t[i];
        auto eval = [&](double v, const std::vector<double>& s, const std::vector<double>& sg) {
            // At d = 0 this is v, and at d = h[i] the sigma terms cancel and leave v + h[i] *
            // s[i], the next point.
            return v + d * (s[i] - h[i] * (2 * sg[i] + sg[i + 1])) + 3 * sg[i] * d * d +
                   ((sg[i + 1] - sg[i]) / h[i]) * d * d * d;
        };
        out.push_back({zp_trunc(eval(points[i].x, sx, sgx)), zp_trunc(eval(points[i].y, sy, sgy))});
    }
    return 1;
}

bool ZpThreeD::IsAngleInRange(double a, double b, double c) {
    // Unwraps an arc that passes 360: for a = 300, b = 30 and c = 10, b becomes 390 and c 370,
    // which is inside. Both ends belong to the arc.
    if (a > b) b += 360;
    if (b > 360 && a > c) c += 360;
    return a <= c && c <= b;
}
