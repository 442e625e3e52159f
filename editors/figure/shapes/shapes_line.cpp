/*
 * Keeps a segment as two ends about an origin, and draws, measures, picks, mirrors and copies it.
 * SetLine sets origin, matrix and ends together, and Flip and Clone go through it. Bounds, picking
 * and regions map the ends through the matrix, so they follow later changes to it.
 */
#include "editors/figure/shapes/shapes_line.h"

#include "editors/figure/figure_factory.h"
#include "editors/figure/shapes/shapes_common.h"
#include "platform/gdi/gdi_region.h"

const arc_class ZmLine::klass{"ZmLine", 100, &ZmArrowHeadBase::klass, []() -> arc_object* { return new ZmLine; }};

ZmLine::ZmLine() : ZmArrowHeadBase(2, zm_shared_arrow_defaults(), 2) {
    type_id_ = kTypeId;
}

void ZmLine::SetLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Halving truncates toward zero, but the ends are measured from the truncated origin, so
    // nothing is lost: x from -3 to 0 gives origin -1 and ends -2 and 1.
    origin_ = {(x0 + x1) / 2, (y0 + y1) / 2};
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    end0_ = {x0 - origin_.x, y0 - origin_.y};
    end1_ = {x1 - origin_.x, y1 - origin_.y};
    Update();
}

void ZmLine::Serialize(arc_archive& ar) {
    ZmArrowHeadBase::Serialize(ar);
    zm_point(ar, end0_);
    zm_point(ar, end1_);
    zm_point(ar, origin_);
}

void ZmLine::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                    int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    gdi_point e0 = zm_map(*this, end0_, a), e1 = zm_map(*this, end1_, a);
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) {
        DrawStyledLine(dc, e0.x, e0.y, e1.x, e1.y, line_style_, line_width_);
    } else {
        dc->move_to(e0.x, e0.y);
        dc->line_to(e1.x, e1.y);
    }
    // A head takes the opposite end first and its own tip second, which sets its direction.
    DrawHead(dc, 0, e1, e0);
    DrawHead(dc, 1, e0, e1);
}

void ZmLine::ComputeBoundingRect() {
    gdi_point e0, e1;
    LocalToWorld(e0, end0_);
    LocalToWorld(e1, end1_);
    gdi_rect r = zm_normalized(gdi_rect{e0.x, e0.y, e1.x, e1.y});
    r = zm_union(r, HeadBounds(0, e1, e0));
    r = zm_union(r, HeadBounds(1, e0, e1));
    bounds_ = zm_grow_thin(r);
    ClearVertices();
    AddVertex(e0);
    AddVertex(e1);
}

int ZmLine::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    // The whole segment is the line's only part.
    gdi_point e0, e1;
    LocalToWorld(e0, end0_);
    LocalToWorld(e1, end1_);
    // No distance is tested, so a point far from the segment also returns 1; the ends are appended
    // to whatever out holds.
    out.push_back(e0);
    out.push_back(e1);
    picked_ = {x, y};
    return 1;
}

int ZmLine::GetRegion(unsigned part, gdi_region& out, const gdi_point area[4]) {
    if (part != 0 || !area) return 0;
    gdi_point e[2];
    LocalToWorld(e[0], end0_);
    LocalToWorld(e[1], end1_);
    // Finds the closest pair of line end and area corner; on a tie the first pair found stays.
    int best_i = 0, best_j = 0;
    double best = -1;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) {
            double d = Distance(e[i].x, e[i].y, area[j].x, area[j].y);
            if (best < 0 || d < best) {
                best = d;
                best_i = i;
                best_j = j;
            }
        }
    int j = best_j;
    gdi_point poly[5];
    // The nearest corner must join its own end, so the two opposite corners swap places when end 1
    // is nearest. A line from (0, 0) to (1000, 1000) across that square picks corner 0 and leaves
    // the triangle with (0, 1000).
    if (best_i == 0)
        poly[0] = area[j], poly[3] = area[(j + 2) % 4];
    else
        poly[0] = area[(j + 2) % 4], poly[3] = area[j];
    poly[1] = e[0];
    poly[2] = e[1];
    poly[4] = area[(j + 3) % 4];
    out = gdi_region_from_polygon(poly, GDI_ALTERNATE);
    return 1;
}

void ZmLine::Flip(const gdi_point& a, const gdi_point& b) {
    gdi_point p0, p1;
    LocalToWorld(p0, end0_);
    LocalToWorld(p1, end1_);
    p0 = zm_mirror_point(a, b, p0);
    p1 = zm_mirror_point(a, b, p1);
    // SetLine replaces the matrix with a plain translation, so any rotation now lives in the
    // mirrored ends.
    SetLine(p0.x, p0.y, p1.x, p1.y);
}

ZmFigure* ZmLine::Clone(ZmObject* source) {
    auto* line = zm_new_like<ZmLine>(source, kTypeId);
    if (!line) return nullptr;
    // Built from the stored origin, not the matrix: a line set at x 0 to 1000 and then moved by
    // 500 is copied at 0 to 1000.
    line->SetLine(end0_.x + origin_.x, end0_.y + origin_.y, end1_.x + origin_.x, end1_.y + origin_.y);
    return line;
}

int ZmLine::SetFillColor(gdi_color) {
    fill_colour_ = kZmNoColour;
    return 1;
}

int ZmLine::GetFillColor(gdi_color& out) {
    out = kZmNoColour;
    return 1;
}
