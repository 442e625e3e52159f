/*
 * Links text figures to polygon corners purely by position and carries them round when a polygon
 * turns. zc_vertex_name_spot is the one formula for where a name belongs, and the search tests
 * each text's box against it. Since nothing is stored on either figure, zc_find_vertex_names must
 * run while the objects still stand unturned; its lists then supply the names for
 * zc_turn_vertex_name.
 */
#include "editors/tools/vertex_names.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_math.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_string.h"

namespace {

// The corners of the polygons of an object, counter-clockwise, a list a
// polygon.
std::vector<std::vector<gdi_point>> polygon_corners(ZmObject* object) {
    std::vector<ZmObject*> figures;
    if (object->GetKind() == kZmKindGroup) static_cast<ZmGroup*>(object)->GetAllFigures(figures);
    else figures.push_back(object);
    std::vector<std::vector<gdi_point>> out;
    for (ZmObject* f : figures)
        if (auto* polygon = dynamic_cast<ZmPolygon*>(f)) {
            out.emplace_back();
            polygon->GetOrientedVertices(out.back());
        }
    return out;
}

// The spot depends on the name's height, so it is worked out anew for each box; a spot on the
// box's edge counts.
bool stands_by(const gdi_rect& box, const std::vector<gdi_point>& corners) {
    const int32_t h = box.bottom - box.top;
    for (size_t i = 0; i < corners.size(); ++i) {
        const gdi_point spot = zc_vertex_name_spot(corners, i, h);
        if (spot.x >= box.left && spot.x <= box.right && spot.y >= box.top && spot.y <= box.bottom) return true;
    }
    return false;
}

}  // namespace

gdi_point zc_vertex_name_spot(const std::vector<gdi_point>& corners, size_t i, int32_t h) {
    // This also keeps an empty list from reaching the division by n.
    if (i >= corners.size()) return {};
    int64_t sx = 0, sy = 0;
    for (const gdi_point& p : corners)
        sx += p.x, sy += p.y;
    const int64_t n = int64_t(corners.size());
    const gdi_point c{int32_t(sx / n), int32_t(sy / n)};
    const gdi_point v = corners[i];
    double ux = double(v.x) - c.x, uy = double(v.y) - c.y;
    const double length = std::hypot(ux, uy);
    // A corner lying on the centroid has no outward direction, so its name is centred on the
    // corner itself.
    if (length > 0) ux /= length, uy /= length;
    else ux = uy = 0;
    // For the square (0,0), (300,0), (300,300), (0,300) and h = 100 the centroid is (150,150);
    // corner 2 moves out by 35.36 each way, cut to 35, giving (335,335).
    return {v.x + int32_t(std::trunc(h * 0.5 * ux)), v.y + int32_t(std::trunc(h * 0.5 * uy))};
}

std::vector<std::vector<ZmObject*>> zc_find_vertex_names(const std::vector<ZmObject*>& objects) {
    std::vector<std::vector<ZmObject*>> names(objects.size());
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    if (!db) return names;
    std::vector<std::vector<std::vector<gdi_point>>> corners;
    // A null object gets an empty list, so that corners[k] keeps belonging to objects[k].
    for (ZmObject* o : objects)
        corners.push_back(o ? polygon_corners(o) : std::vector<std::vector<gdi_point>>{});
    std::vector<ZmObject*> drawing;
    db->GetObjects(drawing);
    for (ZmObject* d : drawing) {
        auto* text = dynamic_cast<ZmString*>(d);
        if (!text || text->Text().empty() || std::find(objects.begin(), objects.end(), d) != objects.end()) continue;
        const gdi_rect box = zm_normalized(text->BoundingRect());
        for (size_t k = 0; k < objects.size(); ++k) {
            const bool by = std::any_of(corners[k].begin(), corners[k].end(),
                                        [&](const std::vector<gdi_point>& c) { return stands_by(box, c); });
            if (!by) continue;
            names[k].push_back(d);
            // Without this, two polygons sharing a corner would both list the name and it would be
            // turned twice.
            break;
        }
    }
    return names;
}

void zc_turn_vertex_name(ZmObject* name, gdi_point c, float degrees) {
    if (!name) return;
    const gdi_rect& box = name->BoundingRect();
    const zp_dpoint m{(double(box.left) + box.right) / 2, (double(box.top) + box.bottom) / 2};
    ZpMatrix turn = ZpMath::Multiply(ZpMath::TranslationMatrix(-c.x, -c.y), ZpMath::RotationMatrix(degrees));
    turn = ZpMath::Multiply(turn, ZpMath::TranslationMatrix(c.x, c.y));
    const zp_dpoint to = ZpMath::TransformPoint(m, turn);
    // Only the centre's shift is applied. With c (1000,1000), centre (1500,1000) and 90 degrees,
    // the centre goes to (1000,500), a move of (-500,-500).
    name->Move(zp_trunc(std::round(to.x - m.x)), zp_trunc(std::round(to.y - m.y)));
    name->Update();
}
