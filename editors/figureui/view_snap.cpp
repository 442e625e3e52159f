/*
 * Picks the point a mouse event should use: Alt tries the figures' axes and then the grid, Ctrl
 * takes the nearest vertex, and otherwise the raw point is returned.
 */
#include "editors/figureui/view_snap.h"

#include <algorithm>
#include <cmath>

gdi_point zv_snap_point(gdi_point raw, const zv_snap_state& s, ZvViewModel* model) {
    if (s.alt) {
        if (model) {
            gdi_point p = model->SnapToFigures(raw);
            if (p.x != raw.x || p.y != raw.y) return p;
        }
        // Returns even for a point already on the grid, so Ctrl gets no turn while the grid
        // applies.
        if (s.grid_visible && s.grid_mm > 0) {
            const int64_t step = int64_t(s.grid_mm) * 100;
            // C's remainder keeps the sign of the coordinate: positive ones
            // move down to a grid line, negative ones up toward 0.
            return {int32_t(raw.x - raw.x % step), int32_t(raw.y - raw.y % step)};
        }
    }
    if (s.ctrl && model) {
        std::vector<gdi_point> vertices;
        model->GetVertices(vertices);
        // With no vertices, min_element would return the end iterator, which must not be read.
        if (!vertices.empty()) {
            auto distance = [&](const gdi_point& v) {
                const double dx = double(v.x) - raw.x, dy = double(v.y) - raw.y;
                return std::sqrt(dx * dx + dy * dy);
            };
            return *std::min_element(vertices.begin(), vertices.end(), [&](const gdi_point& a, const gdi_point& b) {
                return distance(a) < distance(b);
            });
        }
    }
    return raw;
}
