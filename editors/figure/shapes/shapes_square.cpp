/*
 * Builds, draws, picks and stores a solid made of base corners, top corners and an apex, all kept
 * relative to the mean of the base. Render maps the corners once into a shared set, from which the
 * edge methods draw and decide what is hidden. HitPart works separately, from world positions of
 * the same corners. Both return early without four base corners, which is the state of a solid
 * before SetGeometry or a load.
 */
#include "editors/figure/shapes/shapes_square.h"

#include "editors/figure/figure_store.h"
#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmSquare::klass{"ZmSquare", 100, &ZmFigure::klass,
                                []() -> arc_object* { return new ZmSquare; }};

ZmSquare::ZmSquare() {
    type_id_ = kTypeId;
}

void ZmSquare::SetGeometry(const gdi_point base[4], const gdi_point top[4], int32_t x, int32_t y,
                           int32_t kind) {
    // Summed in 64 bits, since four 32-bit coordinates can overflow 32. The division drops the
    // fraction: x values 0, 100, 100, 3 sum to 203 and give 50. Nothing is lost, as the same whole
    // origin is subtracted here and put back by the matrix.
    int64_t sx = 0, sy = 0;
    for (int i = 0; i < 4; ++i) {
        sx += base[i].x;
        sy += base[i].y;
    }
    origin_ = {int32_t(sx / 4), int32_t(sy / 4)};
    matrix_ = ZpMath::Multiply(ZpMatrix{}, ZpMath::TranslationMatrix(origin_.x, origin_.y));
    base_.clear();
    top_.clear();
    // Both arrays are read whatever the kind, so a pyramid's caller must also pass four top
    // points.
    for (int i = 0; i < 4; ++i) {
        base_.push_back({base[i].x - origin_.x, base[i].y - origin_.y});
        top_.push_back({top[i].x - origin_.x, top[i].y - origin_.y});
    }
    apex_ = {x - origin_.x, y - origin_.y};
    kind_ = kind;
    Update();
}

void ZmSquare::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                      float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (base_.size() < 4) return;
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    corners c;
    c.W = zm_map(*this, apex_, a);
    bool prism = kind_ != kPyramid && top_.size() >= 4;
    for (int i = 0; i < 4; ++i) {
        c.B[i] = zm_map(*this, base_[size_t(i)], a);
        // With each top corner set to the apex, the edge methods need no separate case for a
        // pyramid.
        c.T[i] = prism ? zm_map(*this, top_[size_t(i)], a) : c.W;
    }
    RenderBaseEdges(mode, c, dc);
    if (kind_ == kPrism && prism) RenderTopEdges(mode, c, dc);
    RenderLateralEdges(mode, c, dc);
    if (mode == kZmRenderBounds) zm_solid_snap_points(*this, base_, top_, kind_ == kPyramid, c.W);
}

void ZmSquare::RenderBaseEdges(int mode, const corners& c, gdi_dc* dc) {
    if (mode != kZmRenderScreen && mode != kZmRenderPicture) {
        dc->polygon(c.B);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // The side of the base edge on which the matching top corner lies decides whether it is
        // hidden, so listing the base corners in the opposite turning order would swap the answer.
        const gdi_point &from = c.B[i], &to = c.B[(i + 1) % 4];
        DrawEdge(dc, from, to, zm_left(from, to, c.T[i]), line_style_, line_width_);
    }
}

void ZmSquare::RenderTopEdges(int mode, const corners& c, gdi_dc* dc) {
    if (mode != kZmRenderScreen && mode != kZmRenderPicture) {
        dc->polygon(c.T);
        return;
    }
    for (int i = 0; i < 4; ++i)
        DrawEdge(dc, c.T[i], c.T[(i + 1) % 4], false, line_style_, line_width_);
}

void ZmSquare::RenderLateralEdges(int mode, const corners& c, gdi_dc* dc) {
    if (mode == kZmRenderBounds) zm_apex_marker(dc, c.W);
    for (int i = 0; i < 4; ++i) {
        const gdi_point &prev = c.B[(i + 3) % 4], &b = c.B[i], &next = c.B[(i + 1) % 4];
        // Hidden when the edge leaves b between the two base edges carried on past b. If those run
        // along (100,0) and (0,100) and the top corner is offset by (30,30), the edge lies between
        // them. The hit mask draws each edge as visible.
        bool hidden =
            mode != kZmRenderHitMask && IsAngleInRange(zm_dir(prev, b), zm_dir(next, b), zm_dir(b, c.T[i]));
        DrawEdge(dc, b, c.T[i], hidden, line_style_, line_width_);
    }
}

int ZmSquare::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    if (base_.size() < 4) return 0;
    auto world = [&](gdi_point p) {
        gdi_point w;
        LocalToWorld(w, p);
        return w;
    };
    // Without four top corners the side edges go to the apex, so top_ is not indexed past its end.
    bool prism = kind_ == kPrism && top_.size() >= 4;
    std::vector<zm_segment> edges;
    for (size_t i = 0; i < 4; ++i)
        edges.push_back({world(base_[i]), world(base_[(i + 1) % 4])});
    if (prism)
        for (size_t i = 0; i < 4; ++i)
            edges.push_back({world(top_[i]), world(top_[(i + 1) % 4])});
    for (size_t i = 0; i < 4; ++i)
        edges.push_back({world(base_[i]), world(prism ? top_[i] : apex_)});
    return zm_hit_part(*this, x, y, edges, line_width_, out);
}

void ZmSquare::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    Zm3DAttribute::Serialize(ar, line_width_);
    // Files before version 105 hold 32 bytes here that nothing reads; the
    // older forms written for loading tests hold them as zeros.
    if (zm_context(ar).version < 105) {
        // Passed through in both directions to keep the fields after it in step.
        uint8_t unused[32] = {};
        ar.block(unused, sizeof unused);
    }
    zm_point(ar, origin_);
    for (std::vector<gdi_point>* list : {&base_, &top_}) {
        int32_t n = int32_t(list->size());
        if (ar.is_storing())
            ar.put_u32(uint32_t(n));
        else
            n = zm_read_point_count(ar);
        zm_point_list(ar, *list, n);
    }
    ar.i32(kind_);
    zm_point(ar, apex_);
    // Checked last because the kind follows the corner lists. An empty base is accepted, and such
    // a solid draws nothing.
    if (ar.is_loading() && !base_.empty() && (base_.size() < 4 || (kind_ == kPrism && top_.size() < 4)))
        ar.fail(arc_fault::bad_data, "Square solid without its corners");
}
