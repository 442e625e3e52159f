/*
 * Collects two clicked points, asks the shared three-point code for a circle at the third, and
 * commits it through a tangent figure prepared in advance, with a new one prepared after each
 * commit.
 */
#include "editors/tools/circum_circle_tool.h"

#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/tools/core/controller_table.h"

ZcDrawCircumCircleController::ZcDrawCircumCircleController() : pending_(ZmTangent::kTypeId) {}

void ZcDrawCircumCircleController::Prepare() {
    auto* t = dynamic_cast<ZmTangent*>(pending_.Prepare());
    if (!t) return;
    t->SetCircleKind(ZmTangent::kCircumscribed);
    t->SetTriangleVisible(show_triangle_default);
    zc_select_prepared(t);
}

void ZcDrawCircumCircleController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = int(kCommand);
    guidance_id = kGuidance;
    SetStep(1);
    declared_steps = 1;
    Prepare();
}

// Clearing the count drops a half-entered triangle, so the next activation starts from its first
// vertex.
void ZcDrawCircumCircleController::Deactivate() {
    pending_.Release();
    ZcDrawController::Deactivate();
    count_ = 0;
    mode_ = 0;
}

void ZcDrawCircumCircleController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (count_ < 2) {
        AddPoint({x, y}, dc);
        return;
    }
    // The circle through the three points; none for three on one line or
    // two equal ones, and the tool waits for another third point.
    if (!TakeThird({x, y}, dc)) return;
    // TakeThird has to succeed first, since the centre and corner used here belong to the circle
    // it found. For (1000, 1000), (5000, 1000) and (1000, 4000) the centre is (3000, 2500), the
    // middle of the hypotenuse.
    auto* t = pending_.as<ZmTangent>();
    if (t) {
        t->SetCircle(centre_.x, centre_.y, corner_.x, corner_.y, points_[0], points_[1], points_[2],
                     ZmTangent::kCircumscribed, show_triangle_default, 0);
        pending_.Commit();
        Prepare();
    }
    Clear();
    SetInProgress(0);
    SetStep(1);
}

void zc_register_circum_circle_tool(ZcControllerTable& table) {
    table.RegisterTool(ZcDrawCircumCircleController::kCode,
                       [](int) -> ZcController* { return new ZcDrawCircumCircleController; });
}
