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
void combine_spans(std::span<const int32_t> a, std::span<const int32_t> b, int mode,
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
    const gdi_region& region;
    std::size_t band, end;
    bool at_bottom = false;
    bool done() const { return band >= end; }
    int32_t value() const {
        const gdi_region::band_view b = region.band_at(band);
        return at_bottom ? b.bottom : b.top;
    }
    void next() {
        if (at_bottom) ++band;
        at_bottom = !at_bottom;
    }
};

// The first band of a region that ends below row y (the band count when none).
std::size_t first_band_below(const gdi_region& r, int32_t y) {
    std::size_t lo = 0, hi = r.bands().size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (r.band_at(mid).bottom <= y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

constexpr size_t kMaxLooseRects = 20000;

// The pieces of the innermost gdi_region_window living on this thread.
thread_local const std::vector<gdi_rect>* t_region_window = nullptr;
// The rows the polygon regions built on this thread have scanned.
thread_local uint64_t t_rows_scanned = 0;

// Spans cut to [left, right), in place.
void clip_spans(std::vector<int32_t>& spans, int32_t left, int32_t right) {
    std::size_t out = 0;
    for (std::size_t i = 0; i + 1 < spans.size(); i += 2) {
        const int32_t l = std::max(spans[i], left), r = std::min(spans[i + 1], right);
        if (l < r) {
            spans[out++] = l;
            spans[out++] = r;
        }
    }
    spans.resize(out);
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
    if (!r.empty()) {
        const int32_t spans[2] = {r.left, r.right};
        append_band(r.top, r.bottom, spans);
    }
}

void gdi_region::append_band(int32_t top, int32_t bottom, std::span<const int32_t> spans) {
    if (spans.empty() || bottom <= top) return;
    if (!rows_.empty()) {
        row& last = rows_.back();
        if (top < last.bottom) return;
        if (last.bottom == top && last.count == spans.size() &&
            std::equal(spans.begin(), spans.end(), spans_.begin() + last.first)) {
            last.bottom = bottom;
            return;
        }
    }
    rows_.push_back({top, bottom, uint32_t(spans_.size()), uint32_t(spans.size())});
    spans_.insert(spans_.end(), spans.begin(), spans.end());
}

void gdi_region::append_bands(const gdi_region& other, std::size_t from, std::size_t to) {
    if (from >= to) return;
    // The first may join the last band here; the others are as they stand
    // in a region already.
    const band_view first = other.band_at(from);
    append_band(first.top, first.bottom, first.spans);
    if (++from >= to) return;
    const uint32_t start = other.rows_[from].first;
    const uint32_t stop = other.rows_[to - 1].first + other.rows_[to - 1].count;
    const int64_t shift = int64_t(spans_.size()) - int64_t(start);
    for (std::size_t i = from; i < to; ++i) {
        row r = other.rows_[i];
        r.first = uint32_t(int64_t(r.first) + shift);
        rows_.push_back(r);
    }
    spans_.insert(spans_.end(), other.spans_.begin() + start, other.spans_.begin() + stop);
}

gdi_region gdi_region::from_bands(std::vector<band> bands) {
    gdi_region r;
    for (const auto& b : bands)
        r.append_band(b.top, b.bottom, b.spans);
    return r;
}

gdi_region gdi_region::from_rects(std::span<const gdi_rect> rects) {
    // Region data as regions store it (bands from the top, rectangles from
    // the left, nothing overlapping) is taken as it stands.
    gdi_region ordered;
    std::vector<int32_t> spans;
    int32_t top = 0, bottom = 0;
    bool in_order = true, open = false;
    for (const auto& r : rects) {
        if (r.empty()) continue;
        if (open && top == r.top && bottom == r.bottom) {
            if (r.left < spans.back()) {
                in_order = false;
                break;
            }
            if (r.left == spans.back())
                spans.back() = r.right;
            else {
                spans.push_back(r.left);
                spans.push_back(r.right);
            }
        } else if (!open || r.top >= bottom) {
            if (open) ordered.append_band(top, bottom, spans);
            top = r.top;
            bottom = r.bottom;
            spans.assign({r.left, r.right});
            open = true;
        } else {
            in_order = false;
            break;
        }
    }
    if (in_order) {
        if (open) ordered.append_band(top, bottom, spans);
        return ordered;
    }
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
    gdi_region out;
    std::vector<const gdi_rect*> active;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    size_t next = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int32_t slab_top = ys[i], slab_bottom = ys[i + 1];
        while (next < rs.size() && rs[next].top <= slab_top)
            active.push_back(&rs[next++]);
        std::erase_if(active, [slab_top](const gdi_rect* r) { return r->bottom <= slab_top; });
        pairs.clear();
        for (const gdi_rect* r : active)
            pairs.push_back({r->left, r->right});
        std::sort(pairs.begin(), pairs.end());
        spans.clear();
        for (auto [l, r] : pairs) {
            if (!spans.empty() && l <= spans.back())
                spans.back() = std::max(spans.back(), r);
            else {
                spans.push_back(l);
                spans.push_back(r);
            }
        }
        out.append_band(slab_top, slab_bottom, spans);
    }
    return out;
}

gdi_rect gdi_region::bounding_box() const {
    if (rows_.empty()) return {};
    gdi_rect r{std::numeric_limits<int32_t>::max(), rows_.front().top, std::numeric_limits<int32_t>::min(),
               rows_.back().bottom};
    for (const row& b : rows_) {
        r.left = std::min(r.left, spans_[b.first]);
        r.right = std::max(r.right, spans_[b.first + b.count - 1]);
    }
    return r;
}

bool gdi_region::contains(int32_t x, int32_t y) const {
    const std::size_t i = first_band_below(*this, y);
    if (i >= rows_.size() || rows_[i].top > y) return false;
    const band_view b = band_at(i);
    auto it = std::upper_bound(b.spans.begin(), b.spans.end(), x);
    return ((it - b.spans.begin()) & 1) != 0;
}

std::vector<gdi_rect> gdi_region::rects() const {
    std::vector<gdi_rect> out;
    for (const band_view b : bands())
        for (size_t i = 0; i + 1 < b.spans.size(); i += 2)
            out.push_back({b.spans[i], b.top, b.spans[i + 1], b.bottom});
    return out;
}

void gdi_region::offset(int32_t dx, int32_t dy) {
    for (row& b : rows_) {
        b.top += dy;
        b.bottom += dy;
    }
    for (int32_t& x : spans_)
        x += dx;
}

namespace {

// The bands of a region from first to end.
struct band_range {
    const gdi_region& region;
    std::size_t first, end;
};

band_range all_bands(const gdi_region& r) {
    return {r, 0, r.bands().size()};
}

// The bands of r that meet rows [top, bottom).
band_range bands_in_rows(const gdi_region& r, int32_t top, int32_t bottom) {
    const std::size_t first = first_band_below(r, top);
    std::size_t end = first;
    while (end < r.bands().size() && r.band_at(end).top < bottom)
        ++end;
    return {r, first, end};
}

// The bands of r that meet the rows of other's bands.
band_range bands_in_rows_of(const gdi_region& r, const gdi_region& other) {
    if (other.empty()) return {r, 0, 0};
    return bands_in_rows(r, other.bands().front().top, other.bands().back().bottom);
}

// Walks the slabs between successive band edges of the bands of either
// range, from the top, calling each(top, bottom, a's spans there, b's
// there) where either has some, and stopping when it answers true (which
// the walk then answers).
template <typename F>
bool for_each_slab(band_range a, band_range b, F&& each) {
    band_edges ea{a.region, a.first, a.end}, eb{b.region, b.first, b.end};
    std::size_t ia = a.first, ib = b.first;
    bool have_y = false;
    int32_t y = 0;
    while (!ea.done() || !eb.done()) {
        const int32_t next = eb.done() || (!ea.done() && ea.value() <= eb.value()) ? ea.value() : eb.value();
        while (!ea.done() && ea.value() == next)
            ea.next();
        while (!eb.done() && eb.value() == next)
            eb.next();
        if (have_y) {
            while (ia < a.end && a.region.band_at(ia).bottom <= y)
                ++ia;
            while (ib < b.end && b.region.band_at(ib).bottom <= y)
                ++ib;
            std::span<const int32_t> sa, sb;
            if (ia < a.end && a.region.band_at(ia).top <= y) sa = a.region.band_at(ia).spans;
            if (ib < b.end && b.region.band_at(ib).top <= y) sb = b.region.band_at(ib).spans;
            if ((!sa.empty() || !sb.empty()) && each(y, next, sa, sb)) return true;
        }
        y = next;
        have_y = true;
    }
    return false;
}

// Whether two span lists share a unit.
bool spans_meet(std::span<const int32_t> a, std::span<const int32_t> b) {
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
bool spans_cover(std::span<const int32_t> outer, std::span<const int32_t> inner) {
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
    gdi_region out;
    std::vector<int32_t> spans;
    auto slab = [&](int32_t top, int32_t bottom, std::span<const int32_t> sa, std::span<const int32_t> sb) {
        combine_spans(sa, sb, mode, spans);
        out.append_band(top, bottom, spans);
        return false;
    };
    if (mode != GDI_RGN_AND && mode != GDI_RGN_DIFF) {
        for_each_slab(all_bands(a), all_bands(b), slab);
        return out;
    }
    // Only the rows both hold are walked: outside them the intersection is
    // empty, and a without b is a's bands as they stand.
    const band_range a_mid = bands_in_rows_of(a, b);
    const band_range b_mid = bands_in_rows_of(b, a);
    if (mode == GDI_RGN_DIFF) {
        if (a_mid.first == a_mid.end) return a;
        out.append_bands(a, 0, a_mid.first);
    }
    for_each_slab(a_mid, b_mid, slab);
    if (mode == GDI_RGN_DIFF) out.append_bands(a, a_mid.end, a.bands().size());
    return out;
}

bool gdi_region_meets(const gdi_region& a, const gdi_region& b) {
    return for_each_slab(bands_in_rows_of(a, b), bands_in_rows_of(b, a),
                         [](int32_t, int32_t, std::span<const int32_t> sa, std::span<const int32_t> sb) {
                             return !sa.empty() && !sb.empty() && spans_meet(sa, sb);
                         });
}

bool gdi_region_covers(const gdi_region& a, const gdi_region& b) {
    // A unit of b outside a stops the walk along b's rows.
    return !for_each_slab(all_bands(b), bands_in_rows_of(a, b),
                          [](int32_t, int32_t, std::span<const int32_t> sb, std::span<const int32_t> sa) {
                              return !sb.empty() && !spans_cover(sa, sb);
                          });
}

uint64_t gdi_region_rows_scanned() { return t_rows_scanned; }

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
    gdi_region out;
    std::vector<std::pair<double, int>> xs;
    // The edges that may cross a row between two stops, gathered once for
    // the rows there.
    std::vector<edge> active;
    auto row_spans = [&](double yc, std::vector<int32_t>& spans, bool& upright) {
        ++t_rows_scanned;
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
        out.append_band(top, bottom, spans);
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
    return out;
}

gdi_region gdi_region_from_polygon(std::span<const gdi_point> points, int fill_mode) {
    std::vector<gdi_pointf> poly;
    poly.reserve(points.size());
    for (auto p : points)
        poly.push_back({double(p.x), double(p.y)});
    std::vector<std::vector<gdi_pointf>> polys{std::move(poly)};
    return gdi_region_from_polygons(polys, fill_mode);
}
