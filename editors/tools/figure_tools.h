// The figure editor's tools registered with the tool table under their
// codes: the selection tool (1), the free line tool (25), the formula and
// graph tools, the arrange and transform commands, the solids, curves,
// angle-specified lines, tangents, paint, freehand, spray and vertex tools.
#pragma once

class ZcControllerTable;

void zc_register_figure_tools(ZcControllerTable& table);
// The shape, construction, mark and point tools.
void zc_register_shape_tools(ZcControllerTable& table);
