#include "editors/tools/figure_tools.h"

#include "editors/tools/arrange_tools.h"
#include "editors/tools/curve_tool.h"
#include "editors/tools/paint_tools.h"
#include "editors/tools/protractor_tool.h"
#include "editors/tools/solid_tools.h"
#include "editors/tools/spray_tool.h"
#include "editors/tools/tangent_line_tool.h"
#include "editors/tools/transform_tools.h"
#include "editors/tools/vertex_tools.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/formula_edit_tools.h"
#include "editors/tools/graph_edit_tools.h"
#include "editors/tools/graph_tools.h"
#include "editors/tools/line_controller.h"
#include "editors/tools/neutral_controller.h"
#include "editors/tools/statistics_tools.h"
#include "editors/tools/text_tools.h"

void zc_register_figure_tools(ZcControllerTable& table) {
    table.RegisterTool(ZcNeutralController::kCode, [](int) -> ZcController* { return new ZcNeutralController; });
    table.RegisterTool(ZcDrawLineController::kCode, [](int) -> ZcController* { return new ZcDrawLineController; });
    zc_register_shape_tools(table);
    zc_register_formula_edit_tool(table);
    zc_register_text_and_grid_tools(table);
    zc_register_function_edit_tool(table);
    table.RegisterTool(ZcGraphAxisController::kCode, [](int) -> ZcController* { return new ZcGraphAxisController; });
    table.RegisterTool(ZcEditGraphAxisController::kCode, [](int) -> ZcController* { return new ZcEditGraphAxisController; });
    table.RegisterTool(ZcEditGraphLineController::kCode, [](int) -> ZcController* { return new ZcEditGraphLineController; });
    table.RegisterTool(ZcGraphAddGraphController::kCode, [](int) -> ZcController* { return new ZcGraphAddGraphController; });
    table.RegisterTool(ZcGraphDeleteGraphController::kCode, [](int) -> ZcController* { return new ZcGraphDeleteGraphController; });
    table.RegisterTool(ZcGraphListGraphController::kCode, [](int) -> ZcController* { return new ZcGraphListGraphController; });
    table.RegisterTool(ZcGraphPointController::kCode, [](int) -> ZcController* { return new ZcGraphPointController; });
    // The arrange and transform commands, the solids, curves, paint, spray
    // and tangent tools.
    zc_register_arrange_tools(table);
    zc_register_transform_tools(table);
    zc_register_solid_tools(table);
    zc_register_curve_tools(table);
    zc_register_protractor_tool(table);
    zc_register_tangent_line_tool(table);
    zc_register_paint_tools(table);
    zc_register_spray_tool(table);
    zc_register_vertex_tools(table);
    zc_register_statistics_tools(table);
}
