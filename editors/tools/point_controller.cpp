#include "editors/tools/point_controller.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_point.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/selection.h"

namespace {

constexpr int kGuidanceBlack = 32917;
constexpr int kGuidanceWhite = 32918;
constexpr int kGuidanceCross = 32919;
constexpr int kGuidanceInternal = 32931;
constexpr int kGuidanceExternal = 32932;
constexpr int kGuidanceCentre = 61456;

}  // namespace

// ---- the base ----

ZcPointController::ZcPointController() {
    owner = this;
}

void ZcPointController::Activate() {
    ZcGeneralController::Activate();
    SetStep(1);
    declared_steps = 1;
    zc_add_receivers(this, this, this, registered_);
}

void ZcPointController::Deactivate() {
    DrawFeedbackXor(nullptr);
    zc_remove_receivers(this, this, this, registered_);
    zc_select_last_drawn();
}

void ZcPointController::OnDrawForeground(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

void ZcPointController::OnSetCursor(gdi_point*, gdi_dc*) {
    ZvViewManager::GetInstance()->SetCursor(zv_cursor::cross);
}

void ZcPointController::DrawFeedbackXor(gdi_dc* dc) {
    std::unique_ptr<gdi_dc> client;
    if (!dc) {
        client = zc_client_dc();
        dc = client.get();
        if (!dc) return;
    }
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

// ---- black, white and cross points ----

ZcDrawBlackPointController::ZcDrawBlackPointController()
    : ZcDrawBlackPointController(ZmBlackPoint::kTypeId, 1, kCommand, kGuidanceBlack) {}

ZcDrawBlackPointController::ZcDrawBlackPointController(int type, int kind, uint32_t command, int guidance)
    : kind_(kind), pending_(type), command_(command), guidance_(guidance) {
    zc_point_defaults::size = 80;
}

ZcDrawWhitePointController::ZcDrawWhitePointController()
    : ZcDrawBlackPointController(ZmWhitePoint::kTypeId, 2, kCommand, kGuidanceWhite) {}

ZcDrawXPointController::ZcDrawXPointController()
    : ZcDrawBlackPointController(ZmXPoint::kTypeId, 3, kCommand, kGuidanceCross) {}

void ZcDrawBlackPointController::Activate() {
    ZcPointController::Activate();
    tool_name_id = int(command_);
    guidance_id = guidance_;
    pending_.Prepare();
}

void ZcDrawBlackPointController::Deactivate() {
    pending_.Release();
    ZcPointController::Deactivate();
}

void ZcDrawBlackPointController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    auto* point = dynamic_cast<ZmPointFigure*>(pending_.get());
    if (!point) return;
    last_ = {x, y};
    point->SetPoint(x, y, zc_point_defaults::size);
    pending_.Commit();
}

// ---- dividing points ----

ZcBaseDividingPointController::ZcBaseDividingPointController(uint32_t command, int guidance, int left)
    : pending_(ZmBlackPoint::kTypeId), left_(left), command_(command), guidance_(guidance) {
    zc_point_defaults::size = 80;
}

ZcDrawDividingPointController::ZcDrawDividingPointController()
    : ZcBaseDividingPointController(kCommand, kGuidanceInternal, 1) {}

ZcDrawExternDividingPointController::ZcDrawExternDividingPointController()
    : ZcBaseDividingPointController(kCommand, kGuidanceExternal, 2) {}

void ZcBaseDividingPointController::Activate() {
    ZcPointController::Activate();
    tool_name_id = int(command_);
    guidance_id = guidance_;
    phase_ = 1;
    pending_.Prepare();
}

void ZcBaseDividingPointController::Deactivate() {
    pending_.Release();
    ZcPointController::Deactivate();
}

void ZcBaseDividingPointController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (phase_ != 0 && phase_ != 1) return;
    std::vector<gdi_point> ends;
    ZmFigure* hit = nullptr;
    if (!zc_db()->PickFigure(x, y, ends, hit) || !hit || ends.empty()) return;
    // A part of a single point (a point figure's) has no segment to divide.
    if (ends.size() < 2) return;
    gdi_point d{};
    const bool ok = Divide(ends[0], ends[1], d);
    phase_ = 0;
    auto* point = dynamic_cast<ZmPointFigure*>(pending_.get());
    if (!ok || !point) return;
    point->SetPoint(d.x, d.y, zc_point_defaults::size);
    pending_.Commit();
}

bool ZcDrawDividingPointController::Divide(gdi_point a, gdi_point b, gdi_point& out) {
    out = ZpMath::DividePoint(a, b, left_, right_);
    return true;
}

bool ZcDrawExternDividingPointController::Divide(gdi_point a, gdi_point b, gdi_point& out) {
    out = ZpMath::ExternalDividePoint(a, b, left_, right_);
    if (out == gdi_point{}) {
        zv_show_message(kZcMsgBadRatio, ZV_MB_OK);
        return false;
    }
    return true;
}

// ---- the centre point ----

void ZcDrawCenterPointController::Activate() {
    ZcDrawController::Activate();
    cancel_allowed = 1;
    second_flag = 0;
    guidance_shown = 1;
    SetInProgress(0);
    tool_name_id = int(kCommand);
    guidance_id = kGuidanceCentre;
    SetStep(1);
    declared_steps = 1;
    zc_selection()->Clear();
}

void ZcDrawCenterPointController::Deactivate() {
    Reset();
    ZcDrawController::Deactivate();
}

void ZcDrawCenterPointController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (CurrentStep() != 1) return;
    auto* round = dynamic_cast<ZmBaseEllipse*>(zc_db()->FindFigureAt(x, y));
    if (!round) return;
    round->SetCenterPointVisible(1);
    Reset();
}
