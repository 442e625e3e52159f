#include "editors/figure/figure_draw.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "editors/figure/figure_math.h"

// ---- patterns ----

zp_pattern_element Drawer_DashLine::NextElement(int32_t state) const {
    if (state == 1) return {2, 125, false};
    return {1, double(width_) + 75, true};
}

zp_pattern_element Drawer_DotLine::NextElement(int32_t state) const {
    if (state == 1) return {2, 50, false};
    return {1, double(width_) + 50, true};
}

zp_pattern_element Drawer_DashDotLine::NextElement(int32_t state) const {
    switch (state) {
        case 3: return {6, 300, false};
        case 6: return {4, double(width_) + 50, true};
        case 4: return {7, 50, false};
        default: return {3, double(width_) + 50, true};
    }
}

zp_pattern_element Drawer_DashDotDotLine::NextElement(int32_t state) const {
    switch (state) {
        case 3: return {6, 300, false};
        case 6: return {4, double(width_) + 50, true};
        case 4: return {7, 50, false};
        case 7: return {5, double(width_) + 50, true};
        case 5: return {8, 50, false};
        default: return {3, double(width_) + 50, true};
    }
}

namespace {

// The stretch [from, to] of a segment (lengths along it from its start, of
// direction u and length total) that lies in a box; from > to when none.
void stretch_in_box(const gdi_rect& box, double x, double y, double ux, double uy, double total, double& from,
                    double& to) {
    from = 0;
    to = total;
    auto cut = [&](double p, double q) {
        // p·s <= q along the stretch.
        if (p == 0) {
            if (q < 0) from = total + 1, to = 0;
            return;
        }
        const double s = q / p;
        if (p < 0) from = std::max(from, s);
        else to = std::min(to, s);
    };
    cut(-ux, x - box.left);
    cut(ux, box.right - x);
    cut(-uy, y - box.top);
    cut(uy, box.bottom - y);
}

}  // namespace

double Drawer::CycleLength() const {
    double cycle = 0;
    int32_t s = state_;
    for (int i = 0; i < 16; ++i) {
        const zp_pattern_element e = NextElement(s);
        cycle += e.length;
        s = e.next;
        if (s == state_) return cycle;
    }
    return 0;
}

double Drawer::SkipElements(double travelled, double& length, double to) {
    // Whole turns of the pattern at once, a turn short of the place, then
    // element by element; the state after a turn is the state before it.
    if (travelled + length <= to) {
        travelled += length;
        state_ = NextElement(state_).next;
        length = NextElement(state_).length;
        const double cycle = CycleLength();
        if (cycle > 0 && to - travelled > 2 * cycle) travelled += (std::floor((to - travelled) / cycle) - 1) * cycle;
    }
    while (travelled + length <= to) {
        travelled += length;
        state_ = NextElement(state_).next;
        length = NextElement(state_).length;
    }
    return travelled;
}

void Drawer::DrawSegment(gdi_dc* dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    double px = x1, py = y1;
    double total = ZpMath::Distance(x1, y1, x2, y2);
    double ux = total > 0 ? (double(x2) - x1) / total : 0;
    double uy = total > 0 ? (double(y2) - y1) / total : 0;
    // Only the pieces that can show are drawn: those in the device's clip
    // box, and never those more than the widest drawing a worksheet shows
    // before or after the page (a picture has no edges); the pattern runs
    // on unseen past the rest, so that a line a stored place puts far past
    // the page draws in the time of what is seen.
    const gdi_rect c = dc->clip_box();
    const gdi_rect box{std::max(std::min(c.left, c.right), -kZpWidestDrawing),
                       std::max(std::min(c.top, c.bottom), -kZpWidestDrawing),
                       std::min(std::max(c.left, c.right), 2 * kZpWidestDrawing),
                       std::min(std::max(c.top, c.bottom), 2 * kZpWidestDrawing)};
    double shown_from = 0, shown_to = total;
    stretch_in_box(box, px, py, ux, uy, total, shown_from, shown_to);
    double travelled = 0;
    // The first piece finishes the element the previous segment cut off.
    double length = remaining_;
    for (;;) {
        // Elements wholly before the shown stretch, or past it, are passed
        // over (the last one, which the segment cuts, is handled below).
        const double skip_to = travelled < shown_from ? std::min(shown_from, total)
                               : travelled > shown_to ? total
                                                      : -1;
        if (skip_to >= 0 && travelled + length < total) {
            travelled = SkipElements(travelled, length, std::nextafter(skip_to, -HUGE_VAL));
            px = x1 + ux * travelled;
            py = y1 + uy * travelled;
        }
        zp_pattern_element e = NextElement(state_);
        bool last = false;
        if (travelled + length > total) {
            double drawable = total - travelled;
            remaining_ = length - drawable;
            length = drawable;
            last = true;
        }
        double qx = px + ux * length, qy = py + uy * length;
        if (!e.gap && travelled <= shown_to && travelled + length >= shown_from) {
            dc->move_to(zp_trunc(px), zp_trunc(py));
            dc->line_to(zp_trunc(qx), zp_trunc(qy));
        }
        travelled += length;
        px = qx;
        py = qy;
        if (last) return;
        state_ = e.next;
        length = NextElement(state_).length;
    }
}

namespace {

std::unique_ptr<Drawer> make_drawer(int style, int32_t width) {
    switch (style) {
        case 2: return std::make_unique<Drawer_DashLine>(width);
        case 3: return std::make_unique<Drawer_DotLine>(width);
        case 4: return std::make_unique<Drawer_DashDotLine>(width);
        case 5: return std::make_unique<Drawer_DashDotDotLine>(width);
        default: return nullptr;
    }
}

void plain_segment(gdi_dc* dc, gdi_point a, gdi_point b) {
    dc->move_to(a.x, a.y);
    dc->line_to(b.x, b.y);
}

}  // namespace

void ZpDraw::DrawStyledLine(gdi_dc* dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int style, int32_t width) {
    if (style == 0 || style == 1) {
        plain_segment(dc, {x1, y1}, {x2, y2});
        return;
    }
    if (auto d = make_drawer(style, width)) d->DrawSegment(dc, x1, y1, x2, y2);
}

void ZpDraw::DrawStyledPolyline(gdi_dc* dc, const gdi_point* points, int count, int style, int32_t width) {
    if (count < 2) return;
    if (style == 0 || style == 1) {
        dc->polyline(std::span<const gdi_point>(points, size_t(count)));
        return;
    }
    auto d = make_drawer(style, width);
    if (!d) return;
    for (int i = 0; i + 1 < count; ++i)
        d->DrawSegment(dc, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void ZpDraw::DrawStyledPolygon(gdi_dc* dc, const gdi_point* points, int count, int style, int32_t width) {
    if (count <= 0) return;
    // The fill: the polygon by the alternate rule with the selected brush and
    // no outline, the pixels a painted polygon region covers, as one figure
    // rather than a region of many bands in a picture.
    if (!dc->brush().is_null()) {
        gdi_pen pen = dc->select_pen(gdi_pen{GDI_PS_NULL, 0, 0});
        int mode = dc->set_poly_fill_mode(GDI_ALTERNATE);
        dc->polygon(std::span<const gdi_point>(points, size_t(count)));
        dc->set_poly_fill_mode(mode);
        dc->select_pen(pen);
    }
    if (style == 0 || style == 1) {
        for (int i = 0; i < count; ++i)
            plain_segment(dc, points[i], points[(i + 1) % count]);
        return;
    }
    auto d = make_drawer(style, width);
    if (!d) return;
    for (int i = 0; i < count; ++i) {
        const gdi_point& a = points[i];
        const gdi_point& b = points[(i + 1) % count];
        d->DrawSegment(dc, a.x, a.y, b.x, b.y);
    }
}

// ---- fill patterns ----

namespace {

constexpr int32_t kFirstPattern = 557;
constexpr uint8_t kPatternRows[17][8] = {
    {0x66, 0x00, 0x99, 0x00, 0x66, 0x00, 0x99, 0x00},  // 557
    {0xFF, 0xDF, 0xFF, 0xFD, 0xFF, 0xDF, 0xFF, 0xFD},  // 558
    {0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD},  // 559
    {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD},  // 560
    {0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44},  // 561
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 562
    {0xDD, 0xDD, 0xDD, 0x00, 0xDD, 0xDD, 0xDD, 0x00},  // 563
    {0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99, 0x99},  // 564
    {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00},  // 565
    {0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00},  // 566
    {0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD},  // 567
    {0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC},  // 568
    {0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB},  // 569
    {0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99, 0x33},  // 570
    {0xAA, 0x77, 0xAA, 0xDD, 0xAA, 0x77, 0xAA, 0xDD},  // 571
    {0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD},  // 572
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},  // 573
};

}  // namespace

bool zp_pattern_brush(int32_t id, gdi_brush& out) {
    if (id < kFirstPattern || id >= kFirstPattern + 17) return false;
    static std::shared_ptr<const gdi_pattern> made[17];
    size_t i = size_t(id - kFirstPattern);
    if (!made[i]) {
        auto p = std::make_shared<gdi_pattern>();
        p->width = 8;
        p->height = 8;
        p->bits.resize(64);
        // The most significant bit is the leftmost pixel; a set bit is the
        // background (1), a clear one the ink (0).
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                p->bits[size_t(y * 8 + x)] = (kPatternRows[i][y] >> (7 - x)) & 1;
        made[i] = std::move(p);
    }
    out = gdi_brush{};
    out.style = GDI_BS_PATTERN;
    out.pattern = made[i];
    return true;
}
