// Point snapping of the figure editor's mouse points. With Alt held a
// point moves to a coordinate axis's unit grid (the drawing answers) or,
// failing that, to the background grid when it is shown; with Ctrl held
// (and Alt changing nothing) it moves to the nearest vertex of the
// drawing's top-level figures. The view layer names no figure class: it
// asks the drawing through this model interface.
#pragma once

#include "editors/figureui/view_model.h"


struct zv_snap_state {
    bool alt = false;
    bool ctrl = false;
    bool grid_visible = false;
    int grid_mm = 0;  // the grid's spacing in millimetres
};

// The snapped point. A grid spacing that is not positive snaps nothing.
gdi_point zv_snap_point(gdi_point raw, const zv_snap_state& state, ZvViewModel* model);
