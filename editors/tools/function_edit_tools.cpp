/*
 * Registers tool 90 with a factory that builds the function formula controller in the figure
 * editor's variant.
 */
#include "editors/tools/core/controller_table.h"
#include "editors/tools/formula_edit_tools.h"

void zc_register_function_edit_tool(ZcControllerTable& table) {
    table.RegisterTool(kZcEditFunctionTool, [](int) -> ZcController* {
        return new ZcEditFunctionController(zc_figure_edit_variant(kZcEditFunctionTool));
    });
}
