#include "editors/tools/polygon_controller.h"

#include <cmath>
#include <cstdlib>

#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/tools/core/window_port.h"
#include "platform/gdi/gdi_dc.h"
#include "editors/tools/tool_steps.h"

namespace {

constexpr int kGuidancePolygon = 32912;
constexpr int kGuidanceRectangle = 32891;
constexpr int kGuidanceSquare = 32895;
constexpr int kGuidanceParallelogram = 61455;
constexpr int kGuidanceRegular = 32955;
constexpr int kGuidanceRightTriangle = 61493;
constexpr double kPi = 3.14159265358979323846;

gdi_point snapped(gdi_point from, gdi_point p, uint32_t flags, int n = 8) {
    return (flags & ZV_MK_SHIFT) ? ZpMath::SnapToAngle(n, from, p) : p;
}

}  // namespace

// ---- the geometry ----

std::vector<gdi_point> zc_regular_polygon(gdi_point m, gdi_point v, int n) {
    std::vector<gdi_point> out;
    if (n < 3) return out;
    const double step = 2 * kPi / n;
    double x = v.x, y = v.y;
    for (int i = 1; i <= n; ++i) {
        double nx, ny;
        ZpMath::RotatePoint(m.x, m.y, step, x, y, nx, ny);
        x = nx;
        y = ny;
        out.push_back({zp_trunc(x), zp_trunc(y)});
    }
    return out;
}

std::vector<gdi_point> zc_right_triangle(gdi_point a, gdi_point b, int kind) {
    static const double kFactor[4] = {1.0, 1.0 / std::sqrt(3.0), 0.75, 5.0 / 12.0};
    if (a == b) return {};
    const double f = kFactor[kind < 0 || kind > 3 ? 0 : kind];
    const gdi_point c{zp_trunc(a.x + f * (double(b.y) - a.y)), zp_trunc(a.y + f * (double(a.x) - b.x))};
    return {a, b, c};
}

std::vector<gdi_point> zc_rectangle_vertices(gdi_point c1, gdi_point c2) {
    return {{c1.x, c1.y}, {c2.x, c1.y}, {c2.x, c2.y}, {c1.x, c2.y}};
}

// ---- the shared part ----

ZcDrawPolygonBase::ZcDrawPolygonBase(uint32_t command, int guidance, int steps)
    : pending_(ZmPolygon::kTypeId), command_(command), guidance_(guidance), steps_(steps) {}

void ZcDrawPolygonBase::Activate() {
    ZcDrawController::Activate();
    tool_name_id = int(command_);
    guidance_id = guidance_;
    SetStep(1);
    declared_steps = steps_;
    pending_.Prepare();
}

void ZcDrawPolygonBase::Deactivate() {
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

void ZcDrawPolygonBase::Commit(const std::vector<gdi_point>& vertices) {
    auto* polygon = pending_.as<ZmPolygon>();
    if (!polygon || vertices.empty()) return;
    polygon->SetVertices(vertices);
    pending_.Commit();
}

void ZcDrawPolygonBase::Show(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

// ---- the free polygon ----

ZcDrawPolygonController::ZcDrawPolygonController() : ZcDrawPolygonBase(kCommand, kGuidancePolygon, 2) {}

void ZcDrawPolygonController::Deactivate() {
    zc_window().invalidate_view();
    ZcDrawPolygonBase::Deactivate();
}

void ZcDrawPolygonController::DrawFeedback(gdi_dc* dc) {
    if (preview_.size() >= 2) dc->polygon(preview_);
}

void ZcDrawPolygonController::OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc*) {
    SetInProgress(1);
    SetStep(2);
    gdi_point p{x, y};
    if (!vertices_.empty()) p = snapped(vertices_.back(), p, flags);
    vertices_.push_back(p);
}

void ZcDrawPolygonController::OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    Show(dc);
    preview_.clear();
    if (!vertices_.empty()) {
        preview_ = vertices_;
        preview_.push_back(snapped(vertices_.back(), {x, y}, flags));
    }
    Show(dc);
}

void ZcDrawPolygonController::OnLButtonDblClk(int32_t, int32_t, uint32_t, gdi_dc* dc) {
    zc_end_at_double_click(vertices_);
    // A polygon has three vertices at least; the ones clicked stay.
    if (vertices_.size() < 3) return;
    Show(dc);
    Commit(vertices_);
    zc_window().invalidate_view();
    vertices_.clear();
    preview_.clear();
    SetInProgress(0);
    SetStep(1);
}

void ZcDrawPolygonController::OnStepBack() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    Show(client.get());
    if (!vertices_.empty()) vertices_.pop_back();
    preview_ = vertices_;
    if (vertices_.empty()) {
        SetInProgress(0);
        SetStep(1);
    } else {
        Show(client.get());
    }
}

void ZcDrawPolygonController::Reset() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    Show(client.get());
    vertices_.clear();
    preview_.clear();
    SetStep(1);
    SetInProgress(0);
}

// ---- rectangle and square ----

ZcDrawRectangleController::ZcDrawRectangleController()
    : ZcDrawRectangleController(kCommand, kGuidanceRectangle) {}

ZcDrawRectangleController::ZcDrawRectangleController(uint32_t command, int guidance)
    : ZcDrawPolygonBase(command, guidance, 2) {}

ZcDrawSquareController::ZcDrawSquareController() : ZcDrawRectangleController(kCommand, kGuidanceSquare) {}

void ZcDrawRectangleController::Reset() {
    c1_ = c2_ = {};
    has_corner_ = dragging_ = false;
    SetStep(1);
}

void ZcDrawRectangleController::DrawFeedback(gdi_dc* dc) {
    if (dragging_) dc->rectangle(c1_.x, c1_.y, c2_.x, c2_.y);
}

void ZcDrawRectangleController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    SetStep(2);
    c1_ = c2_ = {x, y};
    has_corner_ = dragging_ = true;
    Show(dc);
}

void ZcDrawRectangleController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    Show(dc);
    AutoScroll({x, y}, dc);
    c2_ = SecondCorner({x, y});
    Show(dc);
}

void ZcDrawRectangleController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    Show(dc);
    dragging_ = false;
    c2_ = {x, y};
    Commit(zc_rectangle_vertices(c1_, c2_));
    SetStep(1);
}

void ZcDrawRectangleController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (GetFixStart() && has_corner_) Commit(zc_rectangle_vertices(c1_, {x, y}));
}

gdi_point ZcDrawSquareController::SecondCorner(gdi_point p) const {
    const int32_t dx = p.x - c1_.x, dy = p.y - c1_.y;
    const int32_t c = std::abs(dy) >= std::abs(dx) ? dy : dx;
    return {c1_.x + c, c1_.y + c};
}

void ZcDrawSquareController::OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!dragging_) return;
    ZcDrawRectangleController::OnDrag(x, y, flags, dc);
    side_ = std::abs(c2_.x - c1_.x);
}

void ZcDrawSquareController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    Show(dc);
    dragging_ = false;
    Commit({x, y});
    SetStep(1);
}

void ZcDrawSquareController::Commit(gdi_point p) {
    c2_ = SecondCorner(p);
    ZcDrawPolygonBase::Commit(zc_rectangle_vertices(c1_, c2_));
}

void ZcDrawSquareController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!has_corner_) return;
    if (GetFixLength()) {
        if (GetFixStart()) {
            Commit({c1_.x + side_, c1_.y + side_});
        } else {
            c1_ = {x - side_, y - side_};
            Commit({x, y});
        }
    } else if (GetFixStart()) {
        Commit({x, y});
    }
}

// ---- the parallelogram ----

ZcDrawParallelogramController::ZcDrawParallelogramController()
    : ZcDrawPolygonBase(kCommand, kGuidanceParallelogram, 3) {}

void ZcDrawParallelogramController::Activate() {
    ZcDrawPolygonBase::Activate();
    SetInProgress(0);
    cancel_allowed = 1;
    guidance_shown = 1;
    second_flag = 0;
}

std::vector<gdi_point> ZcDrawParallelogramController::FeedbackVertices() const {
    if (CurrentStep() < 3) return {a_, b_};
    return {a_, b_, {b_.x + d_.x - a_.x, b_.y + d_.y - a_.y}, d_};
}

void ZcDrawParallelogramController::DrawFeedback(gdi_dc* dc) {
    if (CurrentStep() < 2) return;
    const std::vector<gdi_point> v = FeedbackVertices();
    if (v.size() == 2)
        dc->polyline(v);
    else
        dc->polygon(v);
}

void ZcDrawParallelogramController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (CurrentStep() != 1) return;
    a_ = b_ = {x, y};
    SetStep(2);
    Show(dc);
}

void ZcDrawParallelogramController::OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (CurrentStep() != 2) return;
    Show(dc);
    AutoScroll({x, y}, dc);
    b_ = snapped(a_, {x, y}, flags);
    Show(dc);
}

void ZcDrawParallelogramController::OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (CurrentStep() != 2) return;
    Show(dc);
    b_ = d_ = snapped(a_, {x, y}, flags);
    SetStep(3);
    SetInProgress(1);
    Show(dc);
}

void ZcDrawParallelogramController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (CurrentStep() != 3) return;
    Show(dc);
    d_ = {x, y};
    Show(dc);
}

void ZcDrawParallelogramController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (CurrentStep() != 3) return;
    Show(dc);
    d_ = {x, y};
    const std::vector<gdi_point> v = FeedbackVertices();
    Commit(v);
    a_ = b_ = d_ = {};
    SetStep(1);
    SetInProgress(0);
}

void ZcDrawParallelogramController::OnStepBack() {
    if (CurrentStep() != 3) return;
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    Show(client.get());
    a_ = b_ = d_ = {};
    SetStep(1);
    SetInProgress(0);
}

void ZcDrawParallelogramController::Reset() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    Show(client.get());
    a_ = b_ = d_ = {};
    SetStep(1);
    SetInProgress(0);
}

// ---- regular polygon and right-angled triangle ----

ZcDrawRegularPolygonController::ZcDrawRegularPolygonController()
    : ZcDrawRegularPolygonController(kCommand, kGuidanceRegular) {}

ZcDrawRegularPolygonController::ZcDrawRegularPolygonController(uint32_t command, int guidance)
    : ZcDrawPolygonBase(command, guidance, 2) {}

ZcDrawRightAngledTriangleController::ZcDrawRightAngledTriangleController()
    : ZcDrawRegularPolygonController(kCommand, kGuidanceRightTriangle) {}

void ZcDrawRegularPolygonController::Activate() {
    ZcDrawPolygonBase::Activate();
}

void ZcDrawRightAngledTriangleController::Activate() {
    ZcDrawRegularPolygonController::Activate();
    count_ = 3;
}

void ZcDrawRegularPolygonController::Reset() {
    m_ = v_ = {};
    has_centre_ = has_vertex_ = false;
    SetStep(1);
}

std::vector<gdi_point> ZcDrawRegularPolygonController::Preview() const {
    return zc_regular_polygon(m_, v_, count_);
}

std::vector<gdi_point> ZcDrawRightAngledTriangleController::Preview() const {
    return zc_right_triangle(m_, v_, kind_);
}

void ZcDrawRegularPolygonController::DrawFeedback(gdi_dc* dc) {
    if (!has_vertex_) return;
    const std::vector<gdi_point> v = Preview();
    if (v.size() >= 3) dc->polygon(v);
}

gdi_point ZcDrawRegularPolygonController::Vertex(gdi_point p, uint32_t flags) const {
    return snapped(m_, p, flags, 4 * count_);
}

void ZcDrawRegularPolygonController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    m_ = {x, y};
    v_ = {};
    has_centre_ = true;
    has_vertex_ = false;
    SetStep(2);
}

void ZcDrawRegularPolygonController::OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!has_centre_) return;
    Show(dc);
    AutoScroll({x, y}, dc);
    v_ = Vertex({x, y}, flags);
    has_vertex_ = true;
    Show(dc);
}

void ZcDrawRegularPolygonController::OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!has_centre_) return;
    Show(dc);
    v_ = Vertex({x, y}, flags);
    has_vertex_ = true;
    const std::vector<gdi_point> v = Preview();
    if (v.size() >= 3) Commit(v);
    has_centre_ = has_vertex_ = false;
    SetStep(1);
}
