/*
 * Places, mirrors, stores and draws small point markers whose shape is kept around a local origin
 * and put into the drawing by the figure's matrix. SetPoint goes through SetPlace for size,
 * position and matrix, then builds the local shape and calls Update. Later moves touch the matrix
 * alone, so Place and position_ can differ, and each method below depends on which of the two it
 * reads.
 */
#include "editors/figure/shapes/shapes_point.h"

#include "editors/figure/figure_services.h"
#include "editors/figure/shapes/shapes_common.h"

// The class name is written into the stored record, so changing it changes the stored form.
const arc_class ZmBlackPoint::klass{"ZmBlackPoint", 100, &ZmFigure::klass,
                                    []() -> arc_object* { return new ZmBlackPoint; }};
const arc_class ZmWhitePoint::klass{"ZmWhitePoint", 100, &ZmFigure::klass,
                                    []() -> arc_object* { return new ZmWhitePoint; }};
const arc_class ZmXPoint::klass{"ZmXPoint", 100, &ZmFigure::klass,
                                []() -> arc_object* { return new ZmXPoint; }};

namespace {

constexpr gdi_color kBlack = 0, kWhite = 0xFFFFFF;

}  // namespace

// ---- the point base ----

void ZmPointFigure::SetPlace(int32_t x, int32_t y, int32_t size) {
    size_ = size;
    position_ = {x, y};
    // Replaces the matrix outright, dropping earlier moves and turns. Update is left to the
    // callers, which must first set their local shape.
    matrix_ = ZpMath::Multiply(ZpMatrix{}, ZpMath::TranslationMatrix(x, y));
}

// Maps the local origin through the matrix: after SetPoint(1000, 2000, 80) and Move(500, 0) this
// gives (1500, 2000), while position_ is still (1000, 2000).
gdi_point ZmPointFigure::Place() const {
    gdi_point c;
    LocalToWorld(c, {0, 0});
    return c;
}

void ZmPointFigure::SetSize(int32_t size) {
    // Read before SetPoint, which overwrites the matrix that holds any moves.
    gdi_point c = Place();
    SetPoint(c.x, c.y, size);
    Update();
}

void ZmPointFigure::Rotate(int32_t cx, int32_t cy, float degrees) {
    if (zm_tools().point_move_tool_current()) ZmFigure::Rotate(cx, cy, degrees);
}

// Mirroring the centre is enough, as the shape is symmetric about it: in the line x = 2000, a
// point at (1000, 1000) is set anew at (3000, 1000).
void ZmPointFigure::Flip(const gdi_point& a, const gdi_point& b) {
    gdi_point m = zm_mirror_point(a, b, Place());
    SetPoint(m.x, m.y, size_);
}

void ZmPointFigure::ComputeBoundingRect() {
    gdi_point c = Place();
    bounds_ = zm_normalized({c.x - size_, c.y - size_, c.x + size_, c.y + size_});
    ClearVertices();
    AddVertex(c);
}

// Copies from position_, not Place, so moves made since the last SetPoint are not carried over
// here. Returns null when no object of the type could be made.
ZmFigure* ZmPointFigure::Clone(ZmObject* source) {
    auto* copy = zm_new_like<ZmPointFigure>(source, type_id_);
    if (copy) copy->SetPoint(position_.x, position_.y, size_);
    return copy;
}

void ZmPointFigure::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    zm_point(ar, position_);
    // Held to the coordinate bound, so that the bounds about a stored
    // position stay within 32 bits.
    zm_coordinates(ar, &size_, 1);
}

// ---- the dots ----

ZmBlackPoint::ZmBlackPoint() : ZmDotPoint(kBlack) {
    type_id_ = kTypeId;
}

ZmWhitePoint::ZmWhitePoint() : ZmDotPoint(kWhite) {
    type_id_ = kTypeId;
}

void ZmDotPoint::SetPoint(int32_t x, int32_t y, int32_t size) {
    SetPlace(x, y, size);
    rect_ = zm_normalized({-size, -size, size, size});
    Update();
}

void ZmDotPoint::Serialize(arc_archive& ar) {
    ZmPointFigure::Serialize(ar);
    // Storing and loading share this code, so the values are copied back to let a load take
    // effect.
    int32_t v[4] = {rect_.left, rect_.top, rect_.right, rect_.bottom};
    zm_coordinates(ar, v, 4);
    rect_ = {v[0], v[1], v[2], v[3]};
}

void ZmDotPoint::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                        float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (mode == kZmRenderScale || mode == kZmRenderRotate || mode == kZmRenderPreview) return;
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    // Three corners suffice: p0 gives left and top, p1 the right, p2 the bottom.
    gdi_point p0 = zm_map(*this, {rect_.left, rect_.top}, a), p1 = zm_map(*this, {rect_.right, rect_.top}, a),
              p2 = zm_map(*this, {rect_.right, rect_.bottom}, a);
    // Returns before any selection, so a move outline uses the pen and brush the caller has set.
    if (mode == kZmRenderMove) {
        dc->ellipse(p0.x, p0.y, p1.x, p2.y);
        return;
    }
    // On screen and in pictures the dot's own colours; into paths and the
    // hit bitmap in white.
    bool drawn = mode == kZmRenderScreen || mode == kZmRenderPicture;
    gdi_pen old_pen = dc->select_pen({GDI_PS_SOLID, 0, drawn ? kBlack : kWhite});
    gdi_brush old_brush = dc->select_brush(zm_solid_brush(drawn ? inside_ : kWhite));
    dc->ellipse(p0.x, p0.y, p1.x, p2.y);
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
}

// ---- the cross ----

ZmXPoint::ZmXPoint() {
    type_id_ = kTypeId;
}

void ZmXPoint::SetPoint(int32_t x, int32_t y, int32_t size) {
    SetPlace(x, y, size);
    corners_[0] = {-size, -size};
    corners_[1] = {-size, size};
    corners_[2] = {size, -size};
    corners_[3] = {size, size};
    Update();
}

void ZmXPoint::Serialize(arc_archive& ar) {
    ZmPointFigure::Serialize(ar);
    for (gdi_point& c : corners_)
        zm_point(ar, c);
}

// Spans the mapped opposite corners 0 and 3 rather than using size_ as the base does.
void ZmXPoint::ComputeBoundingRect() {
    zp_dpoint a = ZpMath::TransformPoint({double(corners_[0].x), double(corners_[0].y)}, matrix_);
    zp_dpoint b = ZpMath::TransformPoint({double(corners_[3].x), double(corners_[3].y)}, matrix_);
    bounds_ = zm_normalized({zp_trunc(a.x), zp_trunc(a.y), zp_trunc(b.x), zp_trunc(b.y)});
    ClearVertices();
    // Summed in 64 bits, since two large 32-bit edges could overflow before the halving.
    AddVertex({int32_t((int64_t(bounds_.left) + bounds_.right) / 2),
               int32_t((int64_t(bounds_.top) + bounds_.bottom) / 2)});
}

void ZmXPoint::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                      float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (mode == kZmRenderScale || mode == kZmRenderRotate || mode == kZmRenderPreview) return;
    std::vector<gdi_point> c =
        zm_map_points(*this, corners_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees});
    bool drawn = mode == kZmRenderScreen || mode == kZmRenderPicture;
    gdi_brush old_brush;
    if (drawn) old_brush = dc->select_brush(zm_solid_brush(kWhite));
    dc->move_to(c[0].x, c[0].y);
    dc->line_to(c[3].x, c[3].y);
    dc->move_to(c[2].x, c[2].y);
    dc->line_to(c[1].x, c[1].y);
    if (drawn) dc->select_brush(old_brush);
}

// Ignores the colour passed and still reports success, so the cross stays unfilled.
int ZmXPoint::SetFillColor(gdi_color) {
    fill_colour_ = kZmNoColour;
    Update();
    return 1;
}

int ZmXPoint::GetFillColor(gdi_color& out) {
    out = kZmNoColour;
    return 1;
}
