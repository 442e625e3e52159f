// The registration of the figure editor's shape, construction, mark and
// point tools with the tool table.
#include "editors/tools/angle_controller.h"
#include "editors/tools/chart_line_controller.h"
#include "editors/tools/circle_controller.h"
#include "editors/tools/construction_controller.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/figure_tools.h"
#include "editors/tools/mark_controller.h"
#include "editors/tools/point_controller.h"
#include "editors/tools/polygon_controller.h"
#include "editors/tools/three_controller.h"

namespace {

// Serves tools with a single code and a default constructor. T must convert to ZcController, since
// the new object is returned through that pointer type. The three classes whose constructor takes
// a variant number have loops of their own below.
template <class T>
void tool(ZcControllerTable& table, int code) {
    // The code is only the key handed to RegisterTool; the factory's own int argument has no name
    // and is ignored. No tool is built here: each run of the factory makes a new T and returns it
    // as a raw pointer.
    table.RegisterTool(code, [](int) -> ZcController* { return new T; });
}

}  // namespace

// Each tool<> line names its class twice, and the compiler does not compare the two. A copied line
// with just one of them changed would still build and register one tool under another tool's code.
void zc_register_shape_tools(ZcControllerTable& table) {
    tool<ZcDrawCircleController>(table, ZcDrawCircleController::kCode);
    tool<ZcDrawEllipseController>(table, ZcDrawEllipseController::kCode);
    tool<ZcDrawArcController>(table, ZcDrawArcController::kCode);
    tool<ZcDrawSectorController>(table, ZcDrawSectorController::kCode);
    tool<ZcDrawEllipseArcController>(table, ZcDrawEllipseArcController::kCode);
    tool<ZcDrawEllipseSectorController>(table, ZcDrawEllipseSectorController::kCode);
    tool<ZcDrawThreeCircleController>(table, ZcDrawThreeCircleController::kCode);
    tool<ZcDrawThreeArcController>(table, ZcDrawThreeArcController::kCode);
    tool<ZcDrawThreeSectorController>(table, ZcDrawThreeSectorController::kCode);
    tool<ZcDrawInCircleController>(table, ZcDrawInCircleController::kCode);
    // One class serves three codes: kind picks the code and is also the constructor's argument, so
    // the order of kCodes must agree with what the constructor makes of 0, 1 and 2. The lambda
    // copies kind, because a reference would dangle once the loop has ended.
    for (int kind = 0; kind < 3; ++kind)
        table.RegisterTool(ZcDrawTriangleController::kCodes[kind],
                           [kind](int) -> ZcController* { return new ZcDrawTriangleController(kind); });
    for (int mode = 0; mode < 2; ++mode)
        table.RegisterTool(ZcDrawAngleController::kCodes[mode],
                           [mode](int) -> ZcController* { return new ZcDrawAngleController(mode); });
    tool<ZcDrawGeneralAngleController>(table, ZcDrawGeneralAngleController::kCode);
    tool<ZcDrawRightAngleController>(table, ZcDrawRightAngleController::kCode);
    tool<ZcDrawAngleBisectorController>(table, ZcDrawAngleBisectorController::kCode);
    tool<ZcDrawMuchMarkController>(table, ZcDrawMuchMarkController::kCode);
    tool<ZcDrawSideController>(table, ZcDrawSideController::kCode);
    tool<ZcDrawBlackPointController>(table, ZcDrawBlackPointController::kCode);
    tool<ZcDrawWhitePointController>(table, ZcDrawWhitePointController::kCode);
    tool<ZcDrawXPointController>(table, ZcDrawXPointController::kCode);
    tool<ZcDrawDividingPointController>(table, ZcDrawDividingPointController::kCode);
    tool<ZcDrawExternDividingPointController>(table, ZcDrawExternDividingPointController::kCode);
    tool<ZcDrawCenterPointController>(table, ZcDrawCenterPointController::kCode);
    tool<ZcDrawPolygonController>(table, ZcDrawPolygonController::kCode);
    tool<ZcDrawRectangleController>(table, ZcDrawRectangleController::kCode);
    tool<ZcDrawSquareController>(table, ZcDrawSquareController::kCode);
    tool<ZcDrawParallelogramController>(table, ZcDrawParallelogramController::kCode);
    tool<ZcDrawRegularPolygonController>(table, ZcDrawRegularPolygonController::kCode);
    tool<ZcDrawRightAngledTriangleController>(table, ZcDrawRightAngledTriangleController::kCode);
    tool<ZcDrawParallelLineController>(table, ZcDrawParallelLineController::kCode);
    tool<ZcDrawPerpendicularLineController>(table, ZcDrawPerpendicularLineController::kCode);
    tool<ZcDrawPerpendBisectorController>(table, ZcDrawPerpendBisectorController::kCode);
    tool<ZcDrawChartLineController>(table, ZcDrawChartLineController::kCode);
    tool<ZcDrawDiagonalLineController>(table, ZcDrawDiagonalLineController::kCode);
    // The same pairing with two variants: pass 0 joins kCodes[0] to a factory for mode 0, pass 1
    // joins kCodes[1] to one for mode 1.
    for (int mode = 0; mode < 2; ++mode)
        table.RegisterTool(ZcDrawDiameterLineController::kCodes[mode],
                           [mode](int) -> ZcController* { return new ZcDrawDiameterLineController(mode); });
}
