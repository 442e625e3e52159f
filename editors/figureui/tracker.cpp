/*
 * Turns the mouse points of a drag into an offset, scale factors or an angle for one figure,
 * without changing the figure itself. Draw sizes and places the handles, HitTest picks the mode
 * and start point from them, Track computes raw values, and UpdateConstrained publishes the scales
 * and the angle; the offset needs no such step. Hits are tested against the rectangles last
 * placed, so after the figure's bounds change a Draw or SetFigure must come before the next
 * HitTest. The vertex marker likewise is hit in the square it last drew.
 */
#include "editors/figureui/tracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figureui/view_manager.h"
#include "platform/gdi/gdi_dc.h"

namespace {

// The handle index hit outside rotation mode gives the mode.
constexpr int kModeOfHandle[9] = {kZvTrackTopLeft, kZvTrackTopRight, kZvTrackBottomRight, kZvTrackBottomLeft,
                                  kZvTrackLeft,    kZvTrackTop,      kZvTrackRight,       kZvTrackBottom,
                                  kZvTrackMove};

// Right and bottom edges lie outside, so an empty rectangle contains no point and cleared handles
// can't be hit.
bool contains(const gdi_rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The sum is taken in 64 bits because two large 32-bit coordinates could overflow.
gdi_point centre_of(const gdi_rect& r) {
    return {int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2)};
}

// The grid's snap of the moment: its spacing in model units, 0 when off.
int64_t grid_step() {
    // Zero also stands for a missing view manager or an unset callback. Callers must test for it,
    // since snap divides by the step.
    if (!ZpSingleton<ZvViewManager>::Exists()) return 0;
    const ZvViewManager* views = ZvViewManager::GetInstance();
    if (!views->snap_state) return 0;
    const zv_snap_state s = views->snap_state();
    // Model units are hundredths of a millimetre: a 5 mm grid gives 500.
    return s.alt && s.grid_visible && s.grid_mm > 0 ? int64_t(s.grid_mm) * 100 : 0;
}

// Rounds toward zero on both sides: with a step of 500, 1270 gives 1000 and -1270 gives -1000.
int32_t snap(int32_t c, int64_t step) {
    return int32_t(c - c % step);
}

int32_t page_width() {
    if (!ZpSingleton<ZvViewManager>::Exists()) return 21000;
    const ZvViewWindow* view = ZvViewManager::GetInstance()->GetActiveView();
    return view ? view->PageWidth() : 21000;
}

}  // namespace

gdi_size zv_handle_half(const gdi_dc& dc) {
    gdi_point p[2] = {{0, 0}, {4, 4}};
    dc.dp_to_lp(p);
    // The difference of two points cancels the device origin, and abs covers mappings with a
    // flipped axis. The minimum of 1 keeps handles from collapsing at high zoom.
    return {std::max<int32_t>(1, std::abs(p[1].x - p[0].x)), std::max<int32_t>(1, std::abs(p[1].y - p[0].y))};
}

void ZvTracker::SetFigure(ZmObject* figure) {
    figure_ = figure;
    PlaceHandles();
}

void ZvTracker::SetOffset(int32_t x, int32_t y) {
    previous_offset_ = offset_;
    offset_ = {x, y};
}

float ZvTracker::GetConstrainedScaleX() const {
    if (!constrained_) return raw_scale_x_;
    // The factor further from 1 wins for both axes: raw 1.5 and 0.8 give 1.5 twice. An edge handle
    // leaves the other axis at 1, so its own factor scales both. GetConstrainedScaleY must choose
    // by the same test to stay uniform.
    return std::fabs(raw_scale_x_ - 1.0f) > std::fabs(raw_scale_y_ - 1.0f) ? raw_scale_x_ : raw_scale_y_;
}

float ZvTracker::GetConstrainedScaleY() const {
    if (!constrained_) return raw_scale_y_;
    return std::fabs(raw_scale_x_ - 1.0f) > std::fabs(raw_scale_y_ - 1.0f) ? raw_scale_x_ : raw_scale_y_;
}

float ZvTracker::GetConstrainedAngle() const {
    if (!constrained_) return raw_angle_;
    // Whole degrees toward zero, then whole 45-degree steps toward zero.
    const int whole = int(raw_angle_);
    // 100.7 becomes 100, then 90; -50 becomes -45.
    return float(whole / 45 * 45);
}

// Until this runs, the published scales and angle keep their earlier values; neither Track nor
// StartAt touches them.
void ZvTracker::UpdateConstrained() {
    scale_y_ = GetConstrainedScaleY();
    scale_x_ = GetConstrainedScaleX();
    angle_ = GetConstrainedAngle();
}

void ZvTracker::StartAt(int mode, gdi_point start) {
    start_point_ = start;
    track_point_ = start;
    previous_offset_ = offset_;
    offset_ = {};
    mode_ = mode;
    raw_scale_x_ = raw_scale_y_ = 1.0f;
    raw_angle_ = 0.0f;
}

gdi_point ZvTracker::GetFigureCenter() const {
    return figure_ ? centre_of(figure_->BoundingRect()) : gdi_point{};
}

// The point opposite the dragged handle, which a resize holds still: the right handle gives the
// middle of the left edge. Modes other than the resize ones give the origin.
gdi_point ZvTracker::GetHandleAnchor() const {
    if (!figure_) return {};
    const gdi_rect& b = figure_->BoundingRect();
    const gdi_point c = centre_of(b);
    switch (mode_) {
        case kZvTrackRight: return {b.left, c.y};
        case kZvTrackBottom: return {c.x, b.top};
        case kZvTrackLeft: return {b.right, c.y};
        case kZvTrackTop: return {c.x, b.bottom};
        case kZvTrackBottomRight: return {b.left, b.top};
        case kZvTrackBottomLeft: return {b.right, b.top};
        case kZvTrackTopLeft: return {b.right, b.bottom};
        case kZvTrackTopRight: return {b.left, b.bottom};
        default: return {};
    }
}

bool ZvTracker::IsMoveOnly() const {
    return dynamic_cast<ZmNumericString*>(figure_) || dynamic_cast<ZmString*>(figure_) ||
           dynamic_cast<ZmUIInvisibleRect*>(figure_);
}

void ZvTracker::PlaceHandles() {
    // Cleared first, so that no figure or all-zero bounds leaves nothing to hit.
    handle_rects_ = {};
    if (!figure_) return;
    gdi_rect b = figure_->BoundingRect();
    if (b == gdi_rect{}) return;
    // A figure that runs past the page's edge gets its handles round the
    // part the page shows: the view scrolls over the page alone, so handles
    // beyond its edge could be neither seen nor grabbed. A resize still
    // scales the whole figure from its own bounds.
    const gdi_rect shown{std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, page_width()),
                         std::min(b.bottom, kZvPageHeight)};
    // A figure wholly off the page gives an inverted intersection and keeps its own bounds. One
    // from 20000 to 23000 on a page 21000 wide gets its right handles at 21000.
    if (shown.left <= shown.right && shown.top <= shown.bottom) b = shown;
    const int32_t hx = half_.cx, hy = half_.cy;
    // A horizontal or vertical line gets a box around it.
    if (b.right == b.left || b.bottom == b.top) b = {b.left - hx, b.top - hy, b.right + hx, b.bottom + hy};
    const gdi_point c = centre_of(b);
    // This order must match kModeOfHandle and the corner test i < 4 used for rotation.
    const gdi_point at[8] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom},
                             {b.left, c.y},   {c.x, b.top},     {b.right, c.y},     {c.x, b.bottom}};
    for (int i = 0; i < 8; ++i)
        handle_rects_[i] = {at[i].x - hx, at[i].y - hy, at[i].x + hx, at[i].y + hy};
    handle_rects_[8] = b;
}

int ZvTracker::HitHandle(int32_t x, int32_t y) const {
    if (!figure_) return -1;
    for (int i = 0; i < 8; ++i)
        if (contains(handle_rects_[i], x, y)) return i;
    return -1;
}

bool ZvTracker::HitTest(int32_t x, int32_t y) {
    if (!figure_) return false;
    int hit = -1;
    // The small handles come before the whole rectangle at index 8, which overlaps them and would
    // otherwise turn a resize into a move.
    for (int i = 0; i < 9 && hit < 0; ++i)
        if (contains(handle_rects_[i], x, y)) hit = i;
    if (hit < 0) return false;
    // Resets the raw values and starts with no mode. In rotation mode a hit on an edge middle
    // leaves it so: the hit still returns true, but Track then returns false.
    StartAt(kZvTrackNone, {x, y});
    if (!rotation_mode_) {
        mode_ = IsMoveOnly() ? kZvTrackMove : kModeOfHandle[hit];
    } else if (hit < 4) {
        mode_ = kZvTrackRotate;
    } else if (hit == 8) {
        mode_ = kZvTrackMove;
    }
    // A resize follows the handle's centre, not where in it the press fell.
    if (mode_ >= kZvTrackRight && mode_ <= kZvTrackTopRight) start_point_ = centre_of(handle_rects_[hit]);
    track_point_ = start_point_;
    return true;
}

bool ZvTracker::Track(int32_t x, int32_t y) {
    if (!figure_ || mode_ == kZvTrackNone) return false;
    track_point_ = {x, y};
    const gdi_rect& b = figure_->BoundingRect();
    // At least 1, because the scales divide by these and a straight line has no width or no
    // height.
    const float w = float(std::max<int32_t>(1, b.right - b.left));
    const float h = float(std::max<int32_t>(1, b.bottom - b.top));
    int32_t dx = x - start_point_.x, dy = y - start_point_.y;
    if (const int64_t step = grid_step()) {
        if (mode_ == kZvTrackMove) {
            // Snaps the distance, then the corner it leads to, so the top left lands on the grid.
            // With left 1030, dx 1270 and step 500: 1000, then 2030 to 2000, so dx becomes 970.
            const int32_t gx = snap(b.left + snap(dx, step), step), gy = snap(b.top + snap(dy, step), step);
            dx = gx - b.left;
            dy = gy - b.top;
        } else if (mode_ != kZvTrackRotate) {
            x = snap(x, step);
            y = snap(y, step);
            dx = x - start_point_.x;
            dy = y - start_point_.y;
        }
    }
    if (mode_ == kZvTrackMove) {
        // The right and bottom limits are applied after the left and top ones and win when the
        // figure is too large to meet both.
        if (b.left + dx < kZvMoveMargin) dx = kZvMoveMargin - b.left;
        if (b.top + dy < kZvMoveMargin) dy = kZvMoveMargin - b.top;
        const int32_t width = page_width();
        if (b.right + dx > width) dx = width - b.right;
        if (b.bottom + dy > kZvPageHeight) dy = kZvPageHeight - b.bottom;
    } else if (mode_ != kZvTrackRotate) {
        // Adding the shortfall acts as if the point stood at the margin: x = 40 adds 60 to dx.
        if (x < kZvResizeMargin) dx += kZvResizeMargin - x;
        if (y < kZvResizeMargin) dy += kZvResizeMargin - y;
    }
    switch (mode_) {
        case kZvTrackMove: SetOffset(dx, dy); break;
        // With w = 2000, dx = 500 gives 1.25 here, while the left handle subtracts dx and needs
        // -500 for the same factor. Dragging past the opposite side makes the factor negative.
        case kZvTrackRight: raw_scale_x_ = (w + dx) / w, raw_scale_y_ = 1.0f; break;
        case kZvTrackBottom: raw_scale_x_ = 1.0f, raw_scale_y_ = (h + dy) / h; break;
        case kZvTrackLeft: raw_scale_x_ = (w - dx) / w, raw_scale_y_ = 1.0f; break;
        case kZvTrackTop: raw_scale_x_ = 1.0f, raw_scale_y_ = (h - dy) / h; break;
        case kZvTrackBottomRight: raw_scale_x_ = (w + dx) / w, raw_scale_y_ = (h + dy) / h; break;
        case kZvTrackBottomLeft: raw_scale_x_ = (w - dx) / w, raw_scale_y_ = (h + dy) / h; break;
        case kZvTrackTopLeft: raw_scale_x_ = (w - dx) / w, raw_scale_y_ = (h - dy) / h; break;
        case kZvTrackTopRight: raw_scale_x_ = (w + dx) / w, raw_scale_y_ = (h - dy) / h; break;
        case kZvTrackRotate: {
            const gdi_point c = centre_of(b);
            // y grows downward, so it is subtracted from the centre's to make counterclockwise
            // positive: from right of the centre to straight above it is 90 degrees.
            const double now = std::atan2(double(c.y) - y, double(x) - c.x);
            const double then = std::atan2(double(c.y) - start_point_.y, double(start_point_.x) - c.x);
            raw_angle_ = float((now - then) * 57.29577951308232);
            break;
        }
        default: return false;
    }
    return true;
}

void ZvTracker::Draw(gdi_dc* dc) {
    if (!dc || !figure_) return;
    // The size must be known before placing, as it changes with the device's mapping.
    half_ = zv_handle_half(*dc);
    PlaceHandles();
    if (figure_->BoundingRect() == gdi_rect{}) return;
    const bool move_only = IsMoveOnly();
    // The figure's own rectangle, index 8, is hit but not drawn. Rotation gives round corners even
    // to move-only figures, whose edge handles are left out.
    for (int i = 0; i < 8; ++i) {
        const gdi_rect& r = handle_rects_[i];
        if (i < 4 && rotation_mode_) dc->ellipse(r.left, r.top, r.right, r.bottom);
        else if (i < 4 || !move_only) dc->rectangle(r.left, r.top, r.right, r.bottom);
    }
}

// ---- the vertex marker ----

ZvVertexTracker::ZvVertexTracker() = default;

void ZvVertexTracker::SetVertex(int32_t x, int32_t y) {
    vertex_ = {x, y};
    matrix_ = ZpMath::TranslationMatrix(x, y);
    Update();
}

void ZvVertexTracker::ComputeBoundingRect() {
    // Before the first draw there is no square yet, so the bounds shrink to the vertex itself.
    bounds_ = mark_rect_ == gdi_rect{} ? gdi_rect{vertex_.x, vertex_.y, vertex_.x, vertex_.y} : mark_rect_;
}

void ZvVertexTracker::Draw(gdi_dc* dc) {
    if (!dc) return;
    const gdi_size h = zv_handle_half(*dc);
    // Kept for HitTest, Redraw and the bounding rectangle, which all use the square of the last
    // draw.
    mark_rect_ = {vertex_.x - h.cx, vertex_.y - h.cy, vertex_.x + h.cx, vertex_.y + h.cy};
    dc->rectangle(mark_rect_.left, mark_rect_.top, mark_rect_.right, mark_rect_.bottom);
}

int ZvVertexTracker::HitTest(int32_t x, int32_t y) {
    return contains(mark_rect_, x, y) ? 1 : 0;
}

void ZvVertexTracker::Redraw() {
    if (!ZpSingleton<ZvViewManager>::Exists()) return;
    if (ZvViewWindow* view = ZvViewManager::GetInstance()->GetActiveView()) {
        view->InvalidateModelArea(mark_rect_);
        view->UpdateNow();
    }
}
