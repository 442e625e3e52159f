#include "platform/gdi/gdi_region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Combines two sorted span lists by a boolean operation on coverage.
std::vector<int32_t> combine_spans(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int mode) {
    std::vector<int32_t> xs;
    xs.reserve(a.size() + b.size());
    xs.insert(xs.end(), a.begin(), a.end());
    xs.insert(xs.end(), b.begin(), b.end());
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    auto inside = [](const std::vector<int32_t>& s, int32_t x) {
        // x lies in [s[2k], s[2k+1]) for some k.
        auto it = std::upper_bound(s.begin(), s.end(), x);
        return ((it - s.begin()) & 1) != 0;
    };
    std::vector<int32_t> out;
    bool open = false;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        bool ia = inside(a, xs[i]);
        bool ib = inside(b, xs[i]);
        bool in = false;
        switch (mode) {
            case GDI_RGN_AND:
                in = ia && ib;
                break;
            case GDI_RGN_OR:
                in = ia || ib;
                break;
            case GDI_RGN_XOR:
                in = ia != ib;
                break;
            case GDI_RGN_DIFF:
                in = ia && !ib;
                break;
            default:
                in = ia;
                break;
        }
        if (in != open) {
            out.push_back(xs[i]);
            open = in;
        }
    }
    if (open) out.push_back(xs.back());
    return out;
}

// The spans of the band that covers row y, or none.
const std::vector<int32_t>* spans_at(const std::vector<gdi_region::band>& bands, int32_t y) {
    auto it = std::upper_bound(bands.begin(), bands.end(), y,
                               [](int32_t v, const gdi_region::band& b) { return v < b.bottom; });
    if (it == bands.end() || it->top > y) return nullptr;
    return &it->spans;
}

constexpr size_t kMaxLooseRects = 20000;

}  // namespace

gdi_region::gdi_region(const gdi_rect& r) {
    if (!r.empty()) bands_.push_back({r.top, r.bottom, {r.left, r.right}});
}

gdi_region gdi_region::from_bands(std::vector<band> bands) {
    gdi_region r;
    for (auto& b : bands) {
        if (b.spans.empty() || b.bottom <= b.top) continue;
        if (!r.bands_.empty() && r.bands_.back().bottom == b.top && r.bands_.back().spans == b.spans) {
            r.bands_.back().bottom = b.bottom;
        } else {
            r.bands_.push_back(std::move(b));
        }
    }
    return r;
}

gdi_region gdi_region::from_rects(std::span<const gdi_rect> rects) {
    // Region data as regions store it (bands from the top, rectangles from
    // the left, nothing overlapping) is taken as it stands.
    std::vector<band> banded;
    bool in_order = true;
    for (const auto& r : rects) {
        if (r.empty()) continue;
        if (!banded.empty() && banded.back().top == r.top && banded.back().bottom == r.bottom) {
            if (r.left < banded.back().spans.back()) {
                in_order = false;
                break;
            }
            if (r.left == banded.back().spans.back())
                banded.back().spans.back() = r.right;
            else {
                banded.back().spans.push_back(r.left);
                banded.back().spans.push_back(r.right);
            }
        } else if (banded.empty() || r.top >= banded.back().bottom) {
            banded.push_back({r.top, r.bottom, {r.left, r.right}});
        } else {
            in_order = false;
            break;
        }
    }
    if (in_order) return from_bands(std::move(banded));
    // Any other rectangles: a sweep whose work grows with the rectangles
    // that overlap, so very many of them in no order are refused (empty).
    if (rects.size() > kMaxLooseRects) return {};

    std::vector<gdi_rect> rs;
    std::vector<int32_t> ys;
    for (const auto& r : rects) {
        if (r.empty()) continue;
        rs.push_back(r);
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::sort(rs.begin(), rs.end(), [](const gdi_rect& a, const gdi_rect& b) { return a.top < b.top; });
    // Sweep down the slabs between the edges, keeping the rectangles that
    // cover the current slab.
    std::vector<band> bands;
    std::vector<const gdi_rect*> active;
    std::vector<std::pair<int32_t, int32_t>> spans;
    size_t next = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int32_t top = ys[i], bottom = ys[i + 1];
        while (next < rs.size() && rs[next].top <= top)
            active.push_back(&rs[next++]);
        std::erase_if(active, [top](const gdi_rect* r) { return r->bottom <= top; });
        spans.clear();
        for (const gdi_rect* r : active)
            spans.push_back({r->left, r->right});
        std::sort(spans.begin(), spans.end());
        band b{top, bottom, {}};
        for (auto [l, r] : spans) {
            if (!b.spans.empty() && l <= b.spans.back())
                b.spans.back() = std::max(b.spans.back(), r);
            else {
                b.spans.push_back(l);
                b.spans.push_back(r);
            }
        }
        if (!b.spans.empty()) bands.push_back(std::move(b));
    }
    return from_bands(std::move(bands));
}

gdi_rect gdi_region::bounding_box() const {
    if (bands_.empty()) return {};
    gdi_rect r{std::numeric_limits<int32_t>::max(), bands_.front().top, std::numeric_limits<int32_t>::min(),
               bands_.back().bottom};
    for (const auto& b : bands_) {
        r.left = std::min(r.left, b.spans.front());
        r.right = std::max(r.right, b.spans.back());
    }
    return r;
}

bool gdi_region::contains(int32_t x, int32_t y) const {
    const auto* s = spans_at(bands_, y);
    if (!s) return false;
    auto it = std::upper_bound(s->begin(), s->end(), x);
    return ((it - s->begin()) & 1) != 0;
}

std::vector<gdi_rect> gdi_region::rects() const {
    std::vector<gdi_rect> out;
    for (const auto& b : bands_)
        for (size_t i = 0; i + 1 < b.spans.size(); i += 2)
            out.push_back({b.spans[i], b.top, b.spans[i + 1], b.bottom});
    return out;
}

void gdi_region::offset(int32_t dx, int32_t dy) {
    for (auto& b : bands_) {
        b.top += dy;
        b.bottom += dy;
        for (auto& x : b.spans)
            x += dx;
    }
}

gdi_region gdi_region_combine(const gdi_region& a, const gdi_region& b, int mode) {
    if (mode == GDI_RGN_COPY) return a;
    std::vector<int32_t> ys;
    for (const auto* r : {&a, &b})
        for (const auto& band : r->bands()) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    static const std::vector<int32_t> none;
    std::vector<gdi_region::band> out;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const auto* sa = spans_at(a.bands(), ys[i]);
        const auto* sb = spans_at(b.bands(), ys[i]);
        auto spans = combine_spans(sa ? *sa : none, sb ? *sb : none, mode);
        if (!spans.empty()) out.push_back({ys[i], ys[i + 1], std::move(spans)});
    }
    return gdi_region::from_bands(std::move(out));
}

gdi_region gdi_region_from_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode) {
    struct edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<edge> edges;
    double ymin = std::numeric_limits<double>::max(), ymax = std::numeric_limits<double>::lowest();
    for (const auto& poly : polygons) {
        size_t n = poly.size();
        if (n < 3) continue;
        for (size_t i = 0; i < n; ++i) {
            gdi_pointf p = poly[i], q = poly[(i + 1) % n];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
                return {};
            if (p.y == q.y) continue;
            if (p.y < q.y)
                edges.push_back({p.x, p.y, q.x, q.y, 1});
            else
                edges.push_back({q.x, q.y, p.x, p.y, -1});
            ymin = std::min({ymin, p.y, q.y});
            ymax = std::max({ymax, p.y, q.y});
        }
    }
    if (edges.empty()) return {};
    // Rows whose centre lies between the extremes, within 2^24 units of the
    // origin (far beyond any page, and a bound on the work).
    constexpr double limit = double(1 << 24);
    auto to_unit = [limit](double x) { return int32_t(std::clamp(std::ceil(x - 0.5), -limit, limit)); };
    double lo = std::max(std::ceil(ymin - 0.5), -limit);
    double hi = std::min(std::ceil(ymax - 0.5), limit);
    // Between two vertex heights the crossing edges stay the same: when they
    // are all upright, one band covers all the rows there.
    std::vector<double> stops;
    for (const auto& e : edges) {
        stops.push_back(std::clamp(std::ceil(e.y0 - 0.5), lo, hi));
        stops.push_back(std::clamp(std::ceil(e.y1 - 0.5), lo, hi));
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    std::vector<gdi_region::band> bands;
    std::vector<std::pair<double, int>> xs;
    // The edges that may cross a row between two stops, gathered once for
    // the rows there.
    std::vector<edge> active;
    auto row_spans = [&](double yc, std::vector<int32_t>& spans, bool& upright) {
        xs.clear();
        upright = true;
        for (const auto& e : active)
            if (e.y0 <= yc && yc < e.y1) {
                xs.push_back({e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
                upright = upright && e.x0 == e.x1;
            }
        std::sort(xs.begin(), xs.end());
        spans.clear();
        int winding = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].second;
            bool in = fill_mode == GDI_WINDING ? winding != 0 : (i % 2) == 0;
            if (!in) continue;
            int32_t left = to_unit(xs[i].first), right = to_unit(xs[i + 1].first);
            if (right <= left) continue;
            if (!spans.empty() && spans.back() >= left)
                spans.back() = std::max(spans.back(), right);
            else {
                spans.push_back(left);
                spans.push_back(right);
            }
        }
    };
    std::vector<int32_t> spans;
    for (size_t s = 0; s + 1 < stops.size(); ++s) {
        double first = stops[s], end = stops[s + 1];
        active.clear();
        for (const auto& e : edges)
            if (e.y0 <= end && e.y1 > first) active.push_back(e);
        bool upright = false;
        row_spans(first + 0.5, spans, upright);
        if (upright) {
            if (!spans.empty()) bands.push_back({int32_t(first), int32_t(end), spans});
            continue;
        }
        for (double row = first; row < end; row += 1) {
            if (row > first) row_spans(row + 0.5, spans, upright);
            if (!spans.empty()) bands.push_back({int32_t(row), int32_t(row) + 1, spans});
        }
    }
    return gdi_region::from_bands(std::move(bands));
}

gdi_region gdi_region_from_polygon(std::span<const gdi_point> points, int fill_mode) {
    std::vector<gdi_pointf> poly;
    poly.reserve(points.size());
    for (auto p : points)
        poly.push_back({double(p.x), double(p.y)});
    std::vector<std::vector<gdi_pointf>> polys{std::move(poly)};
    return gdi_region_from_polygons(polys, fill_mode);
}
