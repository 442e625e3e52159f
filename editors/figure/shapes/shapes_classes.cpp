// The classes of the figure shapes, registered by name for reading and by
// type id for the factory, with the core's.
#include "editors/figure/shapes/shapes_classes.h"

#include "editors/figure/figure_store.h"
#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/figure/shapes/shapes_polyline.h"

namespace {

template <class T>
void add() {
    zm_register_class(T::klass);
    zm_register_type(T::kTypeId, []() -> ZmObject* { return new T; });
}

// Every class, by name and by type id (again each time, so that the ids
// are these classes' whatever was registered for them before).
void add_all() {
    add<ZmLine>();
    add<ZmPolyline>();
    add<ZmSplineCurve>();
    add<ZmPolygon>();
    add<ZmSolidEllipse>();
    add<ZmRectangle>();
    add<ZmEllipse>();
    add<ZmArc>();
    add<ZmSector>();
    add<ZmSide>();
    add<ZmAngle>();
    add<ZmMark>();
    add<ZmTangent>();
}

}  // namespace

void zm_register_shape_classes() {
    zm_register_core_classes();
    add_all();
}
