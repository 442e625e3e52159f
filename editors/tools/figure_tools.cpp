#include "editors/tools/figure_tools.h"

#include "editors/tools/core/controller_table.h"
#include "editors/tools/line_controller.h"
#include "editors/tools/neutral_controller.h"

void zc_register_figure_tools(ZcControllerTable& table) {
    table.RegisterTool(ZcNeutralController::kCode, [](int) -> ZcController* { return new ZcNeutralController; });
    table.RegisterTool(ZcDrawLineController::kCode, [](int) -> ZcController* { return new ZcDrawLineController; });
}
