/*
 * Holds an object's placement as one matrix and reports changes to the drawing's database. Move,
 * Scale and Rotate multiply their step onto the right of the matrix, so it acts after what is
 * already there, and finish with Update, which recomputes the bounds and sends the notice.
 * Transform and Flip stop short of that, so their callers see old bounds until an Update follows.
 * The rectangle helpers at the end work on plain values and touch no object.
 */
#include "editors/figure/figure_object.h"

#include <algorithm>

#include "editors/figure/figure_database.h"

const arc_class ZmObject::klass{"ZmObject", 100, nullptr, nullptr};

ZmObject::ZmObject() = default;

ZmObject::~ZmObject() = default;

void ZmObject::LocalToWorld(gdi_point& out, const gdi_point& in) const {
    zp_dpoint p = ZpMath::TransformPoint({double(in.x), double(in.y)}, matrix_);
    out = {zp_trunc(p.x), zp_trunc(p.y)};
}

void ZmObject::MapPoint(gdi_point& out, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t scale_cx,
                        int32_t scale_cy, float sx, float sy, int32_t rot_cx, int32_t rot_cy, float degrees) const {
    MapPointWith(out, x, y, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, matrix_);
}

// The matrix comes by value, so a pending drag can be tried out without altering the object it
// belongs to.
void ZmObject::MapPointWith(gdi_point& out, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t scale_cx,
                            int32_t scale_cy, float sx, float sy, int32_t rot_cx, int32_t rot_cy, float degrees,
                            ZpMatrix m) {
    // Without a pending transform every factor below is exactly the
    // identity, so the product is the matrix itself.
    bool pending = dx != 0 || dy != 0 || sx != 1.0f || sy != 1.0f || degrees != 0.0f;
    if (pending) {
        using M = ZpMath;
        m = M::Multiply(m, M::TranslationMatrix(-rot_cx, -rot_cy));
        m = M::Multiply(m, M::RotationMatrix(degrees));
        m = M::Multiply(m, M::TranslationMatrix(rot_cx, rot_cy));
        // Shifting the centre to zero and back keeps it fixed: x = 1000 scaled by 2 about 500 goes
        // to 500, 1000, then 1500.
        m = M::Multiply(m, M::TranslationMatrix(-scale_cx, -scale_cy));
        m = M::Multiply(m, M::ScalingMatrix(sx, sy));
        m = M::Multiply(m, M::TranslationMatrix(scale_cx, scale_cy));
        m = M::Multiply(m, M::TranslationMatrix(dx, dy));
    }
    zp_dpoint p = ZpMath::TransformPoint({double(float(x)), double(float(y))}, m);
    out = {zp_trunc(p.x), zp_trunc(p.y)};
}

void ZmObject::Serialize(arc_archive& ar) {
    const zm_store_context& ctx = zm_context(ar);
    if (ctx.control_form) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                float v = float(matrix_.m[r][c]);
                ar.f32(v);
                // Written back only when loading; storing must not round the live doubles to
                // single precision.
                if (ar.is_loading()) matrix_.m[r][c] = v;
            }
        formula_coordinates(ar, &current_invalid_.left, 4);
        return;
    }
    for (auto& row : matrix_.m)
        for (double& v : row)
            ar.f64(v);
    zm_coordinates(ar, &current_invalid_.left, 4);
    ar.i32(transformed_);
}

void ZmObject::SetHighlight(int on) {
    highlight_ = on;
    if (on == 0) picked_ = {};
    Update();
}

void ZmObject::Move(int32_t dx, int32_t dy) {
    matrix_ = ZpMath::Multiply(matrix_, ZpMath::TranslationMatrix(dx, dy));
    Update();
}

void ZmObject::Scale(int32_t cx, int32_t cy, float sx, float sy) {
    ZpMatrix m = ZpMath::Multiply(matrix_, ZpMath::TranslationMatrix(-cx, -cy));
    m = ZpMath::Multiply(m, ZpMath::ScalingMatrix(sx, sy));
    matrix_ = ZpMath::Multiply(m, ZpMath::TranslationMatrix(cx, cy));
    // Set before Update, so receivers told there already see the flag.
    transformed_ = 1;
    Update();
}

void ZmObject::Rotate(int32_t cx, int32_t cy, float degrees) {
    ZpMatrix m = ZpMath::Multiply(matrix_, ZpMath::TranslationMatrix(-cx, -cy));
    m = ZpMath::Multiply(m, ZpMath::RotationMatrix(degrees));
    matrix_ = ZpMath::Multiply(m, ZpMath::TranslationMatrix(cx, cy));
    transformed_ = 1;
    Update();
}

// Only the flag changes here: the points are ignored, the matrix stays and nobody is told.
void ZmObject::Flip(const gdi_point&, const gdi_point&) {
    transformed_ = 1;
}

void ZmObject::Update() {
    ComputeBoundingRect();
    // The last reported area must be saved before the new bounds replace it, because receivers
    // read both during NotifyChanged. After a load, the stored rectangle serves as the old area at
    // the first update.
    previous_invalid_ = current_invalid_;
    current_invalid_ = bounds_;
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->NotifyChanged(this);
    previous_invalid_ = {};
}

void ZmObject::Transform(const ZpMatrix& m) {
    matrix_ = ZpMath::Multiply(matrix_, m);
}

bool ZmObject::AfterLoad(const zm_store_context&) {
    return true;
}

gdi_rect zm_normalized(const gdi_rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// Edges that merely touch do not meet: 0 to 10 and 10 to 20 fail the strict test. A box of zero
// width lying strictly inside the other passes it.
bool zm_rects_meet(const gdi_rect& a, const gdi_rect& b) {
    gdi_rect x = zm_normalized(a), y = zm_normalized(b);
    return x.left < y.right && y.left < x.right && x.top < y.bottom && y.top < x.bottom;
}

gdi_rect zm_inflated(const gdi_rect& r, int32_t d) {
    auto grow = [](int32_t v, int64_t by) {
        // The sum is made in 64 bits and clamped before narrowing, so a large d cannot wrap
        // around.
        return int32_t(std::clamp<int64_t>(int64_t(v) + by, -kZmMaxStoredCoordinate * int64_t(2),
                                           kZmMaxStoredCoordinate * int64_t(2)));
    };
    return {grow(r.left, -int64_t(d)), grow(r.top, -int64_t(d)), grow(r.right, d), grow(r.bottom, d)};
}

gdi_rect zm_union(const gdi_rect& a, const gdi_rect& b) {
    // An empty rectangle must not take part, or {0, 0, 0, 0} joined with {100, 100, 200, 200}
    // would stretch to the origin.
    if (a.empty()) return b.empty() ? gdi_rect{} : b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
