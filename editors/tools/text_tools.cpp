/*
 * Ties each tool's code to a function that creates its controller, so the table can build the tool
 * from the code alone. ZcEditStringController has no include of its own here: its declaration
 * arrives through one of the tool headers.
 */
#include "editors/tools/text_tools.h"

#include "editors/formula/input/ole_object_controller.h"
#include "editors/tools/angle_string_controller.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/domain_controller.h"
#include "editors/tools/grid_controller.h"
#include "editors/tools/string_controller.h"

void zc_register_text_and_grid_tools(ZcControllerTable& table) {
    // The creators capture nothing and ignore the int they are given, so each call returns a new,
    // unshared controller.
    table.RegisterTool(ZcDrawStringController::kCode, [](int) -> ZcController* { return new ZcDrawStringController; });
    table.RegisterTool(ZcEditStringController::kCode, [](int) -> ZcController* { return new ZcEditStringController; });
    table.RegisterTool(ZcDrawAngleStringController::kCode,
                       [](int) -> ZcController* { return new ZcDrawAngleStringController; });
    // No object server exists here: opening an embedded object always
    // reports the failure and leaves the object as it is.
    table.RegisterTool(84, [](int) -> ZcController* { return new ZcEditOleObjectController; });
    table.RegisterTool(ZcDrawGridController::kCode, [](int) -> ZcController* { return new ZcDrawGridController; });
    table.RegisterTool(ZcDrawDomainController::kCode, [](int) -> ZcController* { return new ZcDrawDomainController; });
}
