// Changing a graph through the graph dialog and placing a graph's formula,
// coordinates or point name on the drawing, as the graph list page and the
// graph page do them. A change that goes through is one undo step of the
// drawing; one whose input cannot be drawn puts the formulas back as they
// were and opens the dialog again; a cancelled one changes nothing.
#pragma once

class ZmAxis;
class ZmFunctionGroup;
class ZmObject;

// Opens the dialog for a group of an axis (the graph-list tool's dialog)
// until its graph can be drawn or the teacher cancels. 1 when the group
// changed, 0 when it was left as it was.
int plexa_change_graph(ZmFunctionGroup* group, ZmAxis* axis);

// Adds a new figure to the drawing with an undo step: the group's formula
// of a kind (both of a parametric curve, a point's coordinates), or its
// point's name; moved by the origin of the axis when one is given, and
// brought to the front. The figure, or none when the group has none.
ZmObject* plexa_place_graph_formula(ZmFunctionGroup* group, int kind, ZmAxis* axis);
ZmObject* plexa_place_point_name(ZmFunctionGroup* group, ZmAxis* axis);
