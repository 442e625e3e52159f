// The vertex names of a polygon: the text figures the vertex-name tool sets
// just outside its corners, each a figure of its own in the drawing and tied
// to the polygon by nothing but where it stands. A rotation of the polygon
// takes the names that still stand by its corners along: each name's box
// goes round with the polygon, its text staying upright as texts do.
#pragma once

#include <vector>

#include "platform/gdi/gdi_types.h"

class ZmObject;

// Where the vertex-name tool centres the name of corner i of a polygon whose
// corners run counter-clockwise (the polygon's oriented vertices), for a
// name of height h: half its height out from the corner, away from the
// corners' centroid.
gdi_point zc_vertex_name_spot(const std::vector<gdi_point>& corners, size_t i, int32_t h);

// The names standing by the corners of the polygons among the objects
// (those inside groups too), found before any of them turns: for each
// object the text figures of the drawing whose box centre lies within half
// the box's size of a spot of its corners. A name goes with the first
// object it stands by.
std::vector<std::vector<ZmObject*>> zc_find_vertex_names(const std::vector<ZmObject*>& objects);

// A name taken along by a rotation about c by the angle (counter-clockwise
// on the page, as ZmObject::Rotate turns): its box's centre goes round c,
// the text stays upright.
void zc_turn_vertex_name(ZmObject* name, gdi_point c, float degrees);
