/*
 * Holds a triangular prism or pyramid as flat points about an origin and decides at each drawing
 * which edges are hidden. Render maps every vertex twice, once to where it is drawn and once
 * without the figure's own turns, and hands both sets to the lateral, base and top passes, which
 * judge by the second and draw by the first. HitPart rebuilds the same edges from the stored
 * points. SetPoints and Serialize are the ways the vertices get in, and fewer than three base
 * points make Render, HitPart and Clone give up early.
 */
#include "editors/figure/shapes/shapes_triangle.h"

#include <stdexcept>

#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmTriangle::klass{"ZmTriangle", 100, &ZmFigure::klass,
                                  []() -> arc_object* { return new ZmTriangle; }};

// The first three vertices of base and top, and the apex: drawn (where they
// are on the page, with the drag's transform) and as the directions see
// them (moved to the figure's place, without its own turns).
struct ZmTriangle::corners {
    gdi_point B[3], T[3], W;
    gdi_point b[3], t[3], w;
    // True for a prism with at least three top points. T and t are filled only then, so the passes
    // must test it before using them.
    bool top = false;
};

ZmTriangle::ZmTriangle() {
    type_id_ = kTypeId;
}

void ZmTriangle::SetPoints(const std::vector<gdi_point>& base, const std::vector<gdi_point>& top, int32_t x,
                           int32_t y, int32_t kind) {
    if (base.size() < 3) throw std::out_of_range("invalid vector<T> subscript");
    kind_ = kind;
    // Halfway between the first two vertices in x and between the first and third in y. A base of
    // (1000, 3000), (4000, 3000), (2000, 1000) gives the origin (2500, 2000) and a first offset of
    // (-1500, 1000).
    origin_ = {base[1].x + (base[0].x - base[1].x) / 2, base[0].y + (base[2].y - base[0].y) / 2};
    apex_ = {x - origin_.x, y - origin_.y};
    // A plain translation: turns and scalings the figure had before are dropped with the old
    // matrix.
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    // The lists are cleared before the arguments are read, so a caller must pass copies and not
    // this figure's own BasePoints or TopPoints.
    base_.clear();
    for (gdi_point p : base)
        base_.push_back({p.x - origin_.x, p.y - origin_.y});
    if (kind == kPrism) {
        top_.clear();
        for (gdi_point p : top)
            top_.push_back({p.x - origin_.x, p.y - origin_.y});
    }
    Update();
}

void ZmTriangle::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                        float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (base_.size() < 3) return;
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    gdi_point o;
    LocalToWorld(o, {0, 0});
    // Only the place of the local origin is taken from the figure's matrix. The drag's transform
    // still applies on top, through MapPointWith.
    ZpMatrix placed = ZpMath::TranslationMatrix(o.x, o.y);
    auto seen = [&](gdi_point p) {
        gdi_point out;
        MapPointWith(out, p.x, p.y, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, placed);
        return out;
    };
    corners c;
    // The kind is tested as well as the size, because a pyramid can still hold top points from an
    // earlier SetPoints.
    c.top = kind_ == kPrism && top_.size() >= 3;
    for (int i = 0; i < 3; ++i) {
        c.B[i] = zm_map(*this, base_[size_t(i)], a);
        c.b[i] = seen(base_[size_t(i)]);
        if (c.top) {
            c.T[i] = zm_map(*this, top_[size_t(i)], a);
            c.t[i] = seen(top_[size_t(i)]);
        }
    }
    c.W = zm_map(*this, apex_, a);
    c.w = seen(apex_);
    RenderLateralEdges(mode, c, dc);
    RenderBaseEdges(mode, c, dc);
    if (c.top) RenderTopEdges(mode, c, dc);
    if (mode == kZmRenderBounds) zm_solid_snap_points(*this, base_, top_, kind_ == kPyramid, c.W);
}

// Draws the edge from each base vertex to the apex or to its top vertex. In the hit mask none is
// worked out as hidden, so all are drawn as visible edges.
void ZmTriangle::RenderLateralEdges(int mode, const corners& c, gdi_dc* dc) {
    const gdi_point *b = c.b, *t = c.t;
    bool hidden[3] = {false, false, false};
    if (kind_ == kPyramid) {
        if (mode == kZmRenderBounds) zm_apex_marker(dc, c.W);
        // An apex inside the base, as seen, leaves all three edges visible.
        if (mode != kZmRenderHitMask && !zm_in_triangle(c.w, b[0], b[1], b[2])) {
            const gdi_point w = c.w;
            if (!zm_left(b[0], b[1], b[2])) {
                // Both directions run along the base's sides towards vertex i, so the range is the
                // angle opposite the base's own at that vertex. The edge is hidden when the apex
                // lies out there, beyond the vertex.
                for (int i = 0; i < 3; ++i)
                    hidden[i] = IsAngleInRange(zm_dir(b[(i + 2) % 3], b[i]), zm_dir(b[(i + 1) % 3], b[i]),
                                               zm_dir(b[i], w));
            } else {
                hidden[0] = IsAngleInRange(zm_dir(b[0], b[1]), zm_dir(b[0], b[2]), zm_dir(b[0], w));
                // Negated because the neighbours are given in the other order than for vertex 0:
                // previous, then next. The edge of vertex 2 stays visible for this orientation.
                hidden[1] = !IsAngleInRange(zm_dir(b[1], b[0]), zm_dir(b[1], b[2]), zm_dir(b[1], w));
            }
        }
        for (int i = 0; i < 3; ++i)
            DrawEdge(dc, c.B[i], c.W, hidden[i], line_style_, line_width_);
        return;
    }
    // For the bounds a prism needs no lateral edges: they join corners of the base and top loops,
    // which are drawn in this mode, and cannot reach beyond them.
    if (mode == kZmRenderBounds) {
        zm_apex_marker(dc, c.W);
        return;
    }
    if (!c.top) return;
    if (mode != kZmRenderHitMask) {
        if (!zm_left(b[0], b[1], b[2])) {
            hidden[0] = IsAngleInRange(zm_dir(t[0], t[2]), zm_dir(t[0], t[1]), zm_dir(t[0], b[0]));
            hidden[1] = IsAngleInRange(zm_dir(t[1], t[0]), zm_dir(t[1], t[2]), zm_dir(t[1], b[1]));
            // The third edge is judged from the other two base vertices, and both comparisons must
            // hold.
            hidden[2] = zm_dir(b[0], b[2]) > zm_dir(b[0], t[2]) && zm_dir(b[1], t[2]) > zm_dir(b[1], b[2]);
        } else {
            hidden[0] = IsAngleInRange(zm_dir(b[0], b[1]), zm_dir(b[0], b[2]), zm_dir(b[0], t[0]));
            hidden[1] = !IsAngleInRange(zm_dir(b[1], b[0]), zm_dir(b[1], b[2]), zm_dir(b[1], t[1]));
        }
    }
    for (int i = 0; i < 3; ++i)
        DrawEdge(dc, c.B[i], c.T[i], hidden[i], line_style_, line_width_);
}

void ZmTriangle::RenderBaseEdges(int mode, const corners& c, gdi_dc* dc) {
    // Outside the screen and picture modes hidden edges do not matter, so one closed line does;
    // the fourth point repeats the first to close it.
    if (mode != kZmRenderScreen && mode != kZmRenderPicture) {
        gdi_point loop[4] = {c.B[0], c.B[1], c.B[2], c.B[0]};
        dc->polyline(loop);
        return;
    }
    const gdi_point* b = c.b;
    // Each base vertex's partner above it: the top vertex, or the apex.
    gdi_point t[3] = {c.top ? c.t[0] : c.w, c.top ? c.t[1] : c.w, c.top ? c.t[2] : c.w};
    // The orientation picks the rule. In a counter-clockwise loop only the edge 0-1 can be hidden.
    // In the other, each edge is hidden when its partner vertex lies to its left, which is the
    // side away from the base's inside. For a pyramid all three partners are the apex.
    bool ccw = zm_left(b[0], b[1], b[2]);
    bool hidden01 = ccw ? !zm_in_triangle(t[0], b[0], b[1], b[2]) &&
                              IsAngleInRange(zm_dir(b[2], b[0]), zm_dir(b[2], b[1]), zm_dir(b[2], t[2]))
                        : zm_left(b[0], b[1], t[0]);
    DrawEdge(dc, c.B[0], c.B[1], hidden01, line_style_, line_width_);
    DrawEdge(dc, c.B[1], c.B[2], !ccw && zm_left(b[1], b[2], t[1]), line_style_, line_width_);
    DrawEdge(dc, c.B[2], c.B[0], !ccw && zm_left(b[2], b[0], t[2]), line_style_, line_width_);
}

// Called only when the corners hold a top.
void ZmTriangle::RenderTopEdges(int mode, const corners& c, gdi_dc* dc) {
    if (mode != kZmRenderScreen && mode != kZmRenderPicture) {
        gdi_point loop[4] = {c.T[0], c.T[1], c.T[2], c.T[0]};
        dc->polyline(loop);
        return;
    }
    const gdi_point *b = c.b, *t = c.t;
    bool hidden[3] = {false, false, false};
    // With the top running the other way round, all its edges are visible. Here the first edge is
    // judged by the side on which the base vertex lies, the other two by the direction from a base
    // vertex to its top vertex against the directions of the base's sides.
    if (zm_left(t[0], t[1], t[2])) {
        hidden[0] = !zm_left(t[0], t[1], b[0]);
        hidden[1] = IsAngleInRange(zm_dir(b[1], b[2]), zm_dir(b[2], b[0]), zm_dir(b[2], t[2]));
        hidden[2] = IsAngleInRange(zm_dir(b[2], b[1]), zm_dir(b[0], b[2]), zm_dir(b[1], t[1]));
    }
    DrawEdge(dc, c.T[0], c.T[1], hidden[0], line_style_, line_width_);
    DrawEdge(dc, c.T[1], c.T[2], hidden[1], line_style_, line_width_);
    DrawEdge(dc, c.T[2], c.T[0], hidden[2], line_style_, line_width_);
}

int ZmTriangle::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    if (base_.size() < 3) return 0;
    auto world = [&](gdi_point p) {
        gdi_point w;
        LocalToWorld(w, p);
        return w;
    };
    std::vector<zm_segment> edges;
    // The list ends with the first vertex again, so neighbouring pairs of its four points give all
    // three sides, the closing one included.
    for (size_t k = 0; k + 1 < base_.size(); ++k)
        edges.push_back({world(base_[k]), world(base_[k + 1])});
    bool prism = kind_ == kPrism && top_.size() >= 3;
    if (prism)
        for (size_t k = 0; k + 1 < top_.size(); ++k)
            edges.push_back({world(top_[k]), world(top_[k + 1])});
    // Stops at three to skip the repeated vertex. A prism thus offers nine edges and a pyramid
    // six.
    for (size_t j = 0; j < 3; ++j)
        edges.push_back({world(base_[j]), world(prism ? top_[j] : apex_)});
    return zm_hit_part(*this, x, y, edges, line_width_, out);
}

void ZmTriangle::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    Zm3DAttribute::Serialize(ar, line_width_);
    zm_point(ar, origin_);
    int32_t n = int32_t(base_.size());
    if (ar.is_storing())
        ar.put_u32(uint32_t(n));
    else
        n = zm_read_point_count(ar);
    zm_point_list(ar, base_, n);
    // The kind has to be read before the test below, which decides whether a top follows in the
    // record.
    ar.i32(kind_);
    zm_point(ar, apex_);
    if (kind_ == kPrism) {
        int32_t m = int32_t(top_.size());
        if (ar.is_storing())
            ar.put_u32(uint32_t(m));
        else
            m = zm_read_point_count(ar);
        zm_point_list(ar, top_, m);
    }
    // An empty base is accepted, since such a figure simply draws nothing. A prism with four base
    // points and three top points is refused, though three would be enough to draw.
    if (ar.is_loading() && !base_.empty() &&
        (base_.size() < 3 || (kind_ == kPrism && top_.size() < base_.size())))
        ar.fail(arc_fault::bad_data, "Triangular solid without its vertices");
}

ZmFigure* ZmTriangle::Clone(ZmObject* source) {
    // SetPoints would throw on such a base, so there is no copy.
    if (base_.size() < 3) return nullptr;
    auto* copy = zm_new_like<ZmTriangle>(source, kTypeId);
    if (!copy) return nullptr;
    auto placed = [&](const std::vector<gdi_point>& list) {
        std::vector<gdi_point> out;
        for (gdi_point p : list)
            out.push_back({p.x + origin_.x, p.y + origin_.y});
        return out;
    };
    // SetPoints wants model points and subtracts the origin itself, so the origin is added back
    // first; the copy then arrives at the same origin and offsets. It stands there untransformed,
    // as this figure's matrix is not passed on here.
    copy->SetPoints(placed(base_), placed(top_), apex_.x + origin_.x, apex_.y + origin_.y, kind_);
    return copy;
}
