// What the figure classes of this library share: mirroring a model point in
// a line, the part-by-part hit test of segments in two passes, the point
// lists of the stored figures, and the growth of small boxes.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_factory.h"
#include "platform/archive/archive.h"

using zm_segment = std::pair<gdi_point, gdi_point>;

// The model point p mirrored in the line through a and b: the points are
// taken into a frame centred at the midpoint of a and b with y reversed,
// reflected there (ZpMath::ReflectPoint) and taken back.
gdi_point zm_mirror_point(gdi_point a, gdi_point b, gdi_point p);

// The index of the first segment whose stroke covers (x, y) in the view's
// hit bitmap: every segment in order with a white pen of the line width,
// then, when none was hit, again with a pen 200 wide (2 mm). -1 for none,
// and with no view. A line style other than solid draws each segment in
// its pattern for the line width, so the first pass follows the dashes.
int zm_hit_segments(int32_t x, int32_t y, std::span<const zm_segment> segments, int32_t line_width, bool fill,
                    int style = 1);

// The same over the segments of a point list, each from point i to i + 1,
// and with closed the segment from the last point back to the first.
int zm_hit_chain(int32_t x, int32_t y, std::span<const gdi_point> points, bool closed, int32_t line_width,
                 bool fill);

// A point list stored as its int32 count beforehand: stores the points, or
// reads count points (appended), each coordinate within the stored bound;
// a count below 0 or beyond the bytes left fails the load.
void zm_point_list(arc_archive& ar, std::vector<gdi_point>& points, int32_t count);
// Reads a stored int32 count of points (8 bytes each) and checks it.
int32_t zm_read_point_count(arc_archive& ar);
// One point as two int32.
void zm_point(arc_archive& ar, gdi_point& p);

// A box whose width or height is 100 or less grows by 100 on both sides of
// that direction, so that a thin figure can still be picked.
gdi_rect zm_grow_thin(gdi_rect r);

// The points of a list through the figure's MapPoint with the render's
// pending transform.
struct zm_render_args {
    int32_t dx = 0, dy = 0, scx = 0, scy = 0;
    float sx = 1.0f, sy = 1.0f;
    int32_t rcx = 0, rcy = 0;
    float degrees = 0.0f;
};
std::vector<gdi_point> zm_map_points(const ZmObject& o, std::span<const gdi_point> local, const zm_render_args& a);
gdi_point zm_map(const ZmObject& o, gdi_point local, const zm_render_args& a);

// The closed outline in the line style in modes 1 and 8, else a plain
// polygon with the caller's pen and brush.
void zm_render_closed(int mode, const std::vector<gdi_point>& pts, int style, int32_t width, gdi_dc* dc);
// The open outline likewise (a plain polyline outside modes 1 and 8).
void zm_render_open(int mode, const std::vector<gdi_point>& pts, int style, int32_t width, gdi_dc* dc);

// A new figure from the factory of the source's type id (or the given one),
// when it is of class T.
template <class T>
T* zm_new_like(ZmObject* source, int type_id) {
    ZmObject* o = zm_factory().CreateFigure(source ? source->GetTypeId() : type_id);
    auto* f = dynamic_cast<T*>(o);
    if (!f) delete o;
    return f;
}
