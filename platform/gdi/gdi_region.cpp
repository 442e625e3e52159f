#include "platform/gdi/gdi_region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool region_op(bool in_a, bool in_b, int mode) {
    switch (mode) {
        case GDI_RGN_AND:
            return in_a && in_b;
        case GDI_RGN_OR:
            return in_a || in_b;
        case GDI_RGN_XOR:
            return in_a != in_b;
        case GDI_RGN_DIFF:
            return in_a && !in_b;
        default:
            return in_a;
    }
}

// Combines two sorted span lists by a boolean operation on coverage, in one
// walk along both: at each edge of either the coverage after it decides
// whether a span opens or closes there.
void combine_spans(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int mode,
                   std::vector<int32_t>& out) {
    out.clear();
    std::size_t i = 0, j = 0;
    bool open = false;
    int32_t x = 0;
    while (i < a.size() || j < b.size()) {
        x = j >= b.size() || (i < a.size() && a[i] <= b[j]) ? a[i] : b[j];
        while (i < a.size() && a[i] == x)
            ++i;
        while (j < b.size() && b[j] == x)
            ++j;
        // An odd count of edges up to x: x lies inside.
        const bool in = region_op((i & 1) != 0, (j & 1) != 0, mode);
        if (in != open) {
            out.push_back(x);
            open = in;
        }
    }
    if (open) out.push_back(x);
}

// The band edges of a region from the band first to the band end, in
// order: each band's top and bottom.
struct band_edges {
    const std::vector<gdi_region::band>& bands;
    std::size_t band, end;
    bool at_bottom = false;
    bool done() const { return band >= end; }
    int32_t value() const { return at_bottom ? bands[band].bottom : bands[band].top; }
    void next() {
        if (at_bottom) ++band;
        at_bottom = !at_bottom;
    }
};

// The spans of the band that covers row y, or none.
const std::vector<int32_t>* spans_at(const std::vector<gdi_region::band>& bands, int32_t y) {
    auto it = std::upper_bound(bands.begin(), bands.end(), y,
                               [](int32_t v, const gdi_region::band& b) { return v < b.bottom; });
    if (it == bands.end() || it->top > y) return nullptr;
    return &it->spans;
}

constexpr size_t kMaxLooseRects = 20000;

// The pieces of the innermost gdi_region_window living on this thread.
thread_local const std::vector<gdi_rect>* t_region_window = nullptr;

// Spans cut to [left, right).
void clip_spans(std::vector<int32_t>& spans, int32_t left, int32_t right) {
    std::vector<int32_t> out;
    for (size_t i = 0; i + 1 < spans.size(); i += 2) {
        const int32_t l = std::max(spans[i], left), r = std::min(spans[i + 1], right);
        if (l < r) {
            out.push_back(l);
            out.push_back(r);
        }
    }
    spans.swap(out);
}

}  // namespace

gdi_region_window::gdi_region_window(const gdi_rect& window) : outer_(t_region_window) {
    if (!window.empty()) pieces_.push_back(window);
    t_region_window = &pieces_;
}

gdi_region_window::gdi_region_window(std::span<const gdi_rect> pieces) : outer_(t_region_window) {
    for (const gdi_rect& r : pieces)
        if (!r.empty()) pieces_.push_back(r);
    t_region_window = &pieces_;
}

gdi_region_window::~gdi_region_window() {
    t_region_window = outer_;
}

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

namespace {

// Walks the slabs between successive band edges of either region, from the
// top, calling each(top, bottom, a's spans there or null, b's or null) and
// stopping when it answers true (which the walk then answers). Rows where
// a has no band are walked only when all_rows says so.
template <typename F>
bool for_each_slab(const gdi_region& a, const gdi_region& b, bool all_rows, F&& each) {
    const std::vector<gdi_region::band>& ab = a.bands();
    const std::vector<gdi_region::band>& bb = b.bands();
    std::size_t b_first = 0, b_end = bb.size();
    if (!all_rows) {
        if (ab.empty()) return false;
        const int32_t top = ab.front().top, bottom = ab.back().bottom;
        b_first = std::size_t(std::lower_bound(bb.begin(), bb.end(), top,
                                               [](const gdi_region::band& x, int32_t y) { return x.bottom <= y; }) -
                              bb.begin());
        b_end = std::size_t(std::lower_bound(bb.begin() + std::ptrdiff_t(b_first), bb.end(), bottom,
                                             [](const gdi_region::band& x, int32_t y) { return x.top < y; }) -
                            bb.begin());
    }
    band_edges ea{ab, 0, ab.size()}, eb{bb, b_first, b_end};
    std::size_t ia = 0, ib = b_first;
    bool have_y = false;
    int32_t y = 0;
    while (!ea.done() || !eb.done()) {
        const int32_t next = eb.done() || (!ea.done() && ea.value() <= eb.value()) ? ea.value() : eb.value();
        while (!ea.done() && ea.value() == next)
            ea.next();
        while (!eb.done() && eb.value() == next)
            eb.next();
        if (have_y) {
            while (ia < ab.size() && ab[ia].bottom <= y)
                ++ia;
            while (ib < b_end && bb[ib].bottom <= y)
                ++ib;
            const std::vector<int32_t>* sa = ia < ab.size() && ab[ia].top <= y ? &ab[ia].spans : nullptr;
            const std::vector<int32_t>* sb = ib < b_end && bb[ib].top <= y ? &bb[ib].spans : nullptr;
            if ((sa || sb) && each(y, next, sa, sb)) return true;
        }
        y = next;
        have_y = true;
    }
    return false;
}

// Whether two span lists share a unit.
bool spans_meet(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    std::size_t i = 0, j = 0;
    while (i + 1 < a.size() && j + 1 < b.size()) {
        if (a[i + 1] <= b[j])
            i += 2;
        else if (b[j + 1] <= a[i])
            j += 2;
        else
            return true;
    }
    return false;
}

// Whether every span of inner lies inside a span of outer (spans of a
// region never touch, so inside one of them).
bool spans_cover(const std::vector<int32_t>& outer, const std::vector<int32_t>& inner) {
    std::size_t k = 0;
    for (std::size_t j = 0; j + 1 < inner.size(); j += 2) {
        while (k + 1 < outer.size() && outer[k + 1] <= inner[j])
            k += 2;
        if (k + 1 >= outer.size() || outer[k] > inner[j] || outer[k + 1] < inner[j + 1]) return false;
    }
    return true;
}

}  // namespace

gdi_region gdi_region_combine(const gdi_region& a, const gdi_region& b, int mode) {
    if (mode == GDI_RGN_COPY) return a;
    if ((mode == GDI_RGN_AND || mode == GDI_RGN_DIFF) && a.empty()) return {};
    if (mode == GDI_RGN_AND && b.empty()) return {};
    if (mode == GDI_RGN_DIFF && b.empty()) return a;
    static const std::vector<int32_t> none;
    std::vector<gdi_region::band> out;
    std::vector<int32_t> spans;
    // What lies outside a's rows is nothing of its intersection and of a
    // without b.
    for_each_slab(a, b, mode != GDI_RGN_AND && mode != GDI_RGN_DIFF,
                  [&](int32_t top, int32_t bottom, const std::vector<int32_t>* sa, const std::vector<int32_t>* sb) {
                      combine_spans(sa ? *sa : none, sb ? *sb : none, mode, spans);
                      if (spans.empty()) return false;
                      if (!out.empty() && out.back().bottom == top && out.back().spans == spans)
                          out.back().bottom = bottom;
                      else
                          out.push_back({top, bottom, spans});
                      return false;
                  });
    return gdi_region::from_bands(std::move(out));
}

bool gdi_region_meets(const gdi_region& a, const gdi_region& b) {
    return for_each_slab(a, b, false, [](int32_t, int32_t, const std::vector<int32_t>* sa,
                                         const std::vector<int32_t>* sb) { return sa && sb && spans_meet(*sa, *sb); });
}

bool gdi_region_covers(const gdi_region& a, const gdi_region& b) {
    static const std::vector<int32_t> none;
    // A unit of b outside a stops the walk along b's rows.
    return !for_each_slab(b, a, false, [](int32_t, int32_t, const std::vector<int32_t>* sb,
                                          const std::vector<int32_t>* sa) {
        return sb && !spans_cover(sa ? *sa : none, *sb);
    });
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
    // Inside a window only its rows are built, and each row's spans are cut
    // to the columns of its piece.
    const std::vector<gdi_rect>* window = t_region_window;
    if (window) {
        if (window->empty()) return {};
        lo = std::max(lo, double(window->front().top));
        hi = std::min(hi, double(window->back().bottom));
        if (lo >= hi) return {};
    }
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
    // Whether, on every row from first to end, every edge crossing the rows
    // crosses them left or right of the piece and at least a unit away: each
    // row's spans cut to the piece are then the first row's.
    auto beside_piece = [&](double first, double end, const gdi_rect& piece) {
        const double top = first + 0.5, bottom = end - 0.5;
        for (const auto& e : active) {
            const bool at_top = e.y0 <= top && top < e.y1, at_bottom = e.y0 <= bottom && bottom < e.y1;
            if (at_top != at_bottom) return false;
            if (!at_top) continue;
            const double xt = e.x0 + (top - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            const double xb = e.x0 + (bottom - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            const bool left = std::max(xt, xb) <= double(piece.left) - 1;
            const bool right = std::min(xt, xb) >= double(piece.right) + 1;
            if (!left && !right) return false;
        }
        return true;
    };
    auto add_band = [&](int32_t top, int32_t bottom, const std::vector<int32_t>& spans) {
        if (spans.empty()) return;
        if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans)
            bands.back().bottom = bottom;
        else
            bands.push_back({top, bottom, spans});
    };
    // The rows from first to end, cut to the piece when there is one.
    std::vector<int32_t> spans;
    auto build_rows = [&](double first, double end, const gdi_rect* piece) {
        bool upright = false;
        row_spans(first + 0.5, spans, upright);
        if (piece) clip_spans(spans, piece->left, piece->right);
        if (upright || (piece && beside_piece(first, end, *piece))) {
            add_band(int32_t(first), int32_t(end), spans);
            return;
        }
        for (double row = first; row < end; row += 1) {
            if (row > first) {
                row_spans(row + 0.5, spans, upright);
                if (piece) clip_spans(spans, piece->left, piece->right);
            }
            add_band(int32_t(row), int32_t(row) + 1, spans);
        }
    };
    std::size_t next_piece = 0;
    for (size_t s = 0; s + 1 < stops.size(); ++s) {
        double first = stops[s], end = stops[s + 1];
        active.clear();
        for (const auto& e : edges)
            if (e.y0 <= end && e.y1 > first) active.push_back(e);
        if (!window) {
            build_rows(first, end, nullptr);
            continue;
        }
        while (next_piece < window->size() && (*window)[next_piece].bottom <= first)
            ++next_piece;
        for (std::size_t k = next_piece; k < window->size() && (*window)[k].top < end; ++k) {
            const gdi_rect& piece = (*window)[k];
            build_rows(std::max(first, double(piece.top)), std::min(end, double(piece.bottom)), &piece);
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
