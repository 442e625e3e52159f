#include "editors/figure/shapes/shapes_arrow.h"

#include <algorithm>
#include <stdexcept>

#include "platform/gdi/gdi_region.h"

namespace {

// Length back from the tip and half width of each shape at its three sizes.
constexpr int32_t kOpenL[3] = {160, 240, 320}, kOpenW[3] = {80, 120, 160};
constexpr int32_t kBarbL[3] = {200, 300, 400}, kBarbW[3] = {100, 150, 200}, kBarbN[3] = {120, 180, 240};
constexpr int32_t kDiamondH[3] = {100, 150, 200};
constexpr int32_t kDotL[3] = {180, 270, 360}, kDotW[3] = {80, 120, 160};
constexpr int32_t kSlenderL[3] = {320, 480, 640}, kSlenderW[3] = {64, 96, 128};

gdi_rect box_of(const std::vector<gdi_point>& pts) {
    gdi_rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const gdi_point& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

}  // namespace

std::vector<gdi_point> ZmArrowHead::Place(std::initializer_list<std::pair<int32_t, int32_t>> local, double angle,
                                          int32_t tip_x, int32_t tip_y) const {
    std::vector<gdi_point> out;
    out.reserve(local.size());
    for (auto [lx, ly] : local) {
        double x = zp_trunc(lx * scale_), y = zp_trunc(ly * scale_);
        double rx = 0, ry = 0;
        ZpMath::RotatePoint(0, 0, angle, x, y, rx, ry);
        out.push_back({zp_trunc(zp_trunc(rx) + double(tip_x)), zp_trunc(zp_trunc(ry) + double(tip_y))});
    }
    return out;
}

std::vector<gdi_point> ZmArrowHead::OpenPoints(double angle, int32_t tip_x, int32_t tip_y) {
    int s = Step();
    return Place({{0, 0}, {-kOpenL[s], kOpenW[s]}, {-kOpenL[s], -kOpenW[s]}}, angle, tip_x, tip_y);
}
std::vector<gdi_point> ZmArrowHead::TrianglePoints(double angle, int32_t tip_x, int32_t tip_y) {
    return OpenPoints(angle, tip_x, tip_y);
}
std::vector<gdi_point> ZmArrowHead::BarbedPoints(double angle, int32_t tip_x, int32_t tip_y) {
    int s = Step();
    return Place({{-kBarbN[s], 0}, {-kBarbL[s], -kBarbW[s]}, {0, 0}, {-kBarbL[s], kBarbW[s]}}, angle, tip_x, tip_y);
}
std::vector<gdi_point> ZmArrowHead::DiamondPoints(double angle, int32_t tip_x, int32_t tip_y) {
    int32_t h = kDiamondH[Step()];
    return Place({{-2 * h, 0}, {-h, h}, {0, 0}, {-h, -h}}, angle, tip_x, tip_y);
}
std::vector<gdi_point> ZmArrowHead::DotPoints(double angle, int32_t tip_x, int32_t tip_y) {
    int s = Step();
    return Place({{0, kDotW[s]}, {-kDotL[s], kDotW[s]}, {0, -kDotW[s]}, {-kDotL[s], -kDotW[s]}}, angle, tip_x,
                 tip_y);
}
std::vector<gdi_point> ZmArrowHead::SlenderPoints(double angle, int32_t tip_x, int32_t tip_y) {
    int s = Step();
    return Place({{0, 0}, {-kSlenderL[s], kSlenderW[s]}, {-kSlenderL[s], -kSlenderW[s]}}, angle, tip_x, tip_y);
}

std::vector<gdi_point> ZmArrowHead::KindPoints(double angle, int32_t tip_x, int32_t tip_y) {
    if (kind_ < 1 || kind_ > 18) return {};
    switch ((kind_ - 1) / 3) {
        case 0:
        case 1:
            return OpenPoints(angle, tip_x, tip_y);
        case 2:
            return BarbedPoints(angle, tip_x, tip_y);
        case 3:
            return DiamondPoints(angle, tip_x, tip_y);
        case 4:
            return DotPoints(angle, tip_x, tip_y);
        default:
            return SlenderPoints(angle, tip_x, tip_y);
    }
}

int ZmArrowHead::SetSize(int32_t line_width) {
    scale_ = double(uint32_t(line_width)) / 25.0;
    return 1;
}

void ZmArrowHead::FillWithPen(gdi_dc* dc, const std::vector<gdi_point>& points, bool ellipse) {
    gdi_brush old = dc->select_brush(zm_solid_brush(dc->pen().color));
    if (ellipse) {
        gdi_rect r = box_of(points);
        dc->ellipse(r.left, r.top, r.right, r.bottom);
    } else {
        dc->polygon(points);
    }
    dc->select_brush(old);
}

int ZmArrowHead::DrawOpen(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y) {
    std::vector<gdi_point> p = OpenPoints(angle, tip_x, tip_y);
    dc->move_to(p[0].x, p[0].y);
    dc->line_to(p[1].x, p[1].y);
    dc->move_to(p[0].x, p[0].y);
    dc->line_to(p[2].x, p[2].y);
    return 1;
}
int ZmArrowHead::DrawTriangle(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y) {
    FillWithPen(dc, TrianglePoints(angle, tip_x, tip_y), false);
    return 1;
}
int ZmArrowHead::DrawBarbed(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y) {
    FillWithPen(dc, BarbedPoints(angle, tip_x, tip_y), false);
    return 1;
}
int ZmArrowHead::DrawDiamond(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y) {
    FillWithPen(dc, DiamondPoints(angle, tip_x, tip_y), false);
    return 1;
}
int ZmArrowHead::DrawDot(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y) {
    FillWithPen(dc, DotPoints(angle, tip_x, tip_y), true);
    return 1;
}
int ZmArrowHead::DrawSlender(gdi_dc* dc, double angle, int32_t tip_x, int32_t tip_y) {
    FillWithPen(dc, SlenderPoints(angle, tip_x, tip_y), false);
    return 1;
}

int ZmArrowHead::DrawAt(gdi_dc* dc, int32_t from_x, int32_t from_y, int32_t tip_x, int32_t tip_y) {
    angle_ = ZpMath::DirectionAngle(from_x, from_y, tip_x, tip_y);
    tip_x_ = tip_x;
    tip_y_ = tip_y;
    if (kind_ == None) return 1;
    if (kind_ < 1 || kind_ > 18) return 0;
    // A segment of no length has no direction: the head is left out.
    if (!dc || (from_x == tip_x && from_y == tip_y)) return 1;
    switch ((kind_ - 1) / 3) {
        case 0:
            return DrawOpen(dc, angle_, tip_x, tip_y);
        case 1:
            return DrawTriangle(dc, angle_, tip_x, tip_y);
        case 2:
            return DrawBarbed(dc, angle_, tip_x, tip_y);
        case 3:
            return DrawDiamond(dc, angle_, tip_x, tip_y);
        case 4:
            return DrawDot(dc, angle_, tip_x, tip_y);
        default:
            return DrawSlender(dc, angle_, tip_x, tip_y);
    }
}

gdi_rect ZmArrowHead::GetBounds(int32_t from_x, int32_t from_y, int32_t tip_x, int32_t tip_y) {
    angle_ = ZpMath::DirectionAngle(from_x, from_y, tip_x, tip_y);
    tip_x_ = tip_x;
    tip_y_ = tip_y;
    gdi_rect r = zm_normalized(gdi_rect{from_x, from_y, tip_x, tip_y});
    bool no_direction = from_x == tip_x && from_y == tip_y;
    std::vector<gdi_point> pts = no_direction ? std::vector<gdi_point>{} : KindPoints(angle_, tip_x, tip_y);
    if (pts.empty()) return zm_inflated(r, zp_trunc(25 * scale_));
    if (pts.size() >= 3) {
        // A head no wider and no taller than the widest drawing a worksheet
        // shows is measured by the units it fills. A larger one (a damaged
        // line width) is never seen at its size: its corners measure it,
        // without filling rows by the million.
        gdi_rect corners{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
        for (const gdi_point& p : pts)
            corners = {std::min(corners.left, p.x), std::min(corners.top, p.y), std::max(corners.right, p.x),
                       std::max(corners.bottom, p.y)};
        if (int64_t(corners.right) - corners.left > kZpWidestDrawing ||
            int64_t(corners.bottom) - corners.top > kZpWidestDrawing) {
            r = zm_union(r, corners);
        } else {
            gdi_region rgn = gdi_region_from_polygon(pts, GDI_ALTERNATE);
            if (!rgn.empty()) r = zm_union(r, zm_normalized(rgn.bounding_box()));
        }
    }
    return r;
}

// ---- the arrow-head base ----

int32_t* zm_shared_arrow_defaults() {
    static int32_t defaults[2] = {0, 0};
    return defaults;
}

int32_t* zm_rotation_arrow_defaults() {
    static int32_t defaults[2] = {ZmArrowHead::None, ZmArrowHead::TriangleSmall};
    return defaults;
}

void zm_reset_arrow_defaults() {
    zm_shared_arrow_defaults()[0] = 0;
    zm_shared_arrow_defaults()[1] = 0;
    zm_rotation_arrow_defaults()[0] = ZmArrowHead::None;
    zm_rotation_arrow_defaults()[1] = ZmArrowHead::TriangleSmall;
}

const arc_class ZmArrowHeadBase::klass{"ZmArrowHeadBase", 100, &ZmFigure::klass, nullptr};

ZmArrowHeadBase::ZmArrowHeadBase(int end_count, const int32_t* initial, int initial_count)
    : kinds_(size_t(end_count), 0), heads_(size_t(end_count)) {
    if (initial && initial_count >= end_count)
        for (int i = 0; i < end_count; ++i) {
            kinds_[size_t(i)] = initial[i];
            heads_[size_t(i)].SetType(initial[i]);
        }
}

void ZmArrowHeadBase::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    // Files before version 105 hold no kinds (a document is stored at the
    // program's version; older forms are written for the tests of loading).
    bool kinds_stored = zm_context(ar).version >= 105;
    if (ar.is_storing()) {
        if (!kinds_stored) return;
        ar.put_count(uint32_t(kinds_.size()));
        for (int32_t k : kinds_)
            ar.put_i32(k);
        return;
    }
    if (!kinds_stored) {
        // Older files have no heads.
        std::fill(kinds_.begin(), kinds_.end(), 0);
        for (ZmArrowHead& h : heads_)
            h.SetType(0);
        return;
    }
    uint32_t n = ar.get_count(4);
    if (n < heads_.size()) ar.fail(arc_fault::bad_data, "Fewer arrow kinds than ends");
    kinds_.assign(n, 0);
    for (int32_t& k : kinds_)
        k = ar.get_i32();
    for (size_t i = 0; i < heads_.size(); ++i)
        heads_[i].SetType(kinds_[i]);
}

int ZmArrowHeadBase::SetArrowType(int end, int32_t kind) {
    if (end < 0 || size_t(end) >= heads_.size() || size_t(end) >= kinds_.size())
        throw std::invalid_argument("arrow end out of range");
    heads_[size_t(end)].SetType(kind);
    kinds_[size_t(end)] = kind;
    Update();
    return 1;
}

ZmArrowHead& ZmArrowHeadBase::GetArrowHead(int end) {
    if (end < 0 || size_t(end) >= heads_.size()) throw std::invalid_argument("arrow end out of range");
    ZmArrowHead& h = heads_[size_t(end)];
    h.SetSize(CanSetLineWidth() == 1 ? line_width_ : 25);
    return h;
}

int32_t ZmArrowHeadBase::GetDefaultArrowType(int end) {
    return end >= 0 && end < 2 ? zm_shared_arrow_defaults()[end] : 0;
}

int ZmArrowHeadBase::SetDefaultArrowType(int end, int32_t kind) {
    if (end < 0 || end >= 2) return 0;
    zm_shared_arrow_defaults()[end] = kind;
    return 1;
}
