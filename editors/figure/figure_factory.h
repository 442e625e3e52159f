// The one place where figure-model objects are made from a type id, copied
// through the archive, and deleted. Objects dropped from the drawing are
// handed to the factory and deleted at the next idle time, so that none is
// destroyed while a notification, a tool or a view of the current message
// still holds it.
//
// Type ids: 1 rectangle, 3 arc, 4 ellipse, 5 polygon, 6 polyline, 7 solid
// ellipse, 8 spline curve, 9 angle, 10 black point, 11 white point, 12 cross
// point, 13 mark, 14 side, 15 sector, 16 tangent, 17 grid, 18 line, 19
// freehand, 20 paint region, 21 spray, 22 triangle, 23 square, 24 column,
// 25 text, 26 numeric string, 27 embedded object, 28 axis, 29 function, 30
// function numeric string, 31 function group, 32 number line, 33 rotation
// symbol, 34 statistics data, 35 frequency table, 36 histogram, 37 box plot,
// 38 scatter diagram, 40 statistics numeric string, 41 function point, 42
// invisible rectangle; 0, 2, 39 and every other id make nothing. A class
// exists here once the figure library that has it registered it.
#pragma once

#include <set>

#include "editors/figure/figure_events.h"
#include "editors/figure/figure_group.h"

class ZmObjectFactory : public ZpWindowEventReceiver {
  public:
    ~ZmObjectFactory() override;
    // A new figure of its default state, or none for an id without a class.
    ZmObject* CreateFigure(int type_id);
    ZmGroup* CreateGroup(int ignored);
    // A copy made by storing the object and reading it into a new object of
    // its type id (a group for a group); none when that fails.
    ZmObject* CloneObject(ZmObject* object);
    // Queues the object for deletion and calls its OnReleased, once however
    // often it is released.
    void ReleaseObject(ZmObject* object);
    // Deletes every released object, in ascending address order.
    void OnIdle() override;
    size_t ReleasedCount() const { return released_.size(); }
    bool IsReleased(const ZmObject* object) const { return released_.count(const_cast<ZmObject*>(object)) != 0; }

  private:
    std::set<ZmObject*> released_;
};

// The factory of the model manager.
ZmObjectFactory& zm_factory();
