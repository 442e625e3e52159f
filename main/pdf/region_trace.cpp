// Outlines of painted regions as closed paths: the region's rectangles are
// set in a mask, its border pixels marked, and each outline walked from its
// first border pixel, turning where the border turns.
#include <algorithm>

#include "main/pdf/emf_convert_state.h"
#include "main/pdf/pdf_commands.h"

namespace {

constexpr double kRegionTraceU = 47.037;
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

int next_direction(const region_mask& m, int32_t c, int32_t r, int p) {
    for (int i = 0; i < 7; ++i) {
        int d = (p + 5 + i) % 8;
        if (m.get(c + kDx[d], r + kDy[d]) != 0) continue;
        int e = (d + 1) % 8;
        if (m.get(c + kDx[e], r + kDy[e]) == 2) return e;
    }
    return -1;
}

}  // namespace

void region_mask_fill(region_mask& m, const std::vector<gdi_rect>& rects) {
    m.px.assign(std::size_t(m.width) * std::size_t(m.height), 0);
    const int64_t k = std::max(m.step, 1);
    // The cells whose centres a rectangle covers: the centre of cell c lies
    // at (c + 1/2) x step from the mask's corner.
    auto cell = [k](int64_t u) { return int32_t(u <= 0 ? 0 : (2 * u + k - 1) / (2 * k)); };
    for (const gdi_rect& q : rects) {
        int32_t x0 = std::max(cell(int64_t(q.left) - m.left), 0), x1 = std::min(cell(int64_t(q.right) - m.left), m.width);
        int32_t y0 = std::max(cell(int64_t(q.top) - m.top), 0), y1 = std::min(cell(int64_t(q.bottom) - m.top), m.height);
        for (int32_t y = y0; y < y1; ++y)
            std::fill(m.px.begin() + long(std::size_t(y) * std::size_t(m.width) + std::size_t(x0)),
                      m.px.begin() + long(std::size_t(y) * std::size_t(m.width) + std::size_t(std::max(x0, x1))), 1);
    }
    std::vector<uint8_t> border(m.px.size(), 0);
    for (int32_t y = 0; y < m.height; ++y)
        for (int32_t x = 0; x < m.width; ++x) {
            if (!m.get(x, y)) continue;
            if (x == 0 || y == 0 || x == m.width - 1 || y == m.height - 1 || !m.get(x, y - 1) || !m.get(x - 1, y) ||
                !m.get(x, y + 1) || !m.get(x + 1, y))
                border[std::size_t(y) * std::size_t(m.width) + std::size_t(x)] = 1;
        }
    for (std::size_t i = 0; i < m.px.size(); ++i)
        if (border[i]) m.px[i] = 2;
}

void region_mask_thin(region_mask& m) {
    for (int32_t y = 0; y < m.height; ++y)
        for (int32_t x = 0; x < m.width; ++x) {
            if (m.get(x, y) != 2) continue;
            bool inside = false;
            for (int d = 0; d < 8 && !inside; ++d)
                inside = m.get(x + kDx[d], y + kDy[d]) == 1;
            if (!inside) m.at(x, y) = 0;
        }
}

bool region_mask_first_border(const region_mask& m, int32_t& c, int32_t& r) {
    for (std::size_t i = 0; i < m.px.size(); ++i)
        if (m.px[i] == 2) {
            c = int32_t(i % std::size_t(m.width));
            r = int32_t(i / std::size_t(m.width));
            return true;
        }
    return false;
}

int trace_region_contour(region_mask& m, int32_t c, int32_t r, double sx, double sy, double ox, double oy,
                         std::string& out) {
    const double k = m.step;
    out = "moveto\t" + cmd_num((m.left + c * k) / kRegionTraceU * sx + ox) + "\t" + cmd_num((m.top + r * k) / kRegionTraceU * sy + oy) + "\n";
    int d = next_direction(m, c, r, 0);
    if (d < 0) return 2;
    std::vector<std::pair<int32_t, int32_t>> walk;
    const int32_t c0 = c, r0 = r;
    int32_t vc = c, vr = r;
    const std::size_t limit = m.px.size() + 1;
    while (true) {
        walk.push_back({c, r});
        if (walk.size() > limit) return 3;
        c += kDx[d];
        r += kDy[d];
        int e = next_direction(m, c, r, d);
        if (e < 0) return 1;
        if (e == d) continue;
        if (c == c0 && r == r0) {
            out += "closepath\nfill2\n";
            for (auto [pc, pr] : walk) {
                if (!m.get(pc, pr)) continue;
                int32_t a = pc, b = pc;
                while (a > 0 && m.get(a - 1, pr)) --a;
                while (b + 1 < m.width && m.get(b + 1, pr)) ++b;
                std::fill(m.px.begin() + long(std::size_t(pr) * std::size_t(m.width) + std::size_t(a)),
                          m.px.begin() + long(std::size_t(pr) * std::size_t(m.width) + std::size_t(b) + 1), 0);
            }
            region_mask_thin(m);
            return double(walk.size()) * k < 100 ? 2 : 0;
        }
        out += "rpathto\t" + cmd_num((c - vc) * k / kRegionTraceU * sx) + "\t" + cmd_num((r - vr) * k / kRegionTraceU * sy) + "\n";
        vc = c;
        vr = r;
        d = e;
    }
}
