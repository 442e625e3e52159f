#include "editors/figure/shapes/shapes_paint_cell.h"

#include <algorithm>
#include <vector>

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_paint.h"

namespace {

// The farthest a paint reaches, and the largest figure that bounds one, in
// either direction (1 m): regions hold a band a unit row, and a drawing
// never comes near this, so a paint or a figure beyond it in a document
// (a huge area, a huge scaling) paints nothing and bounds nothing rather
// than build a region of millions of bands.
constexpr int64_t kPaintCellReach = 100000;

bool paint_cell_within_reach(const gdi_rect& r) {
    const gdi_rect n = zm_normalized(r);
    return int64_t(n.right) - n.left <= kPaintCellReach && int64_t(n.bottom) - n.top <= kPaintCellReach;
}

// How far a point lies outside a rectangle, along both axes.
int64_t paint_cell_distance(const gdi_rect& r, gdi_point p) {
    const int64_t dx = std::max<int64_t>({0, int64_t(r.left) - p.x, int64_t(p.x) - r.right});
    const int64_t dy = std::max<int64_t>({0, int64_t(r.top) - p.y, int64_t(p.y) - r.bottom});
    return dx + dy;
}

// A figure part that bounds the cell, and whether it holds the seed.
struct bounding_part {
    ZmFigure* figure = nullptr;
    unsigned part = 0;
    bool holds = false;
    int64_t distance = 0;
};

// The parts that bound the cell, from the frontmost figure back: every part
// of every figure that takes part, up to and with the first part of an
// opaque figure that holds the seed. Whether a part holds the seed is asked
// of the part built only at the seed.
std::vector<bounding_part> paint_cell_parts(const gdi_point area[4], gdi_point seed, const gdi_rect& near) {
    std::vector<bounding_part> parts;
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    std::vector<ZmObject*> figures;
    db->GetAllFigures(figures);
    const gdi_rect at_seed{seed.x, seed.y, seed.x + 1, seed.y + 1};
    for (size_t k = figures.size(); k-- > 0;) {
        auto* f = dynamic_cast<ZmFigure*>(figures[k]);
        if (!f || f->GetTypeId() == ZmPaint::kTypeId || !zm_rects_meet(f->BoundingRect(), near) ||
            !paint_cell_within_reach(f->BoundingRect()))
            continue;
        for (int i = 0; i < f->GetPartCount(); ++i) {
            gdi_region probe;
            {
                gdi_region_window only(at_seed);
                if (f->GetRegion(unsigned(i), probe, area) != 1) continue;
            }
            const bool holds = probe.contains(seed.x, seed.y);
            parts.push_back({f, unsigned(i), holds, paint_cell_distance(f->BoundingRect(), seed)});
            if (holds && f->IsFillTransparent() == 0) break;
        }
    }
    return parts;
}

// The rows of the cell in pieces a few rows high, each as wide as the
// cell's spans in its rows: a part needs building only inside them, and a
// part whose edges pass beside them is built in a band a piece.
std::vector<gdi_rect> paint_cell_pieces(const gdi_region& cell) {
    constexpr int32_t kPieceRows = 32;
    std::vector<gdi_rect> pieces;
    for (const gdi_region::band_view b : cell.bands()) {
        gdi_rect* last = pieces.empty() ? nullptr : &pieces.back();
        if (last && last->bottom == b.top && last->bottom - last->top < kPieceRows) {
            last->bottom = b.bottom;
            last->left = std::min(last->left, b.spans.front());
            last->right = std::max(last->right, b.spans.back());
        } else {
            pieces.push_back({b.spans.front(), b.top, b.spans.back(), b.bottom});
        }
    }
    return pieces;
}

}  // namespace

gdi_region zm_paint_cell(const gdi_point area[4], gdi_point seed, const gdi_rect& near) {
    gdi_rect box{area[0].x, area[0].y, area[0].x, area[0].y};
    for (int i = 1; i < 4; ++i)
        box = {std::min(box.left, area[i].x), std::min(box.top, area[i].y), std::max(box.right, area[i].x),
               std::max(box.bottom, area[i].y)};
    if (!paint_cell_within_reach(box)) return {};
    gdi_region cell = gdi_region_from_polygon(std::span<const gdi_point>(area, 4), GDI_ALTERNATE);
    if (!ZmModelManager::GetObjectDatabase() || cell.empty()) return cell;
    std::vector<bounding_part> parts = paint_cell_parts(area, seed, near);
    // Those nearest the seed first: they bring the cell near its end soonest.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const bounding_part& a, const bounding_part& b) { return a.distance < b.distance; });
    std::vector<gdi_rect> pieces = paint_cell_pieces(cell);
    gdi_region covered = gdi_region::from_rects(pieces);
    for (const bounding_part& p : parts) {
        // The cell only shrinks: what a part holds outside the cell's pieces
        // changes nothing of it.
        gdi_region r;
        {
            gdi_region_window only(pieces);
            if (p.figure->GetRegion(p.part, r, area) != 1) continue;
        }
        // A part holding the whole cell keeps it, and a part away from it
        // cuts nothing out of it.
        if (p.holds ? r == covered || gdi_region_covers(r, cell) : !gdi_region_meets(r, cell)) continue;
        cell = gdi_region_combine(cell, r, p.holds ? GDI_RGN_AND : GDI_RGN_DIFF);
        // Nothing is ever added back to an empty cell.
        if (cell.empty()) break;
        pieces = paint_cell_pieces(cell);
        covered = gdi_region::from_rects(pieces);
    }
    return cell;
}
