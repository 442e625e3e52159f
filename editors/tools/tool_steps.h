// What the drawing tools do alike beyond their own steps: 元に戻す in any
// step of a tool, and the end of a clicked line at a double click.
#pragma once

#include <vector>

#include "platform/gdi/gdi_types.h"

// Undo from a tool that draws: the tool leaves as on a switch (a figure
// half drawn goes with its feedback while the figures it points at are
// still there), the drawing steps back one snapshot, and the tool starts
// again with a new prepared figure selected; the tool's receivers (its
// pages) hear it leave and come back, so its pages stay. 1 when there was
// a step to undo.
int zc_undo_in_tool();
// Whether the drawing has a step to undo.
int zc_can_undo_in_tool();

// Model units (0.01 mm) of a number of device pixels on the active view.
double zc_pixels_in_model(int pixels);

// A double click ends a clicked line at the vertex it is on: its first
// click has added a vertex where the last one stands (within the double
// click's few pixels), and that one goes, so no vertex is doubled.
void zc_end_at_double_click(std::vector<gdi_point>& vertices);
