#include "platform/gdi/gdi_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Number of pieces for a turn of `sweep` radians on a radius r.
int piece_count(double r, double sweep, double tolerance) {
    if (!(r > 0) || !std::isfinite(r)) return 1;
    double t = std::clamp(tolerance, 1e-3, r);
    double step = 2 * std::acos(1 - t / r);
    if (!(step > 0)) step = 0.1;
    double n = std::ceil(std::fabs(sweep) / step);
    return int(std::clamp(n, 4.0, 4096.0));
}

double radial_angle(const gdi_rectf& b, gdi_pointf p) {
    double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    double rx = b.width() / 2, ry = b.height() / 2;
    double dx = rx > 0 ? (p.x - cx) / rx : 0, dy = ry > 0 ? (p.y - cy) / ry : 0;
    // The page's y axis points down: counterclockwise is toward smaller y.
    return std::atan2(-dy, dx);
}

void append_arc(const gdi_rectf& b, double from, double sweep, double tolerance, bool first,
                std::vector<gdi_pointf>& out) {
    double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    double rx = b.width() / 2, ry = b.height() / 2;
    int n = piece_count(std::max(rx, ry), sweep, tolerance);
    for (int i = first ? 0 : 1; i <= n; ++i) {
        double a = from + sweep * i / n;
        out.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
}

}  // namespace

gdi_rectf gdi_normalized(const gdi_rectf& box) {
    return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
            std::max(box.top, box.bottom)};
}

std::vector<gdi_pointf> gdi_ellipse_points(const gdi_rectf& box, double tolerance) {
    std::vector<gdi_pointf> out;
    append_arc(gdi_normalized(box), 0, 2 * std::numbers::pi, tolerance, true, out);
    out.pop_back();
    return out;
}

std::vector<gdi_pointf> gdi_arc_points(const gdi_rectf& box, gdi_pointf start, gdi_pointf end,
                                       double tolerance) {
    gdi_rectf b = gdi_normalized(box);
    double a0 = radial_angle(b, start), a1 = radial_angle(b, end);
    double sweep = a1 - a0;
    while (sweep <= 1e-12)
        sweep += 2 * std::numbers::pi;
    std::vector<gdi_pointf> out;
    append_arc(b, a0, sweep, tolerance, true, out);
    return out;
}

std::vector<gdi_pointf> gdi_round_rect_points(const gdi_rectf& box, double ellipse_w, double ellipse_h,
                                              double tolerance) {
    gdi_rectf b = gdi_normalized(box);
    double ew = std::min(std::fabs(ellipse_w), b.width()), eh = std::min(std::fabs(ellipse_h), b.height());
    std::vector<gdi_pointf> out;
    if (ew <= 0 || eh <= 0) {
        out = {{b.right, b.top}, {b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}};
        return out;
    }
    const double q = std::numbers::pi / 2;
    // Corners counterclockwise from the top right.
    append_arc({b.right - ew, b.top, b.right, b.top + eh}, 0, q, tolerance, true, out);
    append_arc({b.left, b.top, b.left + ew, b.top + eh}, q, q, tolerance, true, out);
    append_arc({b.left, b.bottom - eh, b.left + ew, b.bottom}, 2 * q, q, tolerance, true, out);
    append_arc({b.right - ew, b.bottom - eh, b.right, b.bottom}, 3 * q, q, tolerance, true, out);
    return out;
}

void gdi_bezier_points(gdi_pointf p0, gdi_pointf p1, gdi_pointf p2, gdi_pointf p3, double tolerance,
                       std::vector<gdi_pointf>& out) {
    // The control polygon's length bounds the curve's; pieces of about
    // sqrt(tolerance)-sized turns keep the error below the tolerance.
    auto dist = [](gdi_pointf a, gdi_pointf b) { return std::hypot(b.x - a.x, b.y - a.y); };
    double len = dist(p0, p1) + dist(p1, p2) + dist(p2, p3);
    double t = std::max(tolerance, 1e-3);
    int n = std::isfinite(len) ? int(std::clamp(std::ceil(std::sqrt(len / t)), 1.0, 1024.0)) : 1;
    for (int i = 1; i <= n; ++i) {
        double u = double(i) / n, v = 1 - u;
        double a = v * v * v, b = 3 * v * v * u, c = 3 * v * u * u, d = u * u * u;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}
