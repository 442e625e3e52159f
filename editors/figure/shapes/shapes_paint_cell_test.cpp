// The paint cell against the walk that builds every part whole and combines
// the parts from the frontmost figure back: the same units, for random
// arrangements of lines, rectangles, circles and polygons (opaque and
// transparent, some rotated), random areas and seeds on and off the
// figures, and for the shapes gallery with paints over its figures.
#include "editors/figure/shapes/shapes_paint_cell.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_gallery_test_support.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_paint.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

// The cell as the walk over whole parts finds it.
gdi_region whole_parts_cell(const gdi_point area[4], gdi_point seed, const gdi_rect& near) {
    gdi_rect box{area[0].x, area[0].y, area[0].x, area[0].y};
    for (int i = 1; i < 4; ++i)
        box = {std::min(box.left, area[i].x), std::min(box.top, area[i].y), std::max(box.right, area[i].x),
               std::max(box.bottom, area[i].y)};
    auto within_reach = [](const gdi_rect& r) {
        const gdi_rect n = zm_normalized(r);
        return int64_t(n.right) - n.left <= 100000 && int64_t(n.bottom) - n.top <= 100000;
    };
    if (!within_reach(box)) return {};
    gdi_region cell = gdi_region_from_polygon(std::span<const gdi_point>(area, 4), GDI_ALTERNATE);
    std::vector<ZmObject*> figures;
    ZmModelManager::GetObjectDatabase()->GetAllFigures(figures);
    for (size_t k = figures.size(); k-- > 0;) {
        auto* f = dynamic_cast<ZmFigure*>(figures[k]);
        if (!f || f->GetTypeId() == ZmPaint::kTypeId || !zm_rects_meet(f->BoundingRect(), near) ||
            !within_reach(f->BoundingRect()))
            continue;
        for (int i = 0; i < f->GetPartCount(); ++i) {
            gdi_region r;
            if (f->GetRegion(unsigned(i), r, area) != 1) continue;
            const bool holds = r.contains(seed.x, seed.y);
            cell = gdi_region_combine(cell, r, holds ? GDI_RGN_AND : GDI_RGN_DIFF);
            if (holds && f->IsFillTransparent() == 0) break;
        }
    }
    return cell;
}

struct lcg {
    uint64_t s;
    int32_t next(int32_t lo, int32_t hi) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + int32_t((s >> 33) % uint64_t(hi - lo + 1));
    }
};

class FigurePaintCell : public ShapesTest {
  protected:
    // The cell for an area and a seed, both ways, with the paint's filter
    // (the mapped area's box) and the tool's (the dragged rectangle).
    static void expect_same_cell(const gdi_point area[4], gdi_point seed, const std::string& what) {
        gdi_rect box{area[0].x, area[0].y, area[0].x, area[0].y};
        for (int i = 1; i < 4; ++i)
            box = {std::min(box.left, area[i].x), std::min(box.top, area[i].y), std::max(box.right, area[i].x),
                   std::max(box.bottom, area[i].y)};
        for (const gdi_rect& near : {box, zm_inflated(box, 30)}) {
            const gdi_region expected = whole_parts_cell(area, seed, near);
            EXPECT_EQ(zm_paint_cell(area, seed, near), expected) << what;
        }
    }
    // A random figure within the square of the side from the corner.
    static ZmObject* random_figure(lcg& g, gdi_point corner, int32_t side) {
        auto px = [&] { return corner.x + g.next(0, side); };
        auto py = [&] { return corner.y + g.next(0, side); };
        ZmFigure* f = nullptr;
        switch (g.next(0, 3)) {
            case 0: {
                auto* l = new ZmLine;
                l->SetLine(px(), py(), px(), py());
                f = l;
                break;
            }
            case 1: {
                auto* r = new ZmRectangle;
                const int32_t x = px(), y = py();
                r->SetRectangle(x, y, x + g.next(100, side / 2), y + g.next(100, side / 2));
                f = r;
                break;
            }
            case 2: {
                auto* e = new ZmEllipse;
                const int32_t x = px(), y = py(), r = g.next(100, side / 4);
                e->SetEllipse(x, y, x + r, y + r / 2);
                f = e;
                break;
            }
            default: {
                auto* p = new ZmPolygon;
                std::vector<gdi_point> v;
                for (int i = g.next(3, 6); i-- > 0;)
                    v.push_back({px(), py()});
                p->SetVertices(v);
                f = p;
                break;
            }
        }
        if (g.next(0, 2) == 0) f->SetFillColor(0x808080);
        if (g.next(0, 4) == 0) f->Rotate(corner.x + side / 2, corner.y + side / 2, float(g.next(5, 80)));
        f->Update();
        return f;
    }
};

TEST_F(FigurePaintCell, RandomArrangementsGiveTheCellOfTheWholeParts) {
    lcg g{12345};
    for (int drawing = 0; drawing < 7; ++drawing) {
        db().DeleteAll();
        for (int i = g.next(3, 14); i-- > 0;)
            db().AddObject(random_figure(g, {100, 100}, 1000), 0);
        for (int trial = 0; trial < 5; ++trial) {
            const int32_t l = g.next(0, 700), t = g.next(0, 700);
            const int32_t r = l + g.next(100, 900), b = t + g.next(100, 900);
            const gdi_point area[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
            // Seeds inside, and on the right and bottom edges, which the
            // area's units leave out.
            const gdi_point seeds[] = {{g.next(l, r - 1), g.next(t, b - 1)}, {g.next(l, r - 1), g.next(t, b - 1)},
                                       {r, g.next(t, b)}, {g.next(l, r), b}};
            for (gdi_point seed : seeds)
                expect_same_cell(area, seed,
                                 "drawing " + std::to_string(drawing) + " trial " + std::to_string(trial) +
                                     " seed " + std::to_string(seed.x) + "," + std::to_string(seed.y));
        }
    }
}

TEST_F(FigurePaintCell, TurnedAreasGiveTheCellOfTheWholeParts) {
    lcg g{777};
    for (int i = 0; i < 10; ++i)
        db().AddObject(random_figure(g, {0, 0}, 1000), 0);
    // A paint turned with its matrix maps its area to a slanted quadrilateral.
    const gdi_point slanted[4] = {{240, 80}, {960, 360}, {760, 1040}, {40, 760}};
    for (gdi_point seed : {gdi_point{480, 560}, gdi_point{280, 400}, gdi_point{800, 600}})
        expect_same_cell(slanted, seed, "slanted seed " + std::to_string(seed.x) + "," + std::to_string(seed.y));
}

TEST_F(FigurePaintCell, GalleryPaintsGiveTheCellOfTheWholeParts) {
    for (ZmObject* f : shapes_gallery::make({0, 0}))
        db().AddObject(f, 0);
    struct paint_case {
        gdi_rect area;
        gdi_point seed;
    };
    // About a circle and the rectangle beside it, a stretch among the lines
    // and curves, and a wide strip across the gallery.
    const paint_case cases[] = {{{9000, 10000, 17000, 15000}, {15000, 12500}},
                                {{9000, 10000, 17000, 15000}, {12000, 11000}},
                                {{1000, 1000, 9000, 6000}, {4000, 3000}},
                                {{0, 6000, 18000, 9000}, {8000, 7500}}};
    for (const paint_case& c : cases) {
        const gdi_point area[4] = {{c.area.left, c.area.top},
                                   {c.area.right, c.area.top},
                                   {c.area.right, c.area.bottom},
                                   {c.area.left, c.area.bottom}};
        expect_same_cell(area, c.seed, "gallery seed " + std::to_string(c.seed.x) + "," + std::to_string(c.seed.y));
    }
}

}  // namespace
