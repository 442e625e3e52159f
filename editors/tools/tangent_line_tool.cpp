/*
 * Builds a tangent segment in three clicks. phase_ goes from 0 to 2 when the outside point is
 * stored in p_, to 3 when a circle gives the tangent point t_, and back to 0 when the line is
 * committed; the guidance steps shown are 1, 2 and 3. The feedback is drawn in XOR from phase_, p_
 * and e_, so it has to be erased before these change and drawn again after.
 */
#include "editors/tools/tangent_line_tool.h"

#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/window_port.h"

gdi_point zc_project_on_tangent(gdi_point p, gdi_point t, gdi_point mouse) {
    // An upright tangent has no slope: the point level with the mouse.
    if (p.x == t.x) return {p.x, mouse.y};
    // With the y axis taken upwards: y = m x + k.
    const double m = t.y == p.y ? 0.0 : double(t.y - p.y) / double(p.x - t.x);
    const double k = -double(p.y) - m * p.x;
    const gdi_point v{mouse.x, zp_trunc(-(mouse.x * m + k))};
    // A level tangent meets the mouse's height nowhere or everywhere, and the division below would
    // be by zero.
    if (m == 0) return v;
    const gdi_point h{zp_trunc((-double(mouse.y) - k) / m), mouse.y};
    // With p (0,0), t (100,200) and the mouse at (50,80), m is -2 and k is 0: v is (50,100), 20
    // away, and h is (40,80), 10 away, so h is taken. A tie gives v.
    return ZpMath::Distance(v.x, v.y, mouse.x, mouse.y) > ZpMath::Distance(h.x, h.y, mouse.x, mouse.y) ? h : v;
}

void zc_point_mark(gdi_dc* dc, gdi_point p) {
    if (!dc) return;
    const float zoom = zc_window().view_zoom();
    // Dividing by the zoom keeps the cross the same size on screen: 150 units at zoom 2. A zoom of
    // zero or less counts as 1.
    const int32_t arm = int32_t(300 / (zoom > 0 ? zoom : 1.0f));
    dc->move_to(p.x - arm, p.y);
    dc->line_to(p.x + arm, p.y);
    dc->move_to(p.x, p.y - arm);
    dc->line_to(p.x, p.y + arm);
}

ZcTangentLineController::ZcTangentLineController() : zc_figure_tool(32859, 32944, 3, ZmLine::kTypeId) {}

void ZcTangentLineController::Activate() {
    zc_figure_tool::Activate();
    phase_ = 0;
}

void ZcTangentLineController::DrawFeedback(gdi_dc* dc) {
    if (!dc) return;
    if (phase_ >= 2) zc_point_mark(dc, p_);
    if (phase_ == 3) {
        dc->move_to(p_.x, p_.y);
        dc->line_to(e_.x, e_.y);
    }
}

void ZcTangentLineController::Reset() {
    Xor(nullptr);
    p_ = t_ = e_ = {};
    phase_ = 0;
    Guidance();
    EndProgress();
}

void ZcTangentLineController::OnStepBack() {
    if (phase_ == 2) {
        Xor(nullptr);
        EndProgress();
        phase_ = 0;
        p_ = {};
        SetStep(1);
    } else if (phase_ == 3) {
        Xor(nullptr);
        phase_ = 2;
        t_ = e_ = {};
        SetStep(2);
        // Draws the cross again alone, as phase 2 has no segment.
        Xor(nullptr);
    }
}

void ZcTangentLineController::Refuse(const char* message) {
    zv_show_message(message, ZV_MB_OK);
    Reset();
}

void ZcTangentLineController::PickCircle(gdi_point click, gdi_dc* dc) {
    ZmFigure* figure = ZmModelManager::GetObjectDatabase()->FindFigureAt(click.x, click.y);
    // A click on empty paper is ignored and the tool goes on waiting for a circle.
    if (!figure) return;
    // Tested before the type, so any transformed figure gets this message, circle or not.
    if (figure->IsTransformed() == 1) return Refuse(kZcMsgTangentTransformed);
    auto* circle = dynamic_cast<ZmBaseEllipse*>(figure);
    if (!circle || circle->RadiusX() != circle->RadiusY()) return Refuse(kZcMsgTangentNotCircle);
    gdi_point t1, t2;
    if (ZpMath::TangentPoints(p_, circle->GetMappedCenter(), circle->RadiusX(), t1, t2) == 0)
        return Refuse(kZcMsgTangentInside);
    const double d1 = ZpMath::Distance(t1.x, t1.y, click.x, click.y);
    const double d2 = ZpMath::Distance(t2.x, t2.y, click.x, click.y);
    Xor(dc);
    t_ = d2 < d1 ? t2 : t1;
    // Until the mouse moves, the segment ends at the tangent point itself.
    e_ = t_;
    phase_ = 3;
    SetStep(3);
    Xor(dc);
}

void ZcTangentLineController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ <= 1) {
        p_ = {x, y};
        phase_ = 2;
        // Comes after the phase change, since at phase 0 there is nothing to draw.
        Xor(dc);
        SetStep(2);
        BeginProgress();
        return;
    }
    if (phase_ == 2) return PickCircle({x, y}, dc);
    Xor(dc);
    Pending<ZmLine>()->SetLine(p_.x, p_.y, e_.x, e_.y);
    CommitPending();
    p_ = t_ = e_ = {};
    phase_ = 0;
    SetStep(1);
    EndProgress();
}

void ZcTangentLineController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 3) return;
    Xor(dc);
    e_ = zc_project_on_tangent(p_, t_, {x, y});
    Xor(dc);
}

void zc_register_tangent_line_tool(ZcControllerTable& table) {
    table.RegisterTool(ZcTangentLineController::kCode, [](int) -> ZcController* { return new ZcTangentLineController; });
}
