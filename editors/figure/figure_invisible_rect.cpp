/*
 * Keeps an outline relative to its first point, with the position in the matrix, and passes both
 * moves and deselection to Fire, which runs the callbacks for whichever comes first.
 */
#include "editors/figure/figure_invisible_rect.h"

const arc_class ZmUIInvisibleRect::klass{"ZmUIInvisibleRect", 100, &ZmFigure::klass,
                                         []() -> arc_object* { return new ZmUIInvisibleRect; }};

ZmUIInvisibleRect::ZmUIInvisibleRect() {
    type_id_ = kTypeId;
}

void ZmUIInvisibleRect::SetOutline(const std::vector<gdi_point>& points) {
    if (points.empty()) return;
    // Points (100,50) and (300,80) give origin (100,50), a matrix translating by it, and outline
    // points (0,0) and (200,30).
    origin_ = points.front();
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    outline_.clear();
    for (const gdi_point& p : points)
        outline_.push_back({p.x - origin_.x, p.y - origin_.y});
    Update();
}

void ZmUIInvisibleRect::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                               float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (mode == kZmRenderScreen || mode == kZmRenderPicture || outline_.empty() || !dc) return;
    std::vector<gdi_point> pts(outline_.size());
    for (size_t i = 0; i < outline_.size(); ++i)
        MapPoint(pts[i], outline_[i].x, outline_[i].y, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees);
    dc->polygon(pts);
}

void ZmUIInvisibleRect::Fire(std::function<void()>& first) {
    if (state_ > 0) return;
    // Set before the callback, so a move or deselection it causes returns at once; 3 then keeps
    // later ones out.
    state_ = 1;
    if (first) first();
    state_ = 3;
    if (on_finish) on_finish();
}

void ZmUIInvisibleRect::Move(int32_t dx, int32_t dy) {
    // The base move runs first, so on_move finds the figure already moved.
    ZmObject::Move(dx, dy);
    Fire(on_move);
}

void ZmUIInvisibleRect::OnDeselected() {
    Fire(on_deselect);
}
