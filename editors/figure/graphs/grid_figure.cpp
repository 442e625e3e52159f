/*
 * Draws, hit-tests, stores and copies a square grid made of the whole cells that fit into a
 * rectangle. The rectangle and the spacing are the only source: cell counts, lines and crossings
 * are worked out from them on each call. The rectangle is kept relative to its centre, and the
 * matrix carries it to its place on the page. Setting a grid and loading one apply the same limits
 * on spacing and line count.
 */
#include "editors/figure/graphs/grid_figure.h"

#include <cstdlib>

#include "editors/figure/figure_store.h"
#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmGrid::klass{"ZmGrid", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmGrid; }};

namespace {

// The whole cells of a length at a spacing; 0 for no spacing.
int32_t cells_of(int32_t from, int32_t to, int32_t spacing) {
    // Also keeps the division below from a zero spacing. A remainder is dropped: 5,500 at a
    // spacing of 1,000 gives 5 cells.
    if (spacing < 1 || to <= from) return 0;
    return int32_t((int64_t(to) - from) / spacing);
}

}  // namespace

ZmGrid::ZmGrid() {
    type_id_ = kTypeId;
}

int32_t ZmGrid::CellsAcross() const {
    return cells_of(rect_.left, rect_.right, spacing_);
}

int32_t ZmGrid::CellsDown() const {
    return cells_of(rect_.top, rect_.bottom, spacing_);
}

bool ZmGrid::SetGrid(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t spacing) {
    gdi_rect r = zm_normalized({left, top, right, bottom});
    // Tested before any member is written, so a refusal leaves the old grid whole. The comparison
    // is >= because n cells need n + 1 lines: 4,999 cells pass and 5,000 do not.
    if (spacing < 1 || cells_of(r.left, r.right, spacing) >= kMaxLines ||
        cells_of(r.top, r.bottom, spacing) >= kMaxLines)
        return false;
    // An odd sum loses its half, but rect_ is taken from this same centre, so adding the two gives
    // the exact corners again. From 0 to 5 the centre is 2 and the local range -2 to 3.
    centre_ = {int32_t((int64_t(left) + right) / 2), int32_t((int64_t(top) + bottom) / 2)};
    spacing_ = spacing;
    // Starts from a fresh matrix, so an earlier turn of the figure is dropped.
    matrix_ = ZpMath::Multiply(ZpMatrix{}, ZpMath::TranslationMatrix(centre_.x, centre_.y));
    rect_ = {r.left - centre_.x, r.top - centre_.y, r.right - centre_.x, r.bottom - centre_.y};
    Update();
    return true;
}

bool ZmGrid::SetSpacing(int32_t spacing) {
    if (spacing < 1 || cells_of(rect_.left, rect_.right, spacing) >= kMaxLines ||
        cells_of(rect_.top, rect_.bottom, spacing) >= kMaxLines)
        return false;
    // The matrix stays as it is, so a turned grid keeps its turn.
    spacing_ = spacing;
    Update();
    return true;
}

std::vector<std::pair<gdi_point, gdi_point>> ZmGrid::Lines() const {
    std::vector<std::pair<gdi_point, gdi_point>> out;
    int32_t nx = CellsAcross(), ny = CellsDown();
    // One direction without a whole cell empties the grid, even if the other has several.
    if (nx == 0 || ny == 0) return out;
    int32_t w = nx * spacing_, h = ny * spacing_;
    out.reserve(size_t(nx) + size_t(ny) + 2);
    // Horizontal lines come first, and a hit on a crossing is reported as the horizontal line.
    for (int32_t j = 0; j <= ny; ++j) {
        int32_t y = rect_.top + j * spacing_;
        out.push_back({{rect_.left, y}, {rect_.left + w, y}});
    }
    for (int32_t i = 0; i <= nx; ++i) {
        int32_t x = rect_.left + i * spacing_;
        out.push_back({{x, rect_.top}, {x, rect_.top + h}});
    }
    return out;
}

void ZmGrid::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                    int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    int32_t nx = CellsAcross(), ny = CellsDown();
    if (nx == 0 || ny == 0) return;
    // The outer edge of the whole cells is enough for the bounds, so the inner lines are skipped.
    if (mode == kZmRenderBounds) {
        int32_t r = rect_.left + nx * spacing_, b = rect_.top + ny * spacing_;
        gdi_point outline[4] = {{rect_.left, rect_.top}, {r, rect_.top}, {r, b}, {rect_.left, b}};
        dc->polygon(zm_map_points(*this, outline, a));
        return;
    }
    for (const auto& [from, to] : Lines()) {
        gdi_point p = zm_map(*this, from, a), q = zm_map(*this, to, a);
        DrawStyledLine(dc, p.x, p.y, q.x, q.y, line_style_, line_width_);
    }
}

void ZmGrid::ComputeBoundingRect() {
    ZmFigure::ComputeBoundingRect();
    // Cleared before the early return, so a grid without cells keeps no old snap points.
    ClearVertices();
    int32_t nx = CellsAcross(), ny = CellsDown();
    if (nx == 0 || ny == 0) return;
    vertices_.reserve((size_t(nx) + 1) * (size_t(ny) + 1));
    for (int32_t i = 0; i <= nx; ++i)
        for (int32_t j = 0; j <= ny; ++j) {
            // The position stays in doubles through the matrix and is cut to whole units once, at
            // the end.
            zp_dpoint p = ZpMath::TransformPoint(
                {double(rect_.left) + double(i) * spacing_, double(rect_.top) + double(j) * spacing_},
                matrix_);
            AddVertex({zp_trunc(p.x), zp_trunc(p.y)});
        }
}

int ZmGrid::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    std::vector<zm_segment> lines = Lines();
    for (zm_segment& s : lines) {
        // Lines returns a copy, so its ends can be converted in place.
        LocalToWorld(s.first, s.first);
        LocalToWorld(s.second, s.second);
    }
    return zm_hit_part(*this, x, y, lines, line_width_, out, line_style_);
}

void ZmGrid::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    int32_t v[6] = {rect_.left, rect_.top, rect_.right, rect_.bottom, centre_.x, centre_.y};
    zm_coordinates(ar, v, 6);
    ar.i32(spacing_);
    // The rest is for loading only, when v holds what was read.
    if (ar.is_storing()) return;
    rect_ = {v[0], v[1], v[2], v[3]};
    centre_ = {v[4], v[5]};
    if (spacing_ < 1) ar.fail(arc_fault::bad_data, "Grid spacing below one unit");
    if (CellsAcross() >= kMaxLines || CellsDown() >= kMaxLines)
        ar.fail(arc_fault::bad_data, "Grid of too many lines");
}

ZmFigure* ZmGrid::Clone(ZmObject* source) {
    auto* copy = zm_new_like<ZmGrid>(source, kTypeId);
    if (!copy) return nullptr;
    // Going through SetGrid gives the copy a plain translation, so a turned grid is copied
    // unturned.
    copy->SetGrid(rect_.left + centre_.x, rect_.top + centre_.y, rect_.right + centre_.x,
                  rect_.bottom + centre_.y, spacing_);
    return copy;
}
